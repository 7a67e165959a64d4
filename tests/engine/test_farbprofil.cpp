// SPDX-License-Identifier: GPL-3.0-or-later
// Photos with an embedded colour profile: a shrunk output of a wide-gamut
// photo is in sRGB, where a colour-managed viewer shows its source; photos
// without a profile, with an sRGB one or with one that cannot be used give
// the bytes they always gave. The profiles are made here with Little CMS;
// the expected colours are worked out without it, from the published
// matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <lcms2.h>

#include "Hilfen.h"
#include "Verarbeitung.h"
#include "engine/Verkleinern.h"
#include "image/Speicherbudget.h"
#include "referenz/Pfade.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

struct ProfilZu {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profil = std::unique_ptr<void, ProfilZu>;

Bytes Gespeichert(const Profil& p) {
    cmsUInt32Number n = 0;
    EXPECT_TRUE(cmsSaveProfileToMem(p.get(), nullptr, &n));
    Bytes b(n);
    EXPECT_TRUE(cmsSaveProfileToMem(p.get(), b.data(), &n));
    return b;
}

const cmsCIExyY kD65 = {0.3127, 0.3290, 1.0};

Bytes RgbProfil(const cmsCIExyYTRIPLE& primaer, cmsToneCurve* kurve, double version) {
    cmsToneCurve* kurven[3] = {kurve, kurve, kurve};
    const Profil p(cmsCreateRGBProfile(&kD65, &primaer, kurven));
    cmsFreeToneCurve(kurve);
    cmsSetProfileVersion(p.get(), version);
    return Gespeichert(p);
}

// Adobe RGB (1998): its primaries, D65, gamma 563/256; with a text of
// `text` bytes beside, for a large profile.
Bytes AdobeRgb(std::size_t text = 0) {
    const cmsCIExyYTRIPLE primaer = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    if (text == 0) return RgbProfil(primaer, cmsBuildGamma(nullptr, 563.0 / 256.0), 4.3);
    cmsToneCurve* kurve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* kurven[3] = {kurve, kurve, kurve};
    const Profil p(cmsCreateRGBProfile(&kD65, &primaer, kurven));
    cmsFreeToneCurve(kurve);
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", std::string(text, 't').c_str());
    cmsWriteTag(p.get(), cmsSigCharTargetTag, mlu);
    cmsMLUfree(mlu);
    return Gespeichert(p);
}

// sRGB as the library builds it, and as older profiles describe it:
// version 2, the curve as a table of 1024 entries.
Bytes SrgbEingebaut() { return Gespeichert(Profil(cmsCreate_sRGBProfile())); }

Bytes SrgbAlsTabelle() {
    std::vector<cmsUInt16Number> tabelle(1024);
    for (std::size_t i = 0; i < tabelle.size(); ++i) {
        const double v = static_cast<double>(i) / 1023.0;
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        tabelle[i] = static_cast<cmsUInt16Number>(std::lround(linear * 65535.0));
    }
    return RgbProfil({{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}},
                     cmsBuildTabulatedToneCurve16(nullptr, 1024, tabelle.data()), 2.1);
}

// A grey profile whose levels are linear light.
Bytes LinearesGrau() {
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Profil p(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    return Gespeichert(p);
}

double SrgbKodiert(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return 255.0 * (linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
}

// Adobe RGB to XYZ and XYZ to linear sRGB, both for D65 as published.
std::array<double, 3> AdobeNachSrgb(const Rgb& adobe) {
    static const double nachXyz[3][3] = {{0.5767309, 0.1855540, 0.1881852},
                                         {0.2973769, 0.6273491, 0.0752741},
                                         {0.0270343, 0.0706872, 0.9911085}};
    static const double nachSrgb[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                          {-0.9692660, 1.8760108, 0.0415560},
                                          {0.0556434, -0.2040259, 1.0572252}};
    double linear[3], xyz[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) linear[i] = std::pow(adobe[i] / 255.0, 563.0 / 256.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) xyz[i] += nachXyz[i][j] * linear[j];
    std::array<double, 3> srgb{};
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (int j = 0; j < 3; ++j) s += nachSrgb[i][j] * xyz[j];
        srgb[i] = SrgbKodiert(s);
    }
    return srgb;
}

// A CMYK profile with the colour of each corner of the ink cube: every
// corner with black ink is black; no ink is the white of the page.
cmsInt32Number Ecke(const cmsUInt16Number ein[], cmsUInt16Number aus[], void*) {
    const bool c = ein[0] > 0x7FFF, m = ein[1] > 0x7FFF, y = ein[2] > 0x7FFF, k = ein[3] > 0x7FFF;
    static const cmsCIELab kEcken[8] = {{100, 0, 0},  {92, -5, 80},   {55, 70, -5}, {50, 60, 40},
                                        {65, -30, -40}, {60, -50, 35}, {35, 15, -50}, {20, 0, 0}};
    const cmsCIELab lab = k ? cmsCIELab{0, 0, 0} : kEcken[c * 4 + m * 2 + y];
    cmsFloat2LabEncoded(aus, &lab);
    return TRUE;
}

Bytes CmykProfil() {
    const Profil p(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(p.get(), 4.3);
    cmsSetDeviceClass(p.get(), cmsSigInputClass);
    cmsSetColorSpace(p.get(), cmsSigCmykData);
    cmsSetPCS(p.get(), cmsSigLabData);
    cmsWriteTag(p.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* gitter = cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr);
    cmsStageSampleCLut16bit(gitter, Ecke, nullptr, 0);
    // Curves around the grid, as a version 4 table holds it.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(lut, cmsAT_END, gitter);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(p.get(), cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    return Gespeichert(p);
}

// CIELAB (D50) to XYZ, Bradford to D65, XYZ to sRGB as published.
std::array<double, 3> LabNachSrgb(double L, double a, double b) {
    auto f = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
    const double fy = (L + 16) / 116;
    const double xyz[3] = {0.9642 * f(fy + a / 500), f(fy), 0.8249 * f(fy - b / 200)};
    static const double bradford[3][3] = {{0.9555766, -0.0230393, 0.0631636},
                                          {-0.0282895, 1.0099416, 0.0210077},
                                          {0.0122982, -0.0204830, 1.3299098}};
    static const double nachSrgb[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                          {-0.9692660, 1.8760108, 0.0415560},
                                          {0.0556434, -0.2040259, 1.0572252}};
    double d65[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d65[i] += bradford[i][j] * xyz[j];
    std::array<double, 3> srgb{};
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (int j = 0; j < 3; ++j) s += nachSrgb[i][j] * d65[j];
        srgb[i] = SrgbKodiert(s);
    }
    return srgb;
}

// jpeg with the profile in anzahl chunks after its JFIF segment, the chunks
// numbered as nummern lists them (a number twice, or left out, for broken
// files).
Bytes MitProfil(Bytes jpeg, const Bytes& profil, int anzahl, const std::vector<int>& nummern) {
    std::size_t stelle = 2;
    if (jpeg[3] == 0xE0) stelle = 4 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    const std::size_t je = (profil.size() + anzahl - 1) / anzahl;
    Bytes segmente;
    for (const int nummer : nummern) {
        const std::size_t von = std::min(profil.size(), je * (nummer - 1));
        const std::size_t bis = std::min(profil.size(), von + je);
        const std::string kennung("ICC_PROFILE", 12);
        const std::size_t laenge = 2 + kennung.size() + 2 + (bis - von);
        segmente.insert(segmente.end(), {0xFF, 0xE2, uint8_t(laenge >> 8), uint8_t(laenge)});
        segmente.insert(segmente.end(), kennung.begin(), kennung.end());
        segmente.insert(segmente.end(), {uint8_t(nummer), uint8_t(anzahl)});
        segmente.insert(segmente.end(), profil.begin() + static_cast<std::ptrdiff_t>(von),
                        profil.begin() + static_cast<std::ptrdiff_t>(bis));
    }
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(stelle), segmente.begin(), segmente.end());
    return jpeg;
}

Bytes MitProfil(const Bytes& jpeg, const Bytes& profil) { return MitProfil(jpeg, profil, 1, {1}); }

// A comment of 60 kB after the start marker: the file is above the target
// of every test here, so it is always encoded anew (the comment goes).
Bytes Gepolstert(Bytes jpeg) {
    Bytes kommentar = {0xFF, 0xFE, 0xEA, 0x62};
    kommentar.resize(4 + 60000, 'x');
    jpeg.insert(jpeg.begin() + 2, kommentar.begin(), kommentar.end());
    return jpeg;
}

// Four flat fields of saturated colours that sRGB holds, 2 x 2.
const std::array<Rgb, 4> kFelder = {{{180, 120, 60}, {100, 130, 190}, {200, 60, 140}, {220, 200, 80}}};

Bytes Felder(int seite) {
    Pixeldaten p;
    p.breite = p.hoehe = seite;
    p.daten.resize(std::size_t(seite) * seite * 3);
    for (int y = 0; y < seite; ++y)
        for (int x = 0; x < seite; ++x) {
            const Rgb& f = kFelder[(y < seite / 2 ? 0 : 2) + (x < seite / 2 ? 0 : 1)];
            uint8_t* z = p.Zeile(y) + 3 * x;
            z[0] = f[2];
            z[1] = f[1];
            z[2] = f[0];
        }
    return Kodiert(AusPixeln(std::move(p)), 95);
}

// The colour in the middle of each field.
std::array<Rgb, 4> FeldMitten(const Bytes& jpeg) {
    const Jpegbild bild = Dekodiert(jpeg);
    const Pixeldaten& p = bild.Pixel()->Daten();
    std::array<Rgb, 4> mitten{};
    for (int i = 0; i < 4; ++i) mitten[i] = Farbe(p, (i % 2 * 2 + 1) * p.breite / 4, (i / 2 * 2 + 1) * p.hoehe / 4);
    return mitten;
}

// Every source here is shrunk whole, never copied.
Ausgabe Verkleinert(const TempOrdner& t, const Bytes& quelle, const Vorgaben& v) {
    Ausgabe a = Verarbeite(t, quelle, v);
    EXPECT_FALSE(a.e.kopiert);
    EXPECT_FALSE(a.e.beschaedigt);
    return a;
}

Vorgaben Mit(int32_t pixel, bool achtBit = false, Metadatenwahl wahl = Metadatenwahl::Keine) {
    Vorgaben v;
    v.pixel = pixel;
    v.kB = 60;
    v.achtBit = achtBit;
    v.metadaten = wahl;
    return v;
}

std::size_t IccStuecke(const Bytes& datei) {
    std::size_t n = 0;
    for (const test::Segment& s : test::Segmente(datei))
        if (s.marker == 0xE2) ++n;
    return n;
}

}  // namespace

// An Adobe RGB photo comes out where a colour-managed conversion puts its
// colours, whether it is reduced on the way or decoded whole, in 24 bits
// or through the 8-bit palette, and carries no profile then, even with all
// metadata.
TEST(Farbprofil, WeiterFarbraumKommtInSrgb) {
    TempOrdner t;
    const Bytes quelle = Gepolstert(MitProfil(Felder(256), AdobeRgb()));
    struct Fall {
        int32_t pixel;
        bool achtBit;
        int toleranz;
    } faelle[] = {{64, false, 4}, {256, false, 4}, {64, true, 8}, {256, true, 8}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.pixel) + (f.achtBit ? " 8 Bit" : ""));
        const Ausgabe a = Verkleinert(t, quelle, Mit(f.pixel, f.achtBit, Metadatenwahl::Alle));
        EXPECT_EQ(a.e.breite, f.pixel);
        EXPECT_EQ(IccStuecke(a.bytes), 0u);
        const std::array<Rgb, 4> mitten = FeldMitten(a.bytes);
        for (int i = 0; i < 4; ++i) {
            const std::array<double, 3> erwartet = AdobeNachSrgb(kFelder[i]);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(mitten[i][k], erwartet[k], f.toleranz) << "Feld " << i << " Kanal " << k;
        }
    }
}

