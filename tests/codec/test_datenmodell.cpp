// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures, pixel images and buffers: what they share, what they keep.
#include <filesystem>

#include "Hilfen.h"
#include "platform/Dateisystem.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

// Two bitmaps over one pixel image: the same object behind both.
bool TeilenSich(const Pixelbild& a, const Pixelbild& b) { return &a.Daten() == &b.Daten(); }

// With neither file bytes nor pixels, both sides read as 0 instead of failing.
TEST(Datenmodell, NeuesBildIstLeer) {
    Jpegbild bild;
    EXPECT_FALSE(bild.HatPixel());
    EXPECT_TRUE(bild.Daten().bytes.empty());
    EXPECT_EQ(Pixelbreite(bild), 0);
    EXPECT_EQ(Pixelhoehe(bild), 0);
}

// Copy on write: Uebernimm only shares the pixels, and DatenZumAendern separates them when another
// bitmap still uses them.
TEST(Datenmodell, PixelbildBekommtErstBeimAendernEineEigeneKopie) {
    Pixelbild a(MusterBild(4, 2));
    Pixelbild b;
    b.Uebernimm(a);
    ASSERT_TRUE(TeilenSich(b, a));
    b.DatenZumAendern().daten[0] = 77;
    EXPECT_FALSE(TeilenSich(b, a));
    EXPECT_EQ(b.Daten().daten[0], 77);
    // Compared with a freshly made pattern, since a itself would be changed if the write had gone
    // through to the shared data.
    EXPECT_EQ(a.Daten().daten, MusterBild(4, 2).daten);
    // A bitmap that shares nothing changes in place.
    const Pixeldaten* vorher = &b.Daten();
    // The first write left b as sole owner, so this one must not copy again; the address stays the
    // same.
    b.DatenZumAendern().daten[1] = 1;
    EXPECT_EQ(&b.Daten(), vorher);
}

// Before decoding, the size comes from the file's header, 40 x 30. Once a pixel image is set, its
// 7 x 5 takes precedence.
TEST(Datenmodell, GroesseAusKopfDannAusPixeln) {
    Jpegbild bild = LadeJpegAusSpeicher(ErzeugeJpeg({.breite = 40, .hoehe = 30}));
    EXPECT_FALSE(bild.HatPixel());
    EXPECT_EQ(Pixelbreite(bild), 40);
    EXPECT_EQ(Pixelhoehe(bild), 30);
    UebernimmPixelbild(bild, Pixelbild(MusterBild(7, 5)));
    EXPECT_EQ(Pixelbreite(bild), 7);
    EXPECT_EQ(Pixelhoehe(bild), 5);
}

// AlsPixelbild decodes on demand and leaves the result in the picture, so both refer to one pixel
// image.
TEST(Datenmodell, AlsPixelbildDekodiertUndTeilt) {
    Jpegbild bild = LadeJpegAusSpeicher(ErzeugeJpeg({}));
    Pixelbild b = AlsPixelbild(bild);
    // Has to hold before Pixel() is dereferenced below.
    ASSERT_TRUE(bild.HatPixel());
    EXPECT_TRUE(TeilenSich(b, *bild.Pixel()));
    EXPECT_EQ(b.Format(), Pixelformat::Echtfarbe);
    // A second decode keeps the pixel image it has.
    DekodierePixel(bild);
    EXPECT_TRUE(TeilenSich(b, *bild.Pixel()));
}

// The file bytes and header values describe the old picture, so taking over other pixels clears
// them.
TEST(Datenmodell, UebernimmPixelbildVerwirftDenDatensatz) {
    Jpegbild bild = Dekodiert(ErzeugeJpeg({.komponenten = 1}));
    // These two make sure there is something to clear; otherwise the checks after the takeover
    // would prove nothing.
    ASSERT_TRUE(bild.Daten().grau);
    ASSERT_FALSE(bild.Daten().bytes.empty());

    Pixelbild b(MusterBild(6, 3));
    UebernimmPixelbild(bild, b);
    EXPECT_TRUE(bild.Daten().bytes.empty());
    // The header width is 0 now, while Pixelbreite below still gives 6 from the pixel image.
    EXPECT_EQ(bild.Daten().breite, 0);
    EXPECT_FALSE(bild.Daten().grau);
    EXPECT_TRUE(TeilenSich(*bild.Pixel(), b));
    EXPECT_EQ(Pixelbreite(bild), 6);
}

