// The application object: title, error box, message boxes, the quit
// request and the start-up failure box.
#include <QApplication>
#include <QCoreApplication>

#include "Start.h"
#include "UiTest.h"
#include "platform/Fehler.h"

using namespace quendrix;
using namespace quendrix::ui;
using quendrix::test::Knopf;
using quendrix::test::NurAnsehen;
using quendrix::test::Schliessfeld;
using quendrix::test::Taste;

class TestAnwendung : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestAnwendung> t;

private slots:
    void initTestCase() { t = std::make_unique<test::TestAnwendung>(); }
    void init() { t->Neu(); }
    void cleanupTestCase() { t.reset(); }

    void titelAusProgrammname_data() {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("titel");
        QTest::newRow("build") << "/work/main/build/quendrix" << "Quendrix";
        QTest::newRow("ohne Ordner") << "quendrix" << "Quendrix";
        QTest::newRow("gross") << "/usr/bin/QUENDRIX" << "Quendrix";
        QTest::newRow("vor dem ersten Punkt") << "/opt/quendrix.v1.2" << "Quendrix";
        QTest::newRow("Punkt im Ordner") << "/opt/a.b/quendrix" << "Quendrix";
        QTest::newRow("leer") << "" << "";
    }
    void titelAusProgrammname() {
        QFETCH(QString, pfad);
        QFETCH(QString, titel);
        QCOMPARE(TitelAusProgrammname(pfad), titel);
    }

    void fehlerboxMitPunktregel_data() {
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ausrufezeichen") << "Es gab ein Problem!" << "Es gab ein Problem!";
        QTest::newRow("Buchstabe") << "Stream-Lesefehler" << "Stream-Lesefehler.";
        QTest::newRow("Ziffer") << "JPEG-Fehler #42" << "JPEG-Fehler #42.";
        QTest::newRow("Punkt") << "Fertig." << "Fertig.";
        QTest::newRow("Schraegstrich") << "Ordner /tmp/" << "Ordner /tmp/.";
        QTest::newRow("Leerzeichen") << "Ende " << "Ende ";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("Umlaut") << "Zugriff auf Größe" << "Zugriff auf Größe.";
    }
    void fehlerboxMitPunktregel() {
        QFETCH(QString, meldung);
        QFETCH(QString, text);
        bool weiter = false;
        t->anwendung.Behandle([&] {
            throw Exception(meldung.toStdString());
            weiter = true;
        });
        QVERIFY(!weiter);
        QCOMPARE(t->boxen.size(), std::size_t{1});
        QCOMPARE(t->boxen[0].text, text);
        QCOMPARE(t->boxen[0].titel, QStringLiteral("Quendrix"));
        QCOMPARE(t->boxen[0].symbol, QMessageBox::Critical);
        QCOMPARE(t->boxen[0].knoepfe.size(), 1);
        QVERIFY(!t->anwendung.LaeuftHandler());
    }

    void fremdeFehlerWerdenDeutschGezeigt() {
        t->anwendung.Behandle([] { throw std::bad_alloc(); });
        t->anwendung.Behandle([] { throw 42; });
        QCOMPARE(t->boxen.size(), std::size_t{2});
        QCOMPARE(t->boxen[0].text, QStringLiteral("Zu wenig Arbeitsspeicher."));
        QCOMPARE(t->boxen[1].text, QStringLiteral("Unbekannter Fehler."));
    }

    void informationsbox_data() {
        QTest::addColumn<int>("art");  // 0 Enter, 1 Esc, 2 close box, 3 OK
        QTest::newRow("Enter") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("Schliessfeld") << 2;
        QTest::newRow("OK") << 3;
    }
    void informationsbox() {
        QFETCH(int, art);
        const test::Antwort antworten[] = {Taste(Qt::Key_Return), Taste(Qt::Key_Escape), Schliessfeld(), Knopf("OK")};
        t->antworten.push_back(antworten[art]);
        t->anwendung.Information(QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(t->boxen.size(), std::size_t{1});
        const test::GeseheneBox& b = t->boxen[0];
        QCOMPARE(b.titel, QStringLiteral("Quendrix"));
        QCOMPARE(b.text, QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(b.symbol, QMessageBox::NoIcon);
        QCOMPARE(b.knoepfe, QStringList{"OK"});
        QCOMPARE(t->haengend, 0);
    }

    void warnfrage_data() {
        QTest::addColumn<int>("art");  // 0 Enter, 1 Esc, 2 close box, 3 &Nein, 4 &Ja
        QTest::addColumn<int>("antwort");
        QTest::newRow("Enter gibt Ja") << 0 << int(Antwort::Ja);
        QTest::newRow("Esc gibt Nein") << 1 << int(Antwort::Nein);
        QTest::newRow("Schliessfeld gibt Abbrechen") << 2 << int(Antwort::Abbrechen);
        QTest::newRow("Nein") << 3 << int(Antwort::Nein);
        QTest::newRow("Ja") << 4 << int(Antwort::Ja);
    }
    void warnfrage() {
        QFETCH(int, art);
        QFETCH(int, antwort);
        const test::Antwort antworten[] = {Taste(Qt::Key_Return), Taste(Qt::Key_Escape), Schliessfeld(), Knopf("&Nein"),
                                           Knopf("&Ja")};
        t->antworten.push_back(antworten[art]);
        QCOMPARE(int(t->anwendung.Warnfrage(QStringLiteral("Soll das Verzeichnis /x/Komprimiert samt Dateien gelöscht werden?"))),
                 antwort);
        const test::GeseheneBox& b = t->boxen.at(0);
        QCOMPARE(b.titel, QStringLiteral("Warnung"));
        QCOMPARE(b.symbol, QMessageBox::Warning);
        QCOMPARE(b.knoepfe, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(b.standard, QStringLiteral("&Ja"));
    }

    void beendenOhneHandlerEndetSofort() {
        test::TestAnwendung frisch;
        frisch.anwendung.FordereBeendenAn();
        QCOMPARE(frisch.beendet, 0);  // only posted so far
        QCoreApplication::sendPostedEvents(&frisch.anwendung);
        QCOMPARE(frisch.beendet, 1);
        QVERIFY(frisch.anwendung.Terminated());
    }

    // After the quit request was taken, information boxes and warning
    // questions close by themselves with cancel; the error box still waits;
    // the loop ends when the outermost handler returns.
    void nachDemBeendenSchliessenSichDieBoxen() {
        // A fresh application object: the flag is never reset.
        test::TestAnwendung frisch;
        Antwort frage = Antwort::Ja;
        frisch.anwendung.Behandle([&] {
            frisch.anwendung.FordereBeendenAn();
            QCoreApplication::processEvents();
            QVERIFY(frisch.anwendung.Terminated());
            QCOMPARE(frisch.beendet, 0);
            frisch.antworten = {NurAnsehen(), NurAnsehen(), Knopf("OK")};
            frisch.anwendung.Information(QStringLiteral("Die Dateien wurden komprimiert."));
            frage = frisch.anwendung.Warnfrage(QStringLiteral("Soll ...?"));
            throw Exception("Stream-Lesefehler");
        });
        QCOMPARE(int(frage), int(Antwort::Abbrechen));
        QCOMPARE(frisch.boxen.size(), std::size_t{3});
        QCOMPARE(frisch.boxen[2].text, QStringLiteral("Stream-Lesefehler."));
        QCOMPARE(frisch.haengend, 0);  // the error box was answered, not closed by the safety timer
        QCOMPARE(frisch.beendet, 1);
    }

    void anwendungsfehlerBeimErzeugen_data() {
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("zweiteZeile");
        QTest::newRow("ohne Punkt") << "Zugriff verweigert" << "Zugriff verweigert.";
        QTest::newRow("mit Punkt") << "Kein Speicher." << "Kein Speicher.";
        QTest::newRow("Ausrufezeichen") << "Fehler!" << "Fehler!.";
    }
    void anwendungsfehlerBeimErzeugen() {
        QFETCH(QString, meldung);
        QFETCH(QString, zweiteZeile);
        bool erzeugt = false;
        const bool ok = ErzeugeFenster(t->anwendung, QStringLiteral("quendrix"), [&] {
            throw EInOutError(5, meldung.toStdString());
            erzeugt = true;
        });
        QVERIFY(!ok);
        QVERIFY(!erzeugt);
        QCOMPARE(t->boxen.size(), std::size_t{1});
        QCOMPARE(t->boxen[0].titel, QStringLiteral("Anwendungsfehler"));
        QCOMPARE(t->boxen[0].symbol, QMessageBox::Critical);
        const QStringList zeilen = t->boxen[0].text.split(QLatin1Char('\n'));
        QCOMPARE(zeilen.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^Exception EInOutError in Modul quendrix bei [0-9A-F]+\\.$")).match(zeilen[0]).hasMatch(),
                 qPrintable(zeilen[0]));
        QCOMPARE(zeilen[1], zweiteZeile);
    }

    void erzeugenOhneFehler() {
        QVERIFY(ErzeugeFenster(t->anwendung, QStringLiteral("quendrix"), [] {}));
        QVERIFY(t->boxen.empty());
    }
};

QTEST_MAIN(TestAnwendung)
#include "test_anwendung.moc"
