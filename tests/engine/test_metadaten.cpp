// SPDX-License-Identifier: GPL-3.0-or-later
// What the outputs keep of their sources' metadata, for shrunk outputs and
// for copies, read back with libexif.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <libexif/exif-data.h>

#include "Hilfen.h"
#include "Verarbeitung.h"
#include "engine/Verkleinern.h"
#include "image/Metadaten.h"
#include "referenz/Pfade.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void Zwei(Bytes& b, unsigned wert) {
    b.push_back(static_cast<uint8_t>(wert >> 8));
    b.push_back(static_cast<uint8_t>(wert));
}
void Vier(Bytes& b, uint32_t wert) {
    Zwei(b, wert >> 16);
    Zwei(b, wert & 0xFFFF);
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Ascii(const std::string& s) { return Bytes(s.c_str(), s.c_str() + s.size() + 1); }

// A TIFF entry in Motorola order; pointers to other IFDs are filled in by
// TiffBlock.
struct Eintrag {
    uint16_t tag, typ;  // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG
    uint32_t anzahl;
    Bytes wert;
};
using Ifd = std::vector<Eintrag>;

std::size_t IfdGroesse(const Ifd& ifd) {
    std::size_t n = 2 + 12 * ifd.size() + 4;
    for (const Eintrag& e : ifd)
        if (e.wert.size() > 4) n += e.wert.size();
    return n;
}

// An EXIF payload as a camera writes it: IFD0 (with the pointers), the
// EXIF IFD, the GPS IFD, IFD1 with a thumbnail and the entries given.
// Empty IFDs are left out.
Bytes ExifBlock(Ifd ifd0, const Ifd& exif, const Ifd& gps, const Bytes& vorschau, Ifd ifd1 = {}) {
    if (!exif.empty()) ifd0.push_back({0x8769, 4, 1, Bytes(4)});
    if (!gps.empty()) ifd0.push_back({0x8825, 4, 1, Bytes(4)});
    const auto nachTag = [](const Eintrag& a, const Eintrag& b) { return a.tag < b.tag; };
    std::sort(ifd0.begin(), ifd0.end(), nachTag);
    if (!vorschau.empty())
        ifd1.insert(ifd1.end(), {{0x0103, 3, 1, {0, 6, 0, 0}}, {0x0201, 4, 1, Bytes(4)}, {0x0202, 4, 1, Bytes(4)}});
    std::sort(ifd1.begin(), ifd1.end(), nachTag);
    const uint32_t lage0 = 8, lageExif = lage0 + static_cast<uint32_t>(IfdGroesse(ifd0));
    const uint32_t lageGps = lageExif + static_cast<uint32_t>(exif.empty() ? 0 : IfdGroesse(exif));
    const uint32_t lage1 = lageGps + static_cast<uint32_t>(gps.empty() ? 0 : IfdGroesse(gps));
    const uint32_t lageVorschau = lage1 + static_cast<uint32_t>(ifd1.empty() ? 0 : IfdGroesse(ifd1));
    auto setze = [](Ifd& ifd, uint16_t tag, uint32_t wert) {
        for (Eintrag& e : ifd)
            if (e.tag == tag) e.wert = {uint8_t(wert >> 24), uint8_t(wert >> 16), uint8_t(wert >> 8), uint8_t(wert)};
    };
    setze(ifd0, 0x8769, lageExif);
    setze(ifd0, 0x8825, lageGps);
    setze(ifd1, 0x0201, lageVorschau);
    setze(ifd1, 0x0202, static_cast<uint32_t>(vorschau.size()));

    Bytes t = Text("MM");
    Zwei(t, 42);
    Vier(t, lage0);
    auto schreibe = [&t](const Ifd& ifd, uint32_t lage, uint32_t naechste) {
        Zwei(t, static_cast<unsigned>(ifd.size()));
        uint32_t daten = lage + 2 + 12 * static_cast<uint32_t>(ifd.size()) + 4;
        Bytes ausserhalb;
        for (const Eintrag& e : ifd) {
            Zwei(t, e.tag);
            Zwei(t, e.typ);
            Vier(t, e.anzahl);
            if (e.wert.size() > 4) {
                Vier(t, daten + static_cast<uint32_t>(ausserhalb.size()));
                ausserhalb.insert(ausserhalb.end(), e.wert.begin(), e.wert.end());
            } else {
                Bytes w = e.wert;
                w.resize(4);
                t.insert(t.end(), w.begin(), w.end());
            }
        }
        Vier(t, naechste);
        t.insert(t.end(), ausserhalb.begin(), ausserhalb.end());
    };
    schreibe(ifd0, lage0, ifd1.empty() ? 0 : lage1);
    if (!exif.empty()) schreibe(exif, lageExif, 0);
    if (!gps.empty()) schreibe(gps, lageGps, 0);
    if (!ifd1.empty()) schreibe(ifd1, lage1, 0);
    t.insert(t.end(), vorschau.begin(), vorschau.end());
    Bytes exifSegment = {'E', 'x', 'i', 'f', 0, 0};
    exifSegment.insert(exifSegment.end(), t.begin(), t.end());
    return exifSegment;
}

constexpr uint16_t kBodySerialNumber = 0xA431;

// Everything a phone writes that is of interest here: the date, a serial
// number, the place, a thumbnail; the orientation given.
Bytes KameraExif(int orientierung) {
    Ifd ifd0 = {{0x010F, 2, 7, Ascii("Kamera")}};
    if (orientierung) ifd0.push_back({0x0112, 3, 1, {0, uint8_t(orientierung), 0, 0}});
    const Ifd exif = {{0x9003, 2, 20, Ascii("2024:05:17 14:03:22")},
                      {0x9011, 2, 7, Ascii("+02:00")},
                      {0x9291, 2, 4, Ascii("123")},
                      {0xA002, 4, 1, {0, 0, 0x07, 0x80}},  // PixelXDimension 1920
                      {0xA003, 4, 1, {0, 0, 0x04, 0x38}},  // PixelYDimension 1080
                      {kBodySerialNumber, 2, 7, Ascii("SN4711")}};
    const Ifd gps = {{0x0000, 1, 4, {2, 3, 0, 0}}, {0x0001, 2, 2, Ascii("N")}};
    return ExifBlock(ifd0, exif, gps, ErzeugeJpeg({.breite = 16, .hoehe = 12}));
}

const std::string kXmp = "http://ns.adobe.com/xap/1.0/";
const std::string kXmpPaket =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" exif:GPSLatitude=\"48,6.0N\"/>"
    "</rdf:RDF></x:xmpmeta>";

Bytes MarkerSegment(uint8_t marker, const Bytes& inhalt) {
    Bytes s = {0xFF, marker};
    Zwei(s, static_cast<unsigned>(inhalt.size() + 2));
    s.insert(s.end(), inhalt.begin(), inhalt.end());
    return s;
}

Bytes IccStueck(int nummer, int anzahl, std::size_t groesse) {
    Bytes s = Ascii("ICC_PROFILE");
    s.push_back(static_cast<uint8_t>(nummer));
    s.push_back(static_cast<uint8_t>(anzahl));
    for (std::size_t i = 0; i < groesse; ++i) s.push_back(static_cast<uint8_t>(nummer * 31 + i));
    return s;
}

// jpeg with the segments put in after its JFIF segment.
Bytes MitSegmenten(Bytes jpeg, const std::vector<Bytes>& segmente) {
    std::size_t stelle = 2;
    if (jpeg[3] == 0xE0) stelle = 4 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    for (auto s = segmente.rbegin(); s != segmente.rend(); ++s)
        jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(stelle), s->begin(), s->end());
    return jpeg;
}

