// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and decoding arbitrary bytes. The last byte of the input chooses
// the 8-bit output default; the bytes before it are the file, so a plain
// JPEG file is a usable seed as it is.
//
// The library's errors are expected results; a crash, a sanitizer report,
// an escaping std::exception or a broken invariant of the decoded image is
// a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Gemeinsam.h"
#include "platform/Fehler.h"

using namespace quendrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    const bool achtBit = eingabe.ConsumeBool();
    std::vector<uint8_t> bytes = eingabe.ConsumeRemainingBytes<uint8_t>();
    try {
        Jpegbild bild = LadeJpegAusSpeicher(std::move(bytes));
        if (fuzz::ZuGross(bild)) return 0;
        DekodierePixel(bild, achtBit);
        // A decoded image has the header's size, holds every row, and each
        // 8-bit index names a colour of its palette.
        const Pixeldaten& p = bild.Pixel()->Daten();
        QUENDRIX_PRUEFE(p.breite == bild.Daten().breite && p.hoehe == bild.Daten().hoehe);
        QUENDRIX_PRUEFE(p.daten.size() == p.Zeilenlaenge() * static_cast<std::size_t>(p.hoehe));
        if (p.format == Pixelformat::Palette) {
            QUENDRIX_PRUEFE(!p.palette.empty() && p.palette.size() <= 256);
            for (const uint8_t index : p.daten) QUENDRIX_PRUEFE(index < p.palette.size());
        }
    } catch (const Fehler&) {
        // Codecfehler, Speichermangel: the codec's answers to bad input.
    }
    return 0;
}
