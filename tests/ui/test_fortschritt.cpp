// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's progress and what it shows of a folder: the counter of
// the run's JPG files with the time left, the status that starts anew for
// each folder, and a shown folder removed from outside.
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "Umwandlung.h"
#include "Aussehen.h"
#include "Eintragsliste.h"
#include "Fenstertexte.h"
#include "Ordnerwahl.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

void Foto(const fs::path& p, uint32_t saat) {
    test::SchreibeBytes(p, test::ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = test::Muster::Rauschen, .saat = saat}));
}

QString Text(const std::string& t) { return QString::fromStdString(t); }

}  // namespace

class TestFortschritt : public test::Fenstertest {
    Q_OBJECT

private slots:
    // Four photos beside a text file, a folder and the "Komprimiert" of an
    // earlier run: the counter goes to 4, as the green label says; from the
    // second file on the bar tells the time left, as the command does.
    void zaehlerUndRestzeit() {
        const fs::path o = tmp_->Pfad() / "fotos";
        fs::create_directories(o / "unter");
        for (uint32_t i = 0; i < 4; ++i) Foto(o / ("f" + std::to_string(i) + ".jpg"), i + 1);
        std::ofstream(o / "notiz.txt") << "keine JPG-Datei";
        Fenster f;
        f.Gehe(o);
        f.Starte();
        QVERIFY(fs::exists(o / "Komprimiert"));
        QCOMPARE(f.Anzahl(), Text(texte::JpgAnzahl(4)));

        f.haupt.staende.clear();
        std::vector<QString> balken;
        f.haupt.nachEreignissen = [&](int) {
            balken.push_back(teil::Fortschrittsbalken(f.haupt)->isTextVisible() ? teil::Fortschrittsbalken(f.haupt)->text() : QString());
        };
        f.Starte();
        const auto& s = f.haupt.staende;
        QCOMPARE(s.size(), std::size_t{4});
        for (std::size_t k = 0; k < s.size(); ++k) QCOMPARE(s[k].status, Text(texte::Arbeitet(static_cast<int64_t>(k) + 1, 4)));
        QCOMPARE(balken.size(), std::size_t{4});
        QVERIFY(balken[0].isEmpty());
        const QRegularExpression restzeit(QStringLiteral("^noch \\d+:\\d\\d$"));
        for (std::size_t k = 1; k < balken.size(); ++k) QVERIFY2(restzeit.match(balken[k]).hasMatch(), qPrintable(balken[k]));
        QVERIFY(!teil::Fortschrittsbalken(f.haupt)->isTextVisible());

        // Once the stop sign is pressed, no time left stays in the bar.
        bool vorher = false, nachher = true;
        f.haupt.staende.clear();
        f.haupt.nachEreignissen = [&](int aufruf) {
            if (aufruf != 3) return;
            vorher = teil::Fortschrittsbalken(f.haupt)->isTextVisible();
            QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
            nachher = teil::Fortschrittsbalken(f.haupt)->isTextVisible();
        };
        f.Starte();
        QVERIFY(vorher);
        QVERIFY(!nachher);
    }

    // "Fertig!" or "Mit Fehler beendet" belongs to the run's folder: another
    // folder starts with the status of a fresh start, and so does coming
    // back.
    void statusJeOrdner_data() {
        QTest::addColumn<bool>("fehler");
        QTest::newRow("fertig") << false;
        QTest::newRow("Fehler") << true;
    }
    void statusJeOrdner() {
        QFETCH(bool, fehler);
        const fs::path o = tmp_->Pfad() / "fotos";
        const fs::path anderer = tmp_->Pfad() / "anderer";
        fs::create_directories(o);
        fs::create_directories(anderer);
        if (fehler)
            test::SchreibeBytes(o / "a.jpg", test::ZwoelfBitJpeg(70000));
        else
            Foto(o / "a.jpg", 1);
        Fenster f;
        f.Gehe(o);
        // The box of the end comes with the stop sign gone.
        bool stoppschild = true;
        umgebung_->antworten.push_back([&](QMessageBox& b) {
            stoppschild = teil::Stoppknopf(f.haupt)->isVisible();
            b.defaultButton()->click();
        });
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QVERIFY(!stoppschild);
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(fehler ? texte::kMitFehlerBeendet : texte::kFertig));
        // A file appearing in the run's folder is no other folder.
        Foto(o / "b.jpg", 2);
        QTRY_VERIFY(f.Zeile("b.jpg") >= 0);
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(fehler ? texte::kMitFehlerBeendet : texte::kFertig));
        for (const fs::path& p : {anderer, o}) {
            f.Gehe(p);
            QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(texte::kStatusAnfang));
            QCOMPARE(teil::Statuszeile(f.haupt)->palette().color(QPalette::Window), kSilber);
            QCOMPARE(teil::Fortschrittsbalken(f.haupt)->value(), 0);
        }
    }

    // The shown folder removed from outside, its parent with it: the view
    // goes to the nearest folder still there, a box names the one gone, the
    // count follows, and a start works on the folder now shown.
    void entfernterOrdner() {
        const fs::path oben = tmp_->Pfad() / "oben";
        const fs::path weg = oben / "mitte" / "unten";
        fs::create_directories(weg);
        Foto(oben / "a.jpg", 1);
        Foto(weg / "b.jpg", 2);
        Foto(weg / "c.jpg", 3);
        Fenster f;
        f.Gehe(weg);
        QCOMPARE(f.Anzahl(), Text(texte::JpgAnzahl(2)));
        QVERIFY(teil::Dateiliste(f.haupt)->Bewacht());
        fs::remove_all(oben / "mitte");
        QTRY_COMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), oben.string());
        QTRY_COMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, Text(texte::OrdnerNichtMehrVorhanden(weg.string())));
        QCOMPARE(f.Anzahl(), Text(texte::JpgAnzahl(1)));
        QCOMPARE(teil::Dateiliste(f.haupt)->Eintragsanzahl(), 1);
        QVERIFY(teil::Dateiliste(f.haupt)->Bewacht());
        umgebung_->boxen.clear();
        f.Starte();
        QVERIFY(fs::exists(oben / "Komprimiert" / "klein_a.jpg"));
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kTitelFertig));
    }
};

QTEST_MAIN(TestFortschritt)
#include "test_fortschritt.moc"