// A photo with every kind of metadata: EXIF, XMP, two ICC chunks, a comment.
Bytes MitAllenMetadaten(const Bytes& jpeg, const Bytes& exif, std::size_t iccGroesse = 100) {
    return MitSegmenten(jpeg, {MarkerSegment(0xE1, exif), MarkerSegment(0xE1, Ascii(kXmp) + Text(kXmpPaket)),
                               MarkerSegment(0xE2, IccStueck(1, 2, iccGroesse)),
                               MarkerSegment(0xE2, IccStueck(2, 2, iccGroesse)),
                               MarkerSegment(0xFE, Text("Urlaub bei Oma"))});
}

struct ExifFrei {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

// The (IFD, tag) pairs of the output's EXIF, read as they stand (nothing
// added, nothing left out), with the orientation and whether there is a
// thumbnail.
struct Gelesen {
    std::set<std::pair<int, int>> tags;
    int orientierung = 0;
    bool vorschau = false;
    bool exif = false;
};

Gelesen LiesExif(const Bytes& datei) {
    Gelesen g;
    for (const test::Segment& s : test::Segmente(datei)) {
        if (s.marker != 0xE1 || s.inhalt.size() < 6 || std::string(s.inhalt.begin(), s.inhalt.begin() + 4) != "Exif")
            continue;
        EXPECT_FALSE(g.exif) << "mehr als ein EXIF-Segment";
        g.exif = true;
        std::unique_ptr<ExifData, ExifFrei> d(exif_data_new());
        exif_data_unset_option(d.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_unset_option(d.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
        exif_data_load_data(d.get(), s.inhalt.data(), static_cast<unsigned>(s.inhalt.size()));
        for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd)
            for (unsigned i = 0; i < d->ifd[ifd]->count; ++i) g.tags.insert({ifd, d->ifd[ifd]->entries[i]->tag});
        if (ExifEntry* e = exif_content_get_entry(d->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
            g.orientierung = exif_get_short(e->data, exif_data_get_byte_order(d.get()));
        g.vorschau = d->data != nullptr && d->size > 0;
    }
    return g;
}

bool Enthaelt(const Bytes& datei, const std::string& text) {
    return std::search(datei.begin(), datei.end(), text.begin(), text.end()) != datei.end();
}

// The ICC chunks' contents in file order.
std::vector<Bytes> IccStuecke(const Bytes& datei) {
    std::vector<Bytes> stuecke;
    for (const test::Segment& s : test::Segmente(datei))
        if (s.marker == 0xE2) stuecke.push_back(s.inhalt);
    return stuecke;
}

// From the first quantisation table on: the tables, the frame, the scans
// (of a file without a thumbnail, whose tables would come first).
Bytes Bilddaten(const Bytes& datei) {
    const std::size_t dqt = MarkerStelle(datei, 0xDB);
    return Bytes(datei.begin() + static_cast<std::ptrdiff_t>(dqt - 2), datei.end());
}

Vorgaben MitWahl(Metadatenwahl wahl, bool mitOrt, int32_t kB = 60, int32_t pixel = 600) {
    Vorgaben v;
    v.pixel = pixel;
    v.kB = kB;
    v.metadaten = wahl;
    v.mitOrt = mitOrt;
    return v;
}

using Tags = std::set<std::pair<int, int>>;
const std::pair<int, int> kOrientierung{EXIF_IFD_0, EXIF_TAG_ORIENTATION};
const Tags kDatum = {kOrientierung,
                     {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL},
                     {EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL},
                     {EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL}};
// The serial number names the device: kept with the place only.
const Tags kOhneOrt = [] {
    Tags t = kDatum;
    t.insert({EXIF_IFD_0, EXIF_TAG_MAKE});
    return t;
}();
const Tags kMitOrt = [] {
    Tags t = kOhneOrt;
    t.insert({EXIF_IFD_EXIF, kBodySerialNumber});
    t.insert({EXIF_IFD_GPS, 0x0000});
    t.insert({EXIF_IFD_GPS, 0x0001});
    return t;
}();

}  // namespace

// Each choice, for a file that is shrunk (stored sideways: its pixels are
// turned upright) and for one that is copied (its pixels and so its
// orientation stay as they are): exactly the tags of the choice, never a
// thumbnail, the place only when asked for; a copy keeps its compressed
// data to the byte and, since its pixels are still in their colours, the
// profile; both stay within the target.
TEST(Metadaten, JedeWahlVerkleinertUndKopiert) {
    TempOrdner t;
    const Bytes gross = MitAllenMetadaten(ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen}),
                                          KameraExif(6));
    const Bytes bild = ErzeugeJpeg({});
    const Bytes klein = MitAllenMetadaten(bild, KameraExif(6));
    ASSERT_GT(gross.size(), 60000u);
    ASSERT_LT(klein.size(), 60000u);
    struct Fall {
        Metadatenwahl wahl;
        bool mitOrt;
        Tags tags;
        bool icc, xmp;
    } faelle[] = {
        {Metadatenwahl::Datum, false, kDatum, false, false},
        {Metadatenwahl::Alle, false, kOhneOrt, true, false},
        {Metadatenwahl::Alle, true, kMitOrt, true, true},
    };
    for (const Fall& f : faelle) {
        for (const bool kopie : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(f.wahl)) + (f.mitOrt ? " mit Ort" : "") +
                         (kopie ? " Kopie" : " verkleinert"));
            const Bytes& quelle = kopie ? klein : gross;
            const Ausgabe a = Verarbeite(t, quelle, MitWahl(f.wahl, f.mitOrt));
            EXPECT_EQ(a.e.kopiert, kopie);
            EXPECT_LT(a.bytes.size(), 60000u);
            const Gelesen g = LiesExif(a.bytes);
            // The source's pixel size holds for a copy only.
            Tags erwartet = f.tags;
            if (f.wahl == Metadatenwahl::Alle && kopie)
                erwartet.insert({{EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION}, {EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION}});
            EXPECT_EQ(g.tags, erwartet);
            EXPECT_EQ(g.orientierung, kopie ? 6 : 1);
            EXPECT_FALSE(g.vorschau);
            EXPECT_EQ(Enthaelt(a.bytes, "Exif"), true);
            EXPECT_EQ(Enthaelt(a.bytes, kXmp), f.xmp);
            EXPECT_FALSE(Enthaelt(a.bytes, "Urlaub"));
            const std::vector<Bytes> icc = {IccStueck(1, 2, 100), IccStueck(2, 2, 100)};
            EXPECT_EQ(IccStuecke(a.bytes), f.icc || kopie ? icc : std::vector<Bytes>{});
            if (kopie) {
                EXPECT_EQ(Bilddaten(a.bytes), Bilddaten(bild));
            } else {
                // Upright: 600 x 900 from a sideways 900 x 600.
                EXPECT_EQ(a.e.breite, 400);
                EXPECT_EQ(a.e.hoehe, 600);
            }
        }
    }
}

