// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a run's end: sizes in kB, MB or GB, and the one sentence of
// what a run did.
#include <gtest/gtest.h>

#include "platform/Texte.h"

using namespace quendrix;

TEST(Groesse, EinheitenUndRundung) {
    struct Fall {
        int64_t bytes;
        const char* text;
    } faelle[] = {
        {-5, "0 kB"},          {0, "0 kB"},           {49, "0 kB"},          {50, "0,1 kB"},
        {999, "1 kB"},         {60000, "60 kB"},      {60400, "60,4 kB"},    {60449, "60,4 kB"},
        {60450, "60,5 kB"},    {99949, "99,9 kB"},    {99950, "100 kB"},     {412499, "412 kB"},
        {999499, "999 kB"},    {999500, "1 MB"},      {1682518, "1,7 MB"},   {9200000, "9,2 MB"},
        {99950000, "100 MB"},  {368000000, "368 MB"}, {999500000, "1 GB"},   {12400000000, "12,4 GB"},
        {123456789012, "123 GB"}, {4000000000000, "4000 GB"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(texte::Groesse(f.bytes), f.text) << f.bytes;
}

TEST(Groesse, UeberZielOhneBytes) {
    EXPECT_EQ(texte::UeberZielZeile("a.jpg", 60400, 60), "a.jpg: 60,4 kB, Zielgröße 60 kB");
    EXPECT_EQ(texte::UeberZielZeile("b.jpg", 1234567, 1000), "b.jpg: 1,2 MB, Zielgröße 1 MB");
}

TEST(Zusammenfassung, TeileEinzahlUndGroessen) {
    struct Fall {
        texte::Laufzahlen zahlen;
        const char* satz;
    } faelle[] = {
        {{45, 2, 1, 1, 0, 0, 368000000, 9000000},
         "45 Fotos verkleinert, 2 kopiert, 1 übersprungen, 1 beschädigt – aus 368 MB wurden 9 MB"},
        {{1, 0, 0, 0, 0, 0, 2500000, 58000}, "1 Foto verkleinert – aus 2,5 MB wurden 58 kB"},
        {{0, 1, 0, 0, 0, 0, 41000, 41000}, "1 Foto kopiert – aus 41 kB wurden 41 kB"},
        {{0, 0, 2, 0, 0, 0, 0, 0}, "2 Fotos übersprungen"},
        {{0, 0, 1, 0, 0, 1, 0, 0}, "1 Foto übersprungen, 1 fehlgeschlagen"},
        {{3, 0, 0, 1, 2, 0, 9000000, 200000},
         "3 Fotos verkleinert, 1 beschädigt, 2 über der Zielgröße – aus 9 MB wurden 200 kB"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "Kein Foto verkleinert"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(texte::Zusammenfassung(f.zahlen), f.satz);
}
