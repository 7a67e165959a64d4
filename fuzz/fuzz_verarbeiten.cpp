// SPDX-License-Identifier: GPL-3.0-or-later
// The whole treatment of one file (VerarbeiteDatei) on arbitrary bytes.
// The last three bytes of the input choose the pixel size (1 to 64), the
// target size (1 to 16 kB) and the 8-bit output default; the bytes before
// them are the source file. Source and output live in one temporary folder
// made once per process and removed at its end.
//
// Errors of the system are expected results; a crash, a sanitizer report,
// an escaping std::exception or an output that breaks the treatment's
// promises is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Gemeinsam.h"
#include "engine/Verkleinern.h"
#include "referenz/Pfade.h"
#include "platform/Fehler.h"

using namespace quendrix;
namespace fs = std::filesystem;

namespace {

fs::path ordner;

void OrdnerEntfernen() {
    std::error_code egal;
    fs::remove_all(ordner, egal);
}

const fs::path& Ordner() {
    if (ordner.empty()) {
        std::string muster = (fs::temp_directory_path() / "quendrix-fuzz-XXXXXX").string();
        QUENDRIX_PRUEFE(mkdtemp(muster.data()) != nullptr);
        ordner = muster;
        std::atexit(OrdnerEntfernen);
    }
    return ordner;
}

std::vector<uint8_t> Lies(const fs::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    Vorgaben vorgaben;
    vorgaben.pixel = eingabe.ConsumeIntegralInRange<int32_t>(1, 64);
    vorgaben.kB = eingabe.ConsumeIntegralInRange<int32_t>(1, 16);
    vorgaben.achtBit = eingabe.ConsumeBool();
    const std::vector<uint8_t> bytes = eingabe.ConsumeRemainingBytes<uint8_t>();
    try {
        if (fuzz::ZuGross(LadeJpegAusSpeicher(bytes))) return 0;
    } catch (const Exception&) {
        // Not even a header: the treatment still copies a small file.
    }

    const fs::path quelle = Ordner() / "quelle.jpg";
    const fs::path ziel = Ordner() / "ziel.jpg";
    {
        std::ofstream f(quelle, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        QUENDRIX_PRUEFE(f.good());
    }
    std::error_code egal;
    fs::remove(ziel, egal);

    Ergebnis e;
    try {
        e = VerarbeitePfade(quelle, ziel, vorgaben);
    } catch (const Exception&) {
        return 0;
    }
    // Only a JPEG is copied or shrunk; anything else, whatever its size, is
    // skipped and leaves no output.
    const bool wieJpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    QUENDRIX_PRUEFE((e.uebersprungen == Auslassung::KeinJpeg) == !wieJpeg);
    if (e.uebersprungen != Auslassung::Keine) {
        QUENDRIX_PRUEFE(!wieJpeg && !e.kopiert && !fs::exists(ziel));
        return 0;
    }
    const std::vector<uint8_t> ausgabe = Lies(ziel);
    QUENDRIX_PRUEFE(static_cast<int64_t>(ausgabe.size()) == e.bytes);
    if (e.kopiert) {
        QUENDRIX_PRUEFE(wieJpeg && ausgabe == bytes);
        return 0;
    }
    // A shrunk output fits the pixel size, is below the target unless even
    // quality 1 was not, and loads with the size the result reports.
    QUENDRIX_PRUEFE(e.breite >= 1 && e.hoehe >= 1);
    QUENDRIX_PRUEFE(e.breite <= vorgaben.pixel && e.hoehe <= vorgaben.pixel);
    QUENDRIX_PRUEFE(e.bytes < Zielbytes(vorgaben.kB) || e.qualitaet == 1);
    const TJPEGImage geschrieben = LadeJpegAusSpeicher(ausgabe);
    QUENDRIX_PRUEFE(PixelWidth(geschrieben) == e.breite && PixelHeight(geschrieben) == e.hoehe);
    return 0;
}