TEST(Datenmodell, KodierenAendertDieVorlageNicht) {
    Jpegbild bild = Dekodiert(ErzeugeJpeg({.muster = Muster::Rauschen}));
    // Copies, not references, so that a change made by encoding would show.
    const std::vector<uint8_t> bytesVorher = bild.Daten().bytes;
    const std::vector<uint8_t> pixelVorher = bild.Pixel()->Daten().daten;

    // Encoding twice also shows that the first run leaves nothing behind that alters the second.
    const auto a = Kodiert(bild, 75);
    const auto b = Kodiert(bild, 75);
    EXPECT_EQ(a, b);
    EXPECT_EQ(bild.Daten().bytes, bytesVorher);
    EXPECT_EQ(bild.Pixel()->Daten().daten, pixelVorher);
    EXPECT_EQ(Pixelbreite(bild), 64);
    EXPECT_EQ(Pixelhoehe(bild), 48);
}

TEST(Datenmodell, LeeresPixelbildKodiertZuNullBytes) {
    std::vector<Jpegbild> bilder;
    bilder.emplace_back();  // no pixel image at all
    // Each has just one side of zero, so either side alone must count as empty.
    Pixeldaten nullBreit, nullHoch;
    nullBreit.hoehe = 5;
    nullHoch.breite = 5;
    bilder.push_back(AusPixeln(nullBreit));
    bilder.push_back(AusPixeln(nullHoch));
    for (Jpegbild& bild : bilder) {
        Speicherstrom puffer;
        // With three bytes already in the buffer, a size of 3 shows that the encoder neither
        // appended nor cleared anything.
        puffer.Write("abc", 3);
        EXPECT_NO_THROW(EncodeJpeg(bild, 50, puffer));
        EXPECT_EQ(BufferSize(puffer), 3);
    }
}

TEST(Datenmodell, SaveBufferToFileSchreibtUndErsetzt) {
    TempOrdner ordner;
    const std::string pfad = (ordner / "aus.jpg").string();
    // Old content that must vanish completely; any remainder would break the comparison with the
    // encoded bytes.
    SchreibeBytes(pfad, std::vector<uint8_t>(1000, 0xAA));

    Jpegbild bild = AusPixeln(MusterBild(8, 8));
    Speicherstrom puffer;
    EncodeJpeg(bild, 60, puffer);
    SaveBufferToFile(puffer, pfad);
    EXPECT_EQ(LeseBytes(pfad), Kodiert(bild, 60));

    // An empty buffer still replaces the file, leaving it with length zero rather than with the
    // previous picture.
    ClearBuffer(puffer);
    SaveBufferToFile(puffer, pfad);
    EXPECT_TRUE(std::filesystem::exists(pfad));
    EXPECT_TRUE(LeseBytes(pfad).empty());
}

TEST(Datenmodell, LoadJpegLiestDieGanzeDatei) {
    TempOrdner ordner;
    const auto bytes = ErzeugeJpeg({.breite = 33, .hoehe = 9, .komponenten = 1});
    SchreibeBytes(ordner / "grau.jpg", bytes);
    Jpegbild bild = LoadJpeg((ordner / "grau.jpg").string());
    EXPECT_EQ(bild.Daten().bytes, bytes);
    EXPECT_EQ(Pixelbreite(bild), 33);
    EXPECT_EQ(Pixelhoehe(bild), 9);
    EXPECT_TRUE(bild.Daten().grau);
    // Size and the grey flag are known from the header alone; loading does not decode.
    EXPECT_FALSE(bild.HatPixel());

    // An empty file loads without an error and has no size; the error comes only when it is
    // decoded, as the case "Leer" in the Fehlercodes tests expects.
    SchreibeBytes(ordner / "leer.jpg", {});
    Jpegbild leer = LoadJpeg((ordner / "leer.jpg").string());
    EXPECT_EQ(Pixelbreite(leer), 0);
    EXPECT_EQ(Pixelhoehe(leer), 0);
}

}  // namespace
}  // namespace quendrix::test
