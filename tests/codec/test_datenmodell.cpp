// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures, bitmaps and buffers: what they share, what they keep.
#include <filesystem>

#include "Hilfen.h"
#include "platform/Dateisystem.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

// Two bitmaps over one pixel image: the same object behind both.
bool TeilenSich(const TBitmap& a, const TBitmap& b) { return &a.Pixel() == &b.Pixel(); }

TEST(Datenmodell, NeuesBildIstLeer) {
    TJPEGImage bild;
    EXPECT_FALSE(bild.HatBitmap());
    EXPECT_TRUE(bild.Daten().bytes.empty());
    EXPECT_EQ(PixelWidth(bild), 0);
    EXPECT_EQ(PixelHeight(bild), 0);
}

TEST(Datenmodell, BitmapBekommtErstBeimAendernEineEigeneKopie) {
    TBitmap a(MusterBild(4, 2));
    TBitmap b;
    b.Assign(a);
    ASSERT_TRUE(TeilenSich(b, a));
    b.PixelZumAendern().daten[0] = 77;
    EXPECT_FALSE(TeilenSich(b, a));
    EXPECT_EQ(b.Pixel().daten[0], 77);
    EXPECT_EQ(a.Pixel().daten, MusterBild(4, 2).daten);
    // A bitmap that shares nothing changes in place.
    const Pixelbild* vorher = &b.Pixel();
    b.PixelZumAendern().daten[1] = 1;
    EXPECT_EQ(&b.Pixel(), vorher);
}

TEST(Datenmodell, GroesseAusKopfDannAusPixeln) {
    TJPEGImage bild = LadeJpegAusSpeicher(ErzeugeJpeg({.breite = 40, .hoehe = 30}));
    EXPECT_FALSE(bild.HatBitmap());
    EXPECT_EQ(PixelWidth(bild), 40);
    EXPECT_EQ(PixelHeight(bild), 30);
    FromBitmap(bild, TBitmap(MusterBild(7, 5)));
    EXPECT_EQ(PixelWidth(bild), 7);
    EXPECT_EQ(PixelHeight(bild), 5);
}

TEST(Datenmodell, ToBitmapDekodiertUndTeilt) {
    TJPEGImage bild = LadeJpegAusSpeicher(ErzeugeJpeg({}));
    TBitmap b = ToBitmap(bild);
    ASSERT_TRUE(bild.HatBitmap());
    EXPECT_TRUE(TeilenSich(b, *bild.Bitmap()));
    EXPECT_EQ(b.Format(), Pixelformat::pf24bit);
    // A second decode keeps the pixel image it has.
    DecodePixels(bild);
    EXPECT_TRUE(TeilenSich(b, *bild.Bitmap()));
}

TEST(Datenmodell, FromBitmapVerwirftDenDatensatz) {
    TJPEGImage bild = Dekodiert(ErzeugeJpeg({.komponenten = 1}));
    ASSERT_TRUE(bild.Daten().grau);
    ASSERT_FALSE(bild.Daten().bytes.empty());

    TBitmap b(MusterBild(6, 3));
    FromBitmap(bild, b);
    EXPECT_TRUE(bild.Daten().bytes.empty());
    EXPECT_EQ(bild.Daten().breite, 0);
    EXPECT_FALSE(bild.Daten().grau);
    EXPECT_TRUE(TeilenSich(*bild.Bitmap(), b));
    EXPECT_EQ(PixelWidth(bild), 6);
}

TEST(Datenmodell, KodierenAendertDieVorlageNicht) {
    TJPEGImage bild = Dekodiert(ErzeugeJpeg({.muster = Muster::Rauschen}));
    const std::vector<uint8_t> bytesVorher = bild.Daten().bytes;
    const std::vector<uint8_t> pixelVorher = bild.Bitmap()->Pixel().daten;

    const auto a = Kodiert(bild, 75);
    const auto b = Kodiert(bild, 75);
    EXPECT_EQ(a, b);
    EXPECT_EQ(bild.Daten().bytes, bytesVorher);
    EXPECT_EQ(bild.Bitmap()->Pixel().daten, pixelVorher);
    EXPECT_EQ(PixelWidth(bild), 64);
    EXPECT_EQ(PixelHeight(bild), 48);
}

TEST(Datenmodell, LeeresPixelbildKodiertZuNullBytes) {
    std::vector<TJPEGImage> bilder;
    bilder.emplace_back();  // no pixel image at all
    Pixelbild nullBreit, nullHoch;
    nullBreit.hoehe = 5;
    nullHoch.breite = 5;
    bilder.push_back(AusPixeln(nullBreit));
    bilder.push_back(AusPixeln(nullHoch));
    for (TJPEGImage& bild : bilder) {
        TMemoryStream puffer;
        puffer.Write("abc", 3);
        EXPECT_NO_THROW(EncodeJpeg(bild, 50, puffer));
        EXPECT_EQ(BufferSize(puffer), 3);
    }
}

TEST(Datenmodell, SaveBufferToFileSchreibtUndErsetzt) {
    TempOrdner ordner;
    const std::string pfad = (ordner / "aus.jpg").string();
    SchreibeBytes(pfad, std::vector<uint8_t>(1000, 0xAA));

    TJPEGImage bild = AusPixeln(MusterBild(8, 8));
    TMemoryStream puffer;
    EncodeJpeg(bild, 60, puffer);
    SaveBufferToFile(puffer, pfad);
    EXPECT_EQ(LeseBytes(pfad), Kodiert(bild, 60));

    ClearBuffer(puffer);
    SaveBufferToFile(puffer, pfad);
    EXPECT_TRUE(std::filesystem::exists(pfad));
    EXPECT_TRUE(LeseBytes(pfad).empty());
}

TEST(Datenmodell, LoadJpegLiestDieGanzeDatei) {
    TempOrdner ordner;
    const auto bytes = ErzeugeJpeg({.breite = 33, .hoehe = 9, .komponenten = 1});
    SchreibeBytes(ordner / "grau.jpg", bytes);
    TJPEGImage bild = LoadJpeg((ordner / "grau.jpg").string());
    EXPECT_EQ(bild.Daten().bytes, bytes);
    EXPECT_EQ(PixelWidth(bild), 33);
    EXPECT_EQ(PixelHeight(bild), 9);
    EXPECT_TRUE(bild.Daten().grau);
    EXPECT_FALSE(bild.HatBitmap());

    SchreibeBytes(ordner / "leer.jpg", {});
    TJPEGImage leer = LoadJpeg((ordner / "leer.jpg").string());
    EXPECT_EQ(PixelWidth(leer), 0);
    EXPECT_EQ(PixelHeight(leer), 0);
}

}  // namespace
}  // namespace quendrix::test
