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
        {"/a/a.jpgx", true},          {"/a/bild.jpg.txt", true},    {"/a/Foto.jpeg", false},
        {"/a/Foto.jpe", false},       {"/a/Urlaub.jpg", true},      {"Bild.jpg", true},
        {"/ordner.jpg/bild.png", false},  // only the last part counts
        {"/a/", false},               {"", false},
        {"/a/ÄRGER.JPG", true},       // umlauts stay, A to Z are lowered
        {"/a/bild.JPG\xC3\x84", true}, {"/a/.JPG", true},            {"/a/bildJPG", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(IstJPGName(f.pfad), f.jpg) << f.pfad;
}

TEST(JpgAnzahl, ZaehltNachDerRegelUndFormtDenText) {
    std::vector<std::string> eintraege = {"/f/Urlaub.jpg", "/f/a.JPG", "/f/b.Jpg", "/f/c.jpeg", "/f/d.txt", "/f/e.jpgx"};
    EXPECT_EQ(ZaehleJPGDateien(eintraege), 4);
    EXPECT_EQ(texte::JpgAnzahl(3), "Anzahl der JPG-Dateien = 3");
    // A fixed part of 25 characters, then the digits without grouping.
    EXPECT_EQ(texte::JpgAnzahl(1234567), "Anzahl der JPG-Dateien = 1234567");
    EXPECT_EQ(texte::JpgAnzahl(7).size(), 26u);
    eintraege.clear();
    EXPECT_EQ(texte::JpgAnzahl(ZaehleJPGDateien(eintraege)), "Anzahl der JPG-Dateien = 0");
}
