// SPDX-License-Identifier: GPL-3.0-or-later
// The whole treatment of one file (VerarbeiteDatei) on arbitrary bytes.
// The last four bytes of the input choose the pixel size (1 to 64), the
// target size (1 to 16 kB), the 8-bit output default and the metadata
// (none, the date, all, all with the place); the bytes before them are the
// source file. Source and output live in one temporary folder
// made once per process and removed at its end.
//
// Errors of the system are expected results; a crash, a sanitizer report,
// an escaping std::exception or an output that breaks the treatment's
// promises is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <libexif/exif-data.h>

#include "Gemeinsam.h"
#include "engine/Verkleinern.h"
#include "image/Metadaten.h"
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

template <std::size_t N>
bool BeginntMit(const std::vector<uint8_t>& b, const Abschnitt& a, const char (&kennung)[N]) {
    return a.ende - a.anfang >= 4 + N && std::memcmp(&b[a.anfang + 4], kennung, N) == 0;
}

// Tags that can name a place or a device: kept only with the place.
constexpr ExifTag kNurMitOrt[] = {EXIF_TAG_MAKER_NOTE,         EXIF_TAG_XML_PACKET,         EXIF_TAG_IPTC_NAA,
                                  EXIF_TAG_IMAGE_RESOURCES,    EXIF_TAG_BODY_SERIAL_NUMBER, EXIF_TAG_LENS_SERIAL_NUMBER,
                                  EXIF_TAG_CAMERA_OWNER_NAME,  EXIF_TAG_IMAGE_UNIQUE_ID,    EXIF_TAG_USER_COMMENT,
                                  EXIF_TAG_IMAGE_DESCRIPTION};

// No output holds a thumbnail, nor a place unless asked: one EXIF block at
// most, without GPS or the tags above; no XMP, no IPTC segment, no comment;
// an Adobe segment with its defined bytes only; nothing after the end.
void PruefeMetadaten(const std::vector<uint8_t>& ausgabe, bool mitOrt) {
    const std::optional<Zerlegung> z = ZerlegeJpeg(ausgabe, false);
    QUENDRIX_PRUEFE(z.has_value());
    if (z->endeGefunden) QUENDRIX_PRUEFE(z->abschnitte.back().ende == ausgabe.size());
    int exifBloecke = 0;
    for (const Abschnitt& a : z->abschnitte) {
        QUENDRIX_PRUEFE(a.marker != 0xED && a.marker != 0xFE);
        if (a.marker == 0xEE) QUENDRIX_PRUEFE(a.ende - a.anfang == 4 + 12);
        if (a.marker == 0xE1 && !mitOrt) {
            QUENDRIX_PRUEFE(!BeginntMit(ausgabe, a, "http://ns.adobe.com/xap/1.0/"));
            QUENDRIX_PRUEFE(!BeginntMit(ausgabe, a, "http://ns.adobe.com/xmp/extension/"));
        }
        if (a.marker != 0xE1 || a.ende - a.anfang < 10 || std::memcmp(&ausgabe[a.anfang + 4], "Exif", 4) != 0) continue;
        ++exifBloecke;
        ExifData* d = exif_data_new();
        exif_data_unset_option(d, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_unset_option(d, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
        exif_data_load_data(d, &ausgabe[a.anfang + 4], static_cast<unsigned>(a.ende - a.anfang - 4));
        const bool ohneVorschau = d->ifd[EXIF_IFD_1]->count == 0 && d->size == 0;
        bool ohneOrt = d->ifd[EXIF_IFD_GPS]->count == 0;
        for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF})
            for (ExifTag tag : kNurMitOrt) ohneOrt = ohneOrt && !exif_content_get_entry(d->ifd[ifd], tag);
        exif_data_unref(d);
        QUENDRIX_PRUEFE(ohneVorschau);
        QUENDRIX_PRUEFE(mitOrt || ohneOrt);
    }
    QUENDRIX_PRUEFE(exifBloecke <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    Vorgaben vorgaben;
    vorgaben.pixel = eingabe.ConsumeIntegralInRange<int32_t>(1, 64);
    vorgaben.kB = eingabe.ConsumeIntegralInRange<int32_t>(1, 16);
    vorgaben.achtBit = eingabe.ConsumeBool();
    const int metadaten = eingabe.ConsumeIntegralInRange<int>(0, 3);
    vorgaben.metadaten = static_cast<Metadatenwahl>(std::min(metadaten, 2));
    vorgaben.mitOrt = metadaten == 3;
    const std::vector<uint8_t> bytes = eingabe.ConsumeRemainingBytes<uint8_t>();
    try {
        if (fuzz::ZuGross(LadeJpegAusSpeicher(bytes))) return 0;
    } catch (const Fehler&) {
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
    } catch (const Fehler&) {
        return 0;
    }
    // Only a JPEG is copied or shrunk; anything else, whatever its size, is
    // skipped. A JPEG whose structure is refused before a decode is skipped
    // too. Neither leaves an output.
    const bool wieJpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    QUENDRIX_PRUEFE((e.uebersprungen == Auslassung::KeinJpeg) == !wieJpeg);
    if (e.uebersprungen != Auslassung::Keine) {
        QUENDRIX_PRUEFE(!e.kopiert && !fs::exists(ziel));
        return 0;
    }
    const std::vector<uint8_t> ausgabe = Lies(ziel);
    QUENDRIX_PRUEFE(static_cast<int64_t>(ausgabe.size()) == e.bytes);
    if (vorgaben.metadaten != Metadatenwahl::Keine) PruefeMetadaten(ausgabe, vorgaben.mitOrt);
    if (e.kopiert) {
        // A copy with metadata chosen is rewritten within the target.
        QUENDRIX_PRUEFE(wieJpeg);
        if (vorgaben.metadaten == Metadatenwahl::Keine) QUENDRIX_PRUEFE(ausgabe == bytes);
        else QUENDRIX_PRUEFE(e.bytes <= Zielbytes(vorgaben.kB));
        return 0;
    }
    // A shrunk output fits the pixel size, is below the target unless even
    // quality 1 was not, and loads with the size the result reports.
    QUENDRIX_PRUEFE(e.breite >= 1 && e.hoehe >= 1);
    QUENDRIX_PRUEFE(e.breite <= vorgaben.pixel && e.hoehe <= vorgaben.pixel);
    QUENDRIX_PRUEFE(e.bytes < Zielbytes(vorgaben.kB) || e.qualitaet == 1);
    const Jpegbild geschrieben = LadeJpegAusSpeicher(ausgabe);
    QUENDRIX_PRUEFE(Pixelbreite(geschrieben) == e.breite && Pixelhoehe(geschrieben) == e.hoehe);
    return 0;
}