// Without a profile and with an sRGB one the output is the same to the
// byte; with all metadata the sRGB profile goes along as before.
TEST(Farbprofil, SrgbUndOhneProfilWieBisher) {
    TempOrdner t;
    const Bytes bild = Gepolstert(Felder(256));
    for (const int32_t pixel : {64, 256}) {
        SCOPED_TRACE(pixel);
        const Bytes ohne = Verkleinert(t, bild, Mit(pixel)).bytes;
        for (const Bytes& srgb : {SrgbEingebaut(), SrgbAlsTabelle()}) {
            EXPECT_EQ(Verkleinert(t, MitProfil(bild, srgb), Mit(pixel)).bytes, ohne);
            EXPECT_EQ(IccStuecke(Verkleinert(t, MitProfil(bild, srgb), Mit(pixel, false, Metadatenwahl::Alle)).bytes), 1u);
        }
    }
}

// A profile in several chunks is joined by their numbers, whatever their
// order in the file. Chunks that do not make one profile, and bytes that
// are no profile, leave the pixels as they are; the file is done, not
// named damaged, and with all metadata the chunks go along as before.
TEST(Farbprofil, StueckeUndUnbrauchbareProfile) {
    TempOrdner t;
    const Bytes bild = Gepolstert(Felder(256));
    const Bytes adobe = AdobeRgb();
    const Bytes ohne = Verkleinert(t, bild, Mit(64)).bytes;
    const Bytes gewandelt = Verkleinert(t, MitProfil(bild, adobe), Mit(64)).bytes;
    ASSERT_NE(gewandelt, ohne);
    Bytes verdorben = adobe;
    std::fill(verdorben.begin() + 40, verdorben.begin() + 200, 0xA5);
    struct Fall {
        const char* name;
        Bytes quelle;
        bool wandelt;
    } faelle[] = {
        {"drei Stücke vertauscht", MitProfil(bild, adobe, 3, {3, 1, 2}), true},
        {"ein Stück fehlt", MitProfil(bild, adobe, 3, {1, 3}), false},
        {"ein Stück doppelt", MitProfil(bild, adobe, 2, {1, 1, 2}), false},
        {"Nummer null", MitProfil(bild, adobe, 2, {0, 1}), false},
        {"abgeschnitten", MitProfil(bild, Bytes(adobe.begin(), adobe.begin() + adobe.size() / 2)), false},
        {"verdorben", MitProfil(bild, verdorben), false},
        {"kein Profil", MitProfil(bild, Bytes(300, 'p')), false},
        {"Grauprofil für Farbe", MitProfil(bild, LinearesGrau()), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Verkleinert(t, f.quelle, Mit(64)).bytes, f.wandelt ? gewandelt : ohne);
        if (!f.wandelt) {
            EXPECT_GT(IccStuecke(Verkleinert(t, f.quelle, Mit(64, false, Metadatenwahl::Alle)).bytes), 0u);
        }
    }
}

