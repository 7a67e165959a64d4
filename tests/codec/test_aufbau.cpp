// SPDX-License-Identifier: GPL-3.0-or-later
// The walk of a file's marker structure that the copy check, the rewrite,
// the reading and the judgement before a decode share.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Testbilder.h"
#include "image/Aufbau.h"

namespace quendrix::test {
namespace {

using Bytes = std::vector<uint8_t>;

void ErwarteGleich(const Zerlegung& a, const Zerlegung& b) {
    ASSERT_EQ(a.abschnitte.size(), b.abschnitte.size());
    for (std::size_t i = 0; i < a.abschnitte.size(); ++i) {
        EXPECT_EQ(a.abschnitte[i].marker, b.abschnitte[i].marker) << i;
        EXPECT_EQ(a.abschnitte[i].anfang, b.abschnitte[i].anfang) << i;
        EXPECT_EQ(a.abschnitte[i].ende, b.abschnitte[i].ende) << i;
    }
    EXPECT_EQ(a.kopfGanz, b.kopfGanz);
    EXPECT_EQ(a.endeGefunden, b.endeGefunden);
    EXPECT_EQ(a.ende, b.ende);
    EXPECT_EQ(a.datenAb, b.datenAb);
    EXPECT_EQ(a.scans, b.scans);
    EXPECT_EQ(a.besuche, b.besuche);
}

Bytes Segment(uint8_t marker, const Bytes& inhalt) {
    Bytes s = {0xFF, marker, uint8_t((inhalt.size() + 2) >> 8), uint8_t((inhalt.size() + 2) & 0xFF)};
    s.insert(s.end(), inhalt.begin(), inhalt.end());
    return s;
}

// jpeg with an APP1 "Exif" segment after its start marker that holds a
// whole small JPEG of its own, as a camera's thumbnail does.
Bytes MitVorschau(const Bytes& jpeg) {
    Bytes inhalt = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes vorschau = ErzeugeJpeg({.breite = 16, .hoehe = 16, .progressiv = true});
    inhalt.insert(inhalt.end(), vorschau.begin(), vorschau.end());
    const Bytes app1 = Segment(0xE1, inhalt);
    Bytes b(jpeg.begin(), jpeg.begin() + 2);
    b.insert(b.end(), app1.begin(), app1.end());
    b.insert(b.end(), jpeg.begin() + 2, jpeg.end());
    return b;
}

// The structure is the same whatever pieces the bytes come in (a copy
// walks 64 KiB at a time, a read 4 MiB), and for every length they are
// cut to: restarts inside a scan, fill bytes before a marker, a thumbnail
// with its own markers inside its segment, bytes after the end marker.
TEST(Aufbau, StueckweiseWieAmStueck) {
    Bytes mitFuellung = ErzeugeJpeg({.breite = 64, .hoehe = 64, .restartZeilen = 1, .muster = Muster::Rauschen});
    mitFuellung.insert(mitFuellung.end() - 2, {0xFF, 0xFF});
    Bytes mitAnhang = ErzeugeJpeg({.breite = 40, .hoehe = 30, .progressiv = true});
    const Bytes anhang = ErzeugeJpeg({.breite = 8, .hoehe = 8});
    mitAnhang.insert(mitAnhang.end(), anhang.begin(), anhang.end());
    const Bytes dateien[] = {mitFuellung, MitVorschau(ErzeugeJpeg({.breite = 48, .hoehe = 32})), mitAnhang};
    for (const Bytes& datei : dateien) {
        for (std::size_t laenge = 0; laenge <= datei.size(); laenge += 1 + laenge / 7) {
            SCOPED_TRACE(testing::Message() << laenge << " von " << datei.size());
            const Bytes teil(datei.begin(), datei.begin() + static_cast<std::ptrdiff_t>(laenge));
            Markerleser amStueck(true);
            amStueck.Sieh(teil.data(), teil.size());
            for (const std::size_t stueck : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
                Markerleser leser(true);
                for (std::size_t i = 0; i < teil.size(); i += stueck)
                    leser.Sieh(teil.data() + i, std::min(stueck, teil.size() - i));
                ErwarteGleich(leser.Ergebnis(), amStueck.Ergebnis());
            }
        }
    }
}

// A thumbnail's start, scans and end inside the EXIF segment are not the
// picture's: a file cut right after that segment has no scan and no end,
// and a whole one has the picture's scans only.
TEST(Aufbau, VorschauZaehltNicht) {
    const Bytes bild = ErzeugeJpeg({.breite = 48, .hoehe = 32, .progressiv = true});
    const Bytes datei = MitVorschau(bild);
    const Zerlegung ganz = *ZerlegeJpeg(datei, false);
    EXPECT_TRUE(ganz.endeGefunden);
    EXPECT_EQ(ganz.scans, ZerlegeJpeg(bild, false)->scans);
    const std::size_t nachVorschau = 4 + (std::size_t(datei[4]) << 8 | datei[5]);
    const Zerlegung kurz = *ZerlegeJpeg(Bytes(datei.begin(), datei.begin() + nachVorschau), false);
    EXPECT_FALSE(kurz.kopfGanz);
    EXPECT_FALSE(kurz.endeGefunden);
    EXPECT_EQ(kurz.scans, 0);
}

}  // namespace
}  // namespace quendrix::test