// Without a choice nothing changes: a small file is copied byte for byte
// with everything in it, and a shrunk output is the same whatever metadata
// its source has. With the date, the shrunk output is that same encoding
// with one EXIF segment more.
TEST(Metadaten, OhneWahlWieBisher) {
    TempOrdner t;
    const Bytes bild = ErzeugeJpeg({.breite = 800, .hoehe = 600, .muster = Muster::Rauschen});
    // No orientation tag: the pixels come out the same either way.
    const Bytes mitMetadaten = MitAllenMetadaten(bild, KameraExif(0));
    const Vorgaben vorgabe = MitWahl(Metadatenwahl::Keine, false, 60, 100);

    const Ausgabe ohne = Verarbeite(t, bild, vorgabe);
    const Ausgabe mit = Verarbeite(t, mitMetadaten, vorgabe);
    ASSERT_FALSE(mit.e.kopiert);
    EXPECT_EQ(mit.bytes, ohne.bytes);
    EXPECT_EQ(Verarbeite(t, mitMetadaten, Vorgaben{100, 60}).bytes, ohne.bytes);

    const Ausgabe datum = Verarbeite(t, mitMetadaten, MitWahl(Metadatenwahl::Datum, false, 60, 100));
    ASSERT_EQ(datum.e.qualitaet, ohne.e.qualitaet);
    std::vector<test::Segment> ohneExif;
    for (const test::Segment& s : test::Segmente(datum.bytes))
        if (s.marker != 0xE1) ohneExif.push_back(s);
    const std::vector<test::Segment> erwartet = test::Segmente(ohne.bytes);
    ASSERT_EQ(ohneExif.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(ohneExif[i].marker, erwartet[i].marker);
        EXPECT_EQ(ohneExif[i].inhalt, erwartet[i].inhalt);
    }

    const Bytes klein = MitAllenMetadaten(ErzeugeJpeg({}), KameraExif(6));
    EXPECT_EQ(Verarbeite(t, klein, Vorgaben{}).bytes, klein);
}