// A grey photo with a grey profile: each level is converted to sRGB, after
// the reduction as much as decoded whole; an RGB profile on it is left
// unused.
TEST(Farbprofil, GrauMitGrauprofil) {
    TempOrdner t;
    const Bytes grau = Gepolstert(ErzeugeJpeg({.breite = 256, .hoehe = 192, .komponenten = 1}));
    for (const int32_t pixel : {128, 256}) {
        SCOPED_TRACE(pixel);
        const Bytes ohne = Verkleinert(t, grau, Mit(pixel)).bytes;
        EXPECT_EQ(Verkleinert(t, MitProfil(grau, AdobeRgb()), Mit(pixel)).bytes, ohne);
        const Bytes linear = Verkleinert(t, MitProfil(grau, LinearesGrau()), Mit(pixel)).bytes;
        const Jpegbild vorher = Dekodiert(ohne), nachher = Dekodiert(linear);
        const Pixeldaten &a = vorher.Pixel()->Daten(), &b = nachher.Pixel()->Daten();
        ASSERT_EQ(a.breite, b.breite);
        ASSERT_EQ(a.hoehe, b.hoehe);
        double fehler = 0, abstand = 0;
        for (int y = 0; y < a.hoehe; ++y)
            for (int x = 0; x < a.breite; ++x) {
                const int stufe = Farbe(a, x, y)[1];
                const double erwartet = SrgbKodiert(stufe / 255.0);
                for (int k = 0; k < 3; ++k) {
                    fehler += std::abs(Farbe(b, x, y)[k] - erwartet);
                    abstand += std::abs(stufe - erwartet);
                }
            }
        const double n = 3.0 * a.breite * a.hoehe;
        EXPECT_LT(fehler / n, 2.0);
        EXPECT_GT(abstand / n, 20.0);
    }
}

