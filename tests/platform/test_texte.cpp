// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a run's end: sizes in kB, MB or GB, and the one sentence of
// what a run did.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Sprache.h"
#include "platform/Texte.h"

using namespace quendrix;

// Units step by 1000. Below 100 one decimal is kept, with ",0" dropped; from 100 on there is none.
// Halves round up: 60449 gives 60,4 and 60450 gives 60,5. Rounding can change the unit, as 999500
// would be 1000 kB and becomes 1 MB. Negative sizes read as 0, and GB is the last unit, hence 4000
// GB.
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

// The size is given in bytes but the target in kB, so 1000 prints as 1 MB.
TEST(Groesse, UeberZielOhneBytes) {
    EXPECT_EQ(texte::UeberZielZeile("a.jpg", 60400, 60), "a.jpg: 60,4 kB, Zielgröße 60 kB");
    EXPECT_EQ(texte::UeberZielZeile("b.jpg", 1234567, 1000), "b.jpg: 1,2 MB, Zielgröße 1 MB");
}

TEST(Zusammenfassung, TeileEinzahlUndGroessen) {
    // The numbers are filled by position: shrunk, copied, skipped, damaged, over the target size,
    // failed, then bytes before and after. Parts with a count of 0 drop out, and only the first
    // remaining part carries the noun, in the singular or plural of its own count: "1 Foto
    // übersprungen, 1 fehlgeschlagen".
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

// The same texts in English, the catalogue chosen in the process: sizes and
// counts with the English separators, the sentences in English.
class Englisch : public ::testing::Test {
protected:
    void SetUp() override { sprache::WaehleSprache(sprache::Sprache::Englisch, QUENDRIX_KATALOGE); }
    // The German tests in this file choose no language themselves, so English left standing would
    // break their expected texts.
    void TearDown() override { sprache::WaehleSprache(sprache::Sprache::Deutsch, ""); }
};

TEST_F(Englisch, GroessenZahlenUndSaetze) {
    // The calls run while the table is being filled, which is after SetUp has chosen English. A
    // table at namespace scope would be filled before that choice.
    const struct {
        // Holding both sides as std::string brings function results and the constant kFertig to
        // one type and compares characters, not addresses.
        std::string text, erwartet;
    } faelle[] = {
        {texte::Groesse(1600000), "1.6 MB"},
        {texte::Groesse(60449), "60.4 kB"},
        {texte::Groesse(368000000), "368 MB"},
        {texte::Bytes(16376668), "16,376,668 bytes"},
        {texte::UeberZielZeile("a.jpg", 60400, 60), "a.jpg: 60.4 kB, target size 60 kB"},
        {texte::Zusammenfassung({45, 2, 1, 1, 0, 0, 368000000, 9000000}),
         "45 photos shrunk, 2 copied, 1 skipped, 1 damaged – 368 MB became 9 MB"},
        {texte::Zusammenfassung({1, 0, 0, 0, 0, 0, 2500000, 58000}), "1 photo shrunk – 2.5 MB became 58 kB"},
        {texte::Zusammenfassung({0, 0, 1, 0, 0, 1, 0, 0}), "1 photo skipped, 1 failed"},
        {texte::Zusammenfassung({}), "No photo shrunk"},
        {texte::NichtAlleKomprimiert(1, 1), "1 of 1 file could not be compressed."},
        {texte::NichtAlleKomprimiert(2, 5), "2 of 5 files could not be compressed."},
        {texte::Systemfehler(ENOSPC), "No space left on device"},
        {texte::KeineAuswahl("--metadaten", "keine|datum|alle", "gps"),
         "The value of --metadaten must be keine, datum or alle: gps"},
        {texte::Restzeit(65), "1:05 left"},
        {texte::kFertig, "Done!"},
    };
    for (const auto& f : faelle) EXPECT_EQ(f.text, f.erwartet);
    // The accepted answers change with the language, so "j" and "ja" are refused here. The whole
    // word has to match, as "yess" shows, and an empty answer is no consent.
    for (const char* ja : {"y", "Y", "yes", "Yes"}) EXPECT_TRUE(texte::IstJa(ja)) << ja;
    for (const char* nein : {"j", "ja", "n", "", "yess"}) EXPECT_FALSE(texte::IstJa(nein)) << nein;
}

// Runs without the fixture and relies on German being the language in force.
TEST(Zahlen, DeutschGruppiertUndAntwortet) {
    EXPECT_EQ(texte::Bytes(16376668), "16.376.668 Bytes");
    for (const char* ja : {"j", "J", "ja", "Ja"}) EXPECT_TRUE(texte::IstJa(ja)) << ja;
    // Only the first letter may be a capital: "Ja" is accepted above, "JA" is not.
    for (const char* nein : {"y", "yes", "n", "nein", "JA"}) EXPECT_FALSE(texte::IstJa(nein)) << nein;
}