// The metadata count toward the target: a profile that alone nearly fills
// it leaves the picture less room, and one larger than the target leaves
// none: the output is then over the target, told as such.
TEST(Metadaten, ZaehlenZurZielgroesse) {
    TempOrdner t;
    const Bytes bild = ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen});
    struct Fall {
        std::size_t icc;  // bytes of each of the two chunks
        bool ueberZiel;
    } faelle[] = {{20000, false}, {40000, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.icc);
        const Bytes quelle = MitAllenMetadaten(bild, KameraExif(1), f.icc);
        const Ausgabe ohne = Verarbeite(t, quelle, MitWahl(Metadatenwahl::Keine, false, 60));
        const Ausgabe alle = Verarbeite(t, quelle, MitWahl(Metadatenwahl::Alle, false, 60));
        EXPECT_FALSE(ohne.e.ueberZiel);
        EXPECT_EQ(alle.e.ueberZiel, f.ueberZiel);
        EXPECT_EQ(IccStuecke(alle.bytes).size(), 2u);
        if (f.ueberZiel) {
            EXPECT_EQ(alle.e.qualitaet, 1);
            EXPECT_GE(alle.bytes.size(), 60000u);
        } else {
            EXPECT_LT(alle.bytes.size(), 60000u);
            EXPECT_LT(alle.e.qualitaet, ohne.e.qualitaet);
        }
    }
}