// A CMYK photo with a CMYK profile is converted through it as it is
// decoded, in place of the plain inversion; an RGB profile on it is left
// unused.
TEST(Farbprofil, CmykMitCmykprofil) {
    TempOrdner t;
    const Bytes cmyk =
        Gepolstert(ErzeugeJpeg({.breite = 256, .hoehe = 256, .komponenten = 4, .muster = Muster::Quadranten}));
    // The quadrants red, green, blue and white are the corners magenta and
    // yellow, cyan and yellow, cyan and magenta, no ink.
    const std::array<std::array<double, 3>, 4> erwartet = {LabNachSrgb(50, 60, 40), LabNachSrgb(60, -50, 35),
                                                           LabNachSrgb(35, 15, -50), LabNachSrgb(100, 0, 0)};
    for (const int32_t pixel : {64, 256}) {
        SCOPED_TRACE(pixel);
        EXPECT_EQ(Verkleinert(t, MitProfil(cmyk, AdobeRgb()), Mit(pixel)).bytes, Verkleinert(t, cmyk, Mit(pixel)).bytes);
        const std::array<Rgb, 4> mitten = FeldMitten(Verkleinert(t, MitProfil(cmyk, CmykProfil()), Mit(pixel)).bytes);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(mitten[i][k], erwartet[i][k], 5) << "Feld " << i << " Kanal " << k;
    }
}

// A large profile counts toward the memory budget: the file's bytes, the
// profile joined from its chunks and the library's copy of it are held at
// once.
TEST(Farbprofil, GrossesProfilImSpeicherbudget) {
    TempOrdner t;
    const Bytes profil = AdobeRgb(5000000);
    ASSERT_GT(profil.size(), 5000000u);
    const Bytes quelle = MitProfil(Felder(256), profil, 80, [] {
        std::vector<int> nummern(80);
        for (int i = 0; i < 80; ++i) nummern[static_cast<std::size_t>(i)] = i + 1;
        return nummern;
    }());
    const Ausgabe a = Verkleinert(t, quelle, Mit(64));
    EXPECT_NEAR(FeldMitten(a.bytes)[1][0], AdobeNachSrgb(kFelder[1])[0], 4);
    EXPECT_GE(Speicherbudget::Prozess().Hoechststand(), quelle.size() + 2 * profil.size());
}
