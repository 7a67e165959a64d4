// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "FakeGastgeber.h"
#include "engine/JpgName.h"
#include "platform/Texte.h"

using namespace quendrix;

TEST(IstJPGName, Regel) {
    struct Fall {
        const char* pfad;
        bool jpg;
    } faelle[] = {
        {"/a/Bild.JPG", true},        {"/a/x.Jpg", true},           {"/a/foto.jpg.bak", true},
        {"/a/a.jpgx", true},          {"/a/bild.jpg.txt", true},    {"/a/Urlaub.jpg", true},
        {"Bild.jpg", true},
        {"/ordner.jpg/bild.png", false},  // only the last part counts
        {"/a/", false},               {"", false},
        {"/a/ÄRGER.JPG", true},       // umlauts stay, A to Z are lowered
        {"/a/bild.JPG\xC3\x84", true}, {"/a/.JPG", true},            {"/a/bildJPG", false},
        // .jpeg and .jpe count only at the end of the name, in any case.
        {"/a/Foto.jpeg", true},       {"/a/Foto.jpe", true},        {"/a/Übernachtung.JPEG", true},
        {"/a/x.JpE", true},           {"Bild.jpeg", true},          {"/a/.jpeg", true},
        {"/a/IMG_1.jpeg.xmp", false}, {"/a/IMG_1.jpe.xmp", false},  {"/a/foto.jpegx", false},
        {"/a/foto.jpeg ", false},     {"/a/bildjpeg", false},       {"/a/bild.jp", false},
        {"/a/foto.jpeg.jpeg", true},  {"/ordner.jpeg/bild.png", false},
        {"/a/foto.JP\xC3\x89", false},  // É is no E
    };
    for (const auto& f : faelle) EXPECT_EQ(IstJPGName(f.pfad), f.jpg) << f.pfad;
}

TEST(JpgAnzahl, ZaehltNachDerRegelUndFormtDenText) {
    std::vector<std::string> eintraege = {"/f/Urlaub.jpg", "/f/a.JPG", "/f/b.Jpg", "/f/c.jpeg",
                                          "/f/d.txt",      "/f/e.jpgx", "/f/f.JPE", "/f/c.jpeg.xmp"};
    EXPECT_EQ(ZaehleJPGDateien(eintraege), 6);
    EXPECT_EQ(texte::JpgAnzahl(3), "Anzahl der JPG-Dateien = 3");
    // A fixed part of 25 characters, then the digits without grouping.
    EXPECT_EQ(texte::JpgAnzahl(1234567), "Anzahl der JPG-Dateien = 1234567");
    EXPECT_EQ(texte::JpgAnzahl(7).size(), 26u);
    eintraege.clear();
    EXPECT_EQ(texte::JpgAnzahl(ZaehleJPGDateien(eintraege)), "Anzahl der JPG-Dateien = 0");
}