// Broken EXIF blocks and broken files: nothing crashes, no output carries
// a place or a thumbnail, a date that is no text is left out.
TEST(Metadaten, KaputteQuellen) {
    TempOrdner t;
    const Bytes exif = KameraExif(6);
    auto geaendert = [&](std::size_t stelle, Bytes neu) {
        Bytes b = exif;
        std::copy(neu.begin(), neu.end(), b.begin() + static_cast<std::ptrdiff_t>(stelle));
        return b;
    };
    // IFD0 starts at 6 + 8: its count, then its entries.
    struct Fall {
        const char* name;
        Bytes exif;
        bool datumUnlesbar = false;  // no text: the date choice leaves it out
    } faelle[] = {
        {"abgeschnitten", Bytes(exif.begin(), exif.begin() + 40)},
        {"nur Kennung", Ascii("Exif")},
        {"riesige Anzahl", geaendert(14, {0xFF, 0xFF})},
        {"Zeiger hinter das Ende", geaendert(6 + 4, {0x7F, 0xFF, 0xFF, 0xF0})},
        {"GPS zeigt auf IFD0", ExifBlock({{0x8825, 4, 1, {0, 0, 0, 8}}}, {}, {}, {})},
        {"Datum als Zahl", ExifBlock({}, {{0x9003, 3, 1, {0, 7, 0, 0}}}, {{0x0001, 2, 2, Ascii("N")}}, {}), true},
        {"Datum mit Steuerzeichen", ExifBlock({}, {{0x9003, 2, 6, Ascii("20\x01""24")}}, {}, {}), true},
    };
    const Bytes klein = ErzeugeJpeg({});
    const Bytes gross = ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen});
    for (const Fall& f : faelle) {
        for (const Bytes* bild : {&klein, &gross}) {
            for (const Metadatenwahl wahl : {Metadatenwahl::Datum, Metadatenwahl::Alle}) {
                SCOPED_TRACE(std::string(f.name) + (bild == &klein ? " klein " : " gross ") +
                             std::to_string(static_cast<int>(wahl)));
                const Ausgabe a = Verarbeite(t, MitSegmenten(*bild, {MarkerSegment(0xE1, f.exif)}), MitWahl(wahl, false));
                const Gelesen g = LiesExif(a.bytes);
                for (const auto& [ifd, tag] : g.tags) {
                    EXPECT_NE(ifd, EXIF_IFD_GPS) << tag;
                    EXPECT_NE(ifd, EXIF_IFD_1) << tag;
                }
                EXPECT_FALSE(g.vorschau);
                if (wahl == Metadatenwahl::Datum) {
                    // What the library could still read of the date; never
                    // anything else of the block.
                    EXPECT_TRUE(std::includes(kDatum.begin(), kDatum.end(), g.tags.begin(), g.tags.end()));
                    EXPECT_FALSE(Enthaelt(a.bytes, "SN4711"));
                    if (f.datumUnlesbar) {
                        EXPECT_EQ(g.tags.count({EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL}), 0u);
                    }
                }
            }
        }
    }
}

