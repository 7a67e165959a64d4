// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window makes of a run's end and of its files treated ahead:
// the boxes naming files after the completion box, and a field changed
// while later files had been treated ahead already.
#include <QTest>
#include <chrono>
#include <thread>

#include "Umwandlung.h"
#include "Ganzzahlfeld.h"
#include "Fenstertexte.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "engine/Namen.h"
#include "engine/Verkleinern.h"
#include "referenz/Pfade.h"
#include "platform/Dateisystem.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

std::vector<uint8_t> Foto(uint32_t saat) {
    return test::ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = test::Muster::Rauschen, .saat = saat});
}

std::size_t Vorlaeufige(const fs::path& ziel) {
    std::size_t n = 0;
    if (fs::exists(ziel))
        for (const auto& e : fs::directory_iterator(ziel)) n += e.path().filename().string().rfind(".quendrix-", 0) == 0;
    return n;
}

}  // namespace

class TestLaufende : public test::Fenstertest {
    Q_OBJECT

private slots:
    // One box at the end: the sentence of what the run did, then each list
    // in list order (skipped as no JPEG, damaged, above the target); its
    // caption and icon say there is more to read than "done".
    void eineBoxAmEnde() {
        const fs::path o = tmp_->Pfad() / "fotos";
        fs::create_directories(o);
        test::SchreibeBytes(o / "a.jpg", Foto(1));
        test::SchreibeBytes(o / "b.jpg", {'k', 'e', 'i', 'n'});
        const std::vector<uint8_t> ganz = Foto(2);
        test::SchreibeBytes(o / "c.jpg", std::vector<uint8_t>(ganz.begin(), ganz.begin() + ganz.size() / 2));
        Fenster f;
        f.Gehe(o);
        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("1"));
        f.Starte();

        const auto groesse = [&](const char* n) { return static_cast<int64_t>(fs::file_size(o / "Komprimiert" / n)); };
        const std::string ueber = std::string(texte::kUeberZielKopf) + "\n" +
                                  texte::UeberZielZeile("a.jpg", groesse("klein_a.jpg"), 1) + "\n" +
                                  texte::UeberZielZeile("c.jpg", groesse("klein_c.jpg"), 1);
        const std::string uebersprungen = std::string(texte::kUebersprungenKopf) + "\n" + texte::UebersprungenZeile("b.jpg");
        const std::string beschaedigt = std::string(texte::kBeschaedigtKopf) + "\n" + texte::BeschaedigtZeile("c.jpg");
        texte::Laufzahlen zahlen;
        zahlen.verkleinert = 2;
        zahlen.uebersprungen = 1;
        zahlen.beschaedigt = 1;
        zahlen.ueberZiel = 2;
        zahlen.quellBytes = static_cast<int64_t>(fs::file_size(o / "a.jpg") + fs::file_size(o / "c.jpg"));
        zahlen.ausgabeBytes = groesse("klein_a.jpg") + groesse("klein_c.jpg");
        const std::string text =
            texte::Zusammenfassung(zahlen) + "\n\n" + uebersprungen + "\n\n" + beschaedigt + "\n\n" + ueber;
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, QString::fromStdString(text));
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kTitelHinweise));
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Warning);
        QVERIFY(umgebung_->boxen[0].knoepfe.contains(AlsText(texte::kOrdnerOeffnenKnopf)));
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), QString::fromStdString(texte::kFertig));
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
    }

    // A folder another run is working on: a box names it, nothing is
    // written, and the window is ready for the next start, which works once
    // the other run is over. A folder without JPG files says so and gets no
    // "Komprimiert".
    void belegterOrdnerUndOrdnerOhneJpg() {
        const fs::path o = tmp_->Pfad() / "fotos";
        fs::create_directories(o);
        test::SchreibeBytes(o / "a.jpg", Foto(1));
        Fenster f;
        f.Gehe(o);
        {
            Ausgabeordner andererLauf = Ausgabeordner::ErstelleIn(Quellordner(o.string()), kZielUnterordner);
            QVERIFY(andererLauf.Belege());
            f.Starte();
            QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
            QCOMPARE(umgebung_->boxen[0].text, QString::fromStdString(texte::OrdnerBelegt(o.string())));
            QVERIFY(!fs::exists(o / "Komprimiert" / "klein_a.jpg"));
            QVERIFY(teil::Startknopf(f.haupt)->isEnabled());
            QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
        }
        umgebung_->boxen.clear();
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kTitelFertig));
        QVERIFY(fs::exists(o / "Komprimiert" / "klein_a.jpg"));

        const fs::path leer = tmp_->Pfad() / "leer";
        fs::create_directories(leer);
        test::SchreibeBytes(leer / "notiz.txt", {'x'});
        f.Gehe(leer);
        umgebung_->boxen.clear();
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, QString::fromStdString(texte::KeineJpgImOrdner(leer.string())));
        QVERIFY(!fs::exists(leer / "Komprimiert"));
    }

    // A value reaching the pixel size field between two files, after the
    // window's run had treated every file ahead: the run keeps the value it
    // started with, every file has the bytes the one-file treatment gives
    // with it, and nothing treated ahead is left.
    void feldAenderungNachDerVorausarbeit() {
        const fs::path o = tmp_->Pfad() / "fotos";
        fs::create_directories(o);
        const char* namen[] = {"a.jpg", "b.jpg", "c.jpg"};
        for (uint32_t i = 0; i < 3; ++i) test::SchreibeBytes(o / namen[i], Foto(i + 1));
        Fenster f;
        f.Gehe(o);
        const bool mehrereKerne = std::thread::hardware_concurrency() > 1;
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf == 1 && mehrereKerne) {
                QVERIFY(test::WarteAufFertigeVorlaeufige(o / "Komprimiert", 3));
                QCOMPARE(Vorlaeufige(o / "Komprimiert"), std::size_t{3});
            }
            if (aufruf == 2) teil::Pixelfeld(f.haupt)->setText(QStringLiteral("300"));
        };
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(Vorlaeufige(o / "Komprimiert"), std::size_t{0});

        const fs::path vergleich = tmp_->Pfad() / "vergleich";
        fs::create_directories(vergleich);
        for (int i = 0; i < 3; ++i) {
            Vorgaben v;
            v.pixel = 600;
            const std::string ausgabe = (vergleich / (std::string("klein_") + namen[i])).string();
            VerarbeitePfade((o / namen[i]).string(), ausgabe, v);
            QVERIFY2(test::LeseBytes(o / "Komprimiert" / (std::string("klein_") + namen[i])) ==
                         test::LeseBytes(ausgabe),
                     namen[i]);
        }
    }
};

QTEST_MAIN(TestLaufende)
#include "test_laufende.moc"