// A copy ends with the picture's end marker: a second picture after it (a
// phone's preview, with its own EXIF) is left behind, and a copy whose
// scan ends early is written and told as damaged. So is a file that ends
// before its scan, inside a segment or right after an EXIF thumbnail (whose
// own start, scan and end markers are no part of the picture's), the same
// whether it is copied byte for byte or rewritten.
TEST(Metadaten, KopienAmRandDerStruktur) {
    TempOrdner t;
    const Bytes ohne = ErzeugeJpeg({});
    const Bytes bild = MitAllenMetadaten(ohne, KameraExif(1));
    const Vorgaben datum = MitWahl(Metadatenwahl::Datum, false);

    const Bytes zweitesBild = MitSegmenten(ErzeugeJpeg({.breite = 8, .hoehe = 8}), {MarkerSegment(0xE1, KameraExif(1))});
    const Ausgabe anhang = Verarbeite(t, bild + zweitesBild, datum);
    EXPECT_TRUE(anhang.e.kopiert);
    EXPECT_FALSE(anhang.e.beschaedigt);
    EXPECT_EQ(Bilddaten(anhang.bytes), Bilddaten(ohne));
    EXPECT_FALSE(Enthaelt(anhang.bytes, "Kamera"));

    const Bytes abgeschnitten(bild.begin(), bild.end() - 100);
    const Ausgabe kurz = Verarbeite(t, abgeschnitten, datum);
    EXPECT_TRUE(kurz.e.kopiert);
    EXPECT_TRUE(kurz.e.beschaedigt);
    EXPECT_EQ(Bilddaten(kurz.bytes), Bilddaten(Bytes(ohne.begin(), ohne.end() - 100)));

    // The Adobe segment stays: without it the colours of a YCCK file would
    // be read as plain CMYK.
    const Bytes cmyk = LeseBytes(FixturesOrdner() / "cmyk" / "pillow_pil_sample_cmyk.jpg");
    const Ausgabe cmykKopie = Verarbeite(t, cmyk, datum);
    ASSERT_TRUE(cmykKopie.e.kopiert);
    EXPECT_EQ(MittlererUnterschied(Dekodiert(cmykKopie.bytes).Pixel()->Daten(), Dekodiert(cmyk).Pixel()->Daten()), 0);

    // A comment whose length runs past the end of the file.
    const Bytes kaputt = {0xFF, 0xD8, 0xFF, 0xFE, 0x40, 0x00, 'x', 'y'};
    std::size_t tabellen = 0;
    const Zerlegung kopf = *ZerlegeJpeg(bild, true);
    for (const Abschnitt& a : kopf.abschnitte)
        if (a.marker == 0xDB && tabellen == 0) tabellen = a.anfang;
    ASSERT_GT(tabellen, MarkerStelle(bild, 0xD9));  // the thumbnail's end marker comes before
    const Bytes nachDerVorschau(bild.begin(), bild.begin() + static_cast<std::ptrdiff_t>(tabellen));
    for (const Bytes& b : {kaputt, nachDerVorschau})
        for (const Metadatenwahl wahl : {Metadatenwahl::Keine, Metadatenwahl::Datum}) {
            SCOPED_TRACE(testing::Message() << b.size() << " Bytes, Wahl " << static_cast<int>(wahl));
            const Ausgabe a = Verarbeite(t, b, MitWahl(wahl, false));
            EXPECT_TRUE(a.e.kopiert);
            EXPECT_TRUE(a.e.beschaedigt);
            EXPECT_FALSE(Enthaelt(a.bytes, "SN4711") && wahl != Metadatenwahl::Keine);
        }
}

// The encoder's output takes the segments right after its JFIF segment;
// bytes that do not start so are left alone.
TEST(Metadaten, SegmenteNachJfif) {
    const Bytes segment = MarkerSegment(0xE1, Ascii("Exif") + Bytes{0});
    Bytes jpeg = ErzeugeJpeg({});
    const Bytes vorher = jpeg;
    FuegeSegmenteEin(jpeg, segment);
    ASSERT_EQ(jpeg.size(), vorher.size() + segment.size());
    const std::vector<test::Segment> s = test::Segmente(jpeg);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[1].marker, 0xE0);
    EXPECT_EQ(s[2].marker, 0xE1);
    for (Bytes fremd : {Bytes{}, Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 0, 0}, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF}}) {
        const Bytes davor = fremd;
        FuegeSegmenteEin(fremd, segment);
        EXPECT_EQ(fremd, davor);
    }
}

namespace {

Eintrag Feld(uint16_t tag, uint16_t typ, const std::string& text) {
    const Bytes wert = typ == 2 ? Ascii(text) : Text(text);
    return {tag, typ, static_cast<uint32_t>(wert.size()), wert};
}

// A mark of its own in every place a photo can carry more than a choice
// keeps. What `alle` keeps without the place:
const std::set<std::string> kMarkenOhneOrt = {"@kamera@", "@urheber@", "@objektiv@"};
// What it keeps only with the place:
const std::set<std::string> kMarkenMitOrt = {
    "@beschreibung@", "@exif-xmp@",           "@exif-iptc@", "@exif-ressourcen@", "@herstellerdaten@",
    "@seriennummer@", "@benutzerkommentar@", "@gps@",       "@xmp@",             "@xmp-erweiterung@"};
// What no output but a byte copy keeps:
const std::set<std::string> kMarkenNie = {"@vorschau@", "@vorschau-gps@", "@zweites-app1@", "@app13@",
                                          "@app14-rest@", "@kommentar@", "@mpf-bild@"};
// The profile: with unchanged pixels at every choice, else with `alle`.
const std::string kIccMarke = "@icc@";

Bytes MitMarkeInJedemKanal(const Bytes& jpeg) {
    const Bytes vorschau =
        MitSegmenten(ErzeugeJpeg({.breite = 16, .hoehe = 12}),
                     {MarkerSegment(0xE1, ExifBlock({}, {}, {Feld(0x0012, 2, "@vorschau-gps@")}, {}))});
    const Bytes exif = ExifBlock(
        {Feld(EXIF_TAG_IMAGE_DESCRIPTION, 2, "@beschreibung@"), Feld(EXIF_TAG_MAKE, 2, "@kamera@"),
         Feld(EXIF_TAG_ARTIST, 2, "@urheber@"), Feld(EXIF_TAG_XML_PACKET, 1, "<x:xmpmeta>@exif-xmp@</x:xmpmeta>"),
         Feld(EXIF_TAG_IPTC_NAA, 7, "@exif-iptc@"), Feld(EXIF_TAG_IMAGE_RESOURCES, 1, "8BIM@exif-ressourcen@")},
        {Feld(EXIF_TAG_DATE_TIME_ORIGINAL, 2, "2024:05:17 14:03:22"), Feld(EXIF_TAG_MAKER_NOTE, 7, "@herstellerdaten@"),
         Feld(EXIF_TAG_USER_COMMENT, 7, std::string("ASCII\0\0\0", 8) + "@benutzerkommentar@"),
         Feld(EXIF_TAG_BODY_SERIAL_NUMBER, 2, "@seriennummer@"), Feld(EXIF_TAG_LENS_MODEL, 2, "@objektiv@")},
        {Feld(EXIF_TAG_GPS_MAP_DATUM, 2, "@gps@")}, vorschau, {Feld(EXIF_TAG_IMAGE_DESCRIPTION, 2, "@vorschau@")});
    const Bytes xmpErweiterung = Ascii("http://ns.adobe.com/xmp/extension/") +
                                 Text("0123456789ABCDEF0123456789ABCDEF") + Bytes{0, 0, 0, 17, 0, 0, 0, 0} +
                                 Text("@xmp-erweiterung@");
    const Bytes adobe = Text("Adobe") + Bytes{0, 100, 0, 0, 0, 0, 1} + Text("@app14-rest@");
    const Bytes zweitesBild =
        MitSegmenten(ErzeugeJpeg({.breite = 16, .hoehe = 12}), {MarkerSegment(0xFE, Text("@mpf-bild@"))});
    return MitSegmenten(jpeg, {MarkerSegment(0xE1, exif),
                               MarkerSegment(0xE1, Ascii(kXmp) + Text("<x:xmpmeta>@xmp@</x:xmpmeta>")),
                               MarkerSegment(0xE1, xmpErweiterung),
                               MarkerSegment(0xE1, ExifBlock({}, {}, {Feld(0x0012, 2, "@zweites-app1@")}, {})),
                               MarkerSegment(0xE2, Ascii("ICC_PROFILE") + Bytes{1, 1} + Text(kIccMarke)),
                               MarkerSegment(0xE2, Text("MPF") + Bytes{0} + Text("MM")),
                               MarkerSegment(0xED, Ascii("Photoshop 3.0") + Text("8BIM@app13@")),
                               MarkerSegment(0xEE, adobe), MarkerSegment(0xFE, Text("@kommentar@"))}) +
           zweitesBild;
}

std::set<std::string> Marken(const Bytes& datei) {
    std::set<std::string> gefunden;
    for (const auto* marken : {&kMarkenOhneOrt, &kMarkenMitOrt, &kMarkenNie})
        for (const std::string& m : *marken)
            if (Enthaelt(datei, m)) gefunden.insert(m);
    if (Enthaelt(datei, kIccMarke)) gefunden.insert(kIccMarke);
    return gefunden;
}

}  // namespace

// A photo with a mark in every place that can hold more than a choice
// keeps, treated at every choice, shrunk and copied: exactly the marks the
// choice keeps are in the output, nothing that names the place or the
// device without --mit-ort. A rewritten copy keeps the Adobe segment's
// defined bytes and its pixels.
TEST(Metadaten, JedeWahlBehaeltNurIhreMarken) {
    TempOrdner t;
    const Bytes bild = ErzeugeJpeg({});
    const Bytes klein = MitMarkeInJedemKanal(bild);
    const Bytes gross = MitMarkeInJedemKanal(ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen}));
    std::set<std::string> alle = kMarkenOhneOrt;
    alle.insert(kMarkenMitOrt.begin(), kMarkenMitOrt.end());
    alle.insert(kMarkenNie.begin(), kMarkenNie.end());
    alle.insert(kIccMarke);
    std::set<std::string> mitOrt = kMarkenOhneOrt;
    mitOrt.insert(kMarkenMitOrt.begin(), kMarkenMitOrt.end());
    mitOrt.insert(kIccMarke);
    std::set<std::string> ohneOrt = kMarkenOhneOrt;
    ohneOrt.insert(kIccMarke);
    const std::set<std::string> keine, nurIcc = {kIccMarke};
    struct Fall {
        Metadatenwahl wahl;
        bool mitOrt;
        std::set<std::string> verkleinert, kopiert;
    } faelle[] = {
        {Metadatenwahl::Keine, false, keine, alle},  // a byte copy keeps everything
        {Metadatenwahl::Datum, false, keine, nurIcc},
        {Metadatenwahl::Alle, false, ohneOrt, ohneOrt},
        {Metadatenwahl::Alle, true, mitOrt, mitOrt},
    };
    for (const Fall& f : faelle) {
        for (const bool kopie : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(f.wahl)) + (f.mitOrt ? " mit Ort" : "") +
                         (kopie ? " Kopie" : " verkleinert"));
            const Ausgabe a = Verarbeite(t, kopie ? klein : gross, MitWahl(f.wahl, f.mitOrt));
            ASSERT_EQ(a.e.kopiert, kopie);
            EXPECT_EQ(Marken(a.bytes), kopie ? f.kopiert : f.verkleinert);
            if (kopie && f.wahl != Metadatenwahl::Keine) {
                std::vector<Bytes> adobe;
                for (const test::Segment& s : test::Segmente(a.bytes))
                    if (s.marker == 0xEE) adobe.push_back(s.inhalt);
                const std::vector<Bytes> nurDefiniert = {Text("Adobe") + Bytes{0, 100, 0, 0, 0, 0, 1}};
                EXPECT_EQ(adobe, nurDefiniert);
                EXPECT_EQ(MittlererUnterschied(Dekodiert(a.bytes).Pixel()->Daten(), Dekodiert(bild).Pixel()->Daten()),
                          0);
            }
        }
    }
}

// The orientation is the picture's own: a thumbnail's IFD that says the
// picture lies sideways, with none in IFD0, turns nothing (viewers show it
// as it lies) and is not carried to IFD0 of a rewritten copy.
TEST(Metadaten, AusrichtungNurDesBildes) {
    TempOrdner t;
    const Bytes exif = ExifBlock({Feld(EXIF_TAG_MAKE, 2, "Kamera")},
                                 {Feld(EXIF_TAG_DATE_TIME_ORIGINAL, 2, "2024:05:17 14:03:22")}, {},
                                 ErzeugeJpeg({.breite = 16, .hoehe = 12}), {{0x0112, 3, 1, {0, 6, 0, 0}}});
    const Bytes gross = ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen});
    const Vorgaben keine = MitWahl(Metadatenwahl::Keine, false);
    const Ausgabe verkleinert = Verarbeite(t, MitSegmenten(gross, {MarkerSegment(0xE1, exif)}), keine);
    EXPECT_EQ(verkleinert.e.breite, 600);
    EXPECT_EQ(verkleinert.e.hoehe, 400);
    EXPECT_EQ(verkleinert.bytes, Verarbeite(t, gross, keine).bytes);

    const Bytes klein = MitSegmenten(ErzeugeJpeg({}), {MarkerSegment(0xE1, exif)});
    // The date keeps the orientation, 1 here; all keeps it when the source has it.
    for (const auto& [wahl, orientierung] : {std::pair{Metadatenwahl::Datum, 1}, std::pair{Metadatenwahl::Alle, 0}}) {
        SCOPED_TRACE(static_cast<int>(wahl));
        const Ausgabe kopie = Verarbeite(t, klein, MitWahl(wahl, false));
        ASSERT_TRUE(kopie.e.kopiert);
        EXPECT_EQ(LiesExif(kopie.bytes).orientierung, orientierung);
    }
}
