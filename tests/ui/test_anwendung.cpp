// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: title, error box, message boxes and how they fit
// the screen, the quit request and the start-up failure box.
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "Start.h"
#include "UiTest.h"
#include "Umwandlung.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
using quendrix::test::Knopf;
using quendrix::test::NurAnsehen;
using quendrix::test::Schliessfeld;
using quendrix::test::Taste;

// Drives the program's application object through its message boxes, its error boundary, its quit
// request and window creation, and checks what a user would see. Each test queues answers in the
// shared fixture umgebung_ and calls the application; the fixture's hook records the box and
// answers it, and the test then compares the records. Since init clears the records before each
// data row, box counts hold per row. Tests that request quitting build a fixture of their own, and
// one test takes the shared fixture down for a while and puts it back.
class TestAnwendung : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestAnwendung> umgebung_;

private slots:
    void initTestCase() { umgebung_ = std::make_unique<test::TestAnwendung>(); }
    // Clears records, counters and leftover answers, so an answer a failed row never used cannot
    // reach the next row's box. The application object itself stays the same one.
    void init() { umgebung_->Neu(); }
    // Runs while QTEST_MAIN's QApplication still exists; the fixture's destructor also puts HOME
    // and the XDG variables back.
    void cleanupTestCase() { umgebung_.reset(); }

    void fehlerboxMitPunktregel_data() {
        // The last character decides about the added full stop: a letter, a digit or a slash gets
        // one, while "!", "." and a blank do not, and an empty message stays empty. The "Umlaut"
        // row ends in a plain "e"; its ö and ß check that non-ASCII text survives the way through
        // std::string.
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
        // The handler runs up to its error, the box shows it, and the
        // boundary is left clean for the next handler.
        int schritte = 0;
        // A QVERIFY that fails inside this lambda leaves just the lambda, before the throw.
        // Behandle then sees no error, and the box count below fails as well.
        umgebung_->anwendung.Behandle([&] {
            ++schritte;
            QVERIFY(umgebung_->anwendung.LaeuftHandler());
            QVERIFY(umgebung_->boxen.empty());  // nothing is shown before the error leaves the handler
            throw Fehler(meldung.toStdString());
        });
        QCOMPARE(schritte, 1);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, text);
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kProgrammname));
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Critical);
        QCOMPARE(umgebung_->boxen[0].knoepfe.size(), 1);
        QVERIFY(!umgebung_->anwendung.LaeuftHandler());
        // A second handler without an error has to run and add no box: schritte goes from 1 to 2
        // while the count of boxes stays at 1.
        umgebung_->anwendung.Behandle([&] { ++schritte; });
        QCOMPARE(schritte, 2);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
    }

    void fremdeFehlerWerdenDeutschGezeigt() {
        umgebung_->anwendung.Behandle([] { throw std::bad_alloc(); });
        // An int has no what() and no common base with the error classes, so the boundary must
        // also catch types it knows nothing about. With no answers queued, the fixture presses
        // each box's default button.
        umgebung_->anwendung.Behandle([] { throw 42; });
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
        QCOMPARE(umgebung_->boxen[0].text, QStringLiteral("Zu wenig Arbeitsspeicher."));
        QCOMPARE(umgebung_->boxen[1].text, QStringLiteral("Unbekannter Fehler."));
    }

    // A control used without an application object has no box: the error
    // goes to stderr instead of being dropped.
    void ohneAnwendungGehtDerFehlerNachStderr() {
        // The shared fixture owns the application object, so it has to go before Instanz() can be
        // null.
        umgebung_.reset();
        QVERIFY(!Anwendung::Instanz());
        test::TempOrdner tmp;
        const std::string datei = (tmp / "stderr.txt").string();
        // Flushed before the descriptor is swapped, so text still buffered goes to the real stderr
        // and not into the file compared below.
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr; without it descriptor 2 could not be
        // restored after the redirection.
        const int alt = ::dup(2);
        const int neu = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(neu, 2);
        ::close(neu);
        int schritte = 0;
        // The free function, not the member used elsewhere in this class: it has to work without
        // an application object.
        ui::Behandle([&] {
            ++schritte;
            throw Lesefehler(texte::kLesefehler);
        });
        std::fflush(stderr);
        ::dup2(alt, 2);
        ::close(alt);
        // stderr and the fixture are both restored before the first comparison, because a failing
        // QCOMPARE returns at once and the following tests need umgebung_.
        umgebung_ = std::make_unique<test::TestAnwendung>();
        QCOMPARE(schritte, 1);
        const std::vector<uint8_t> bytes = test::LeseBytes(datei);
        // The file is compared as a whole: one message with its full stop and a newline, and
        // nothing else written besides.
        QCOMPARE(std::string(bytes.begin(), bytes.end()), MitPunkt(texte::kLesefehler) + "\n");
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
        // Indexed by art, so the order must match the numbers in the data function. The answer is
        // queued before the call because the fixture takes it while the box is being shown.
        const test::Antwort antworten[] = {Taste(Qt::Key_Return), Taste(Qt::Key_Escape), Schliessfeld(), Knopf("OK")};
        umgebung_->antworten.push_back(antworten[art]);
        umgebung_->anwendung.Information(QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        const test::GeseheneBox& b = umgebung_->boxen[0];
        QCOMPARE(b.titel, AlsText(texte::kProgrammname));
        QCOMPARE(b.text, QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(b.symbol, QMessageBox::NoIcon);
        QCOMPARE(b.knoepfe, QStringList{"OK"});
        QCOMPARE(umgebung_->haengend, 0);
    }

    // Every box fits the screen's available area (offscreen: 800 x 600;
    // ctest runs it on larger screens too) with its buttons, whatever its text: a long list scrolls, a long word
    // (a path without blanks) breaks; the field holds the whole text. The
    // default button is pressed with the mouse, where the box shows it.
    void boxPasstAufDenSchirm_data() {
        QTest::addColumn<int>("art");  // 0 information box, 1 error box, 2 warning question
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rollt");
        std::string liste = texte::kUeberZielKopf;
        // Adds 80 lines, from IMG_1001.jpg with 41001 to IMG_1080.jpg with 41080, more than a box
        // on an 800 x 600 screen can show without scrolling.
        for (int i = 1; i <= 80; ++i)
            liste += "\n" + texte::UeberZielZeile("IMG_" + std::to_string(1000 + i) + ".jpg", 41000 + i, 1);
        // The run of 250 x offers no place to wrap, so the text fits only if the field breaks
        // inside a word.
        const std::string langerName = "/home/benutzer/Bilder/" + std::string(250, 'x') + ".jpg";
        QTest::newRow("80 Dateien über dem Ziel") << 0 << QString::fromStdString(liste) << true;
        QTest::newRow("kurze Mitteilung") << 0 << AlsText(texte::kKomprimiert) << false;
        // MitPunkt is applied here already because the test expects the box to show exactly the
        // string it passes in.
        QTest::newRow("langer Dateiname im Fehler")
            << 1 << QString::fromStdString(MitPunkt(texte::KannNichtErstellen(langerName, texte::kDateiNichtGefunden)))
            << false;
        QTest::newRow("lange Frage") << 2 << QString::fromStdString(texte::LoeschFrage(langerName + "/Komprimiert")) << false;
    }
    void boxPasstAufDenSchirm() {
        QFETCH(int, art);
        QFETCH(QString, text);
        QFETCH(bool, rollt);
        // Filled while the box is open and checked after it has closed, when its widgets can no
        // longer be measured.
        struct Messung {
            QRect flaeche, box;
            QList<QRect> knoepfe;
            QString feldtext;
            bool feldImRahmen = false;
            int breitesteZeile = 0, sichtbareBreite = 0;
            bool leisteSichtbar = false;
            int dokumenthoehe = 0, sichtbareHoehe = 0;
        } m;
        umgebung_->antworten.push_back([&m](QMessageBox& b) {
            m.flaeche = b.screen()->availableGeometry();
            m.box = b.frameGeometry();
            // Button positions are mapped to screen coordinates so that they can be compared with
            // the screen's available area.
            for (QAbstractButton* k : b.buttons())
                if (k->isVisible()) m.knoepfe << QRect(k->mapToGlobal(QPoint(0, 0)), k->size());
            // If the box had no text field, feldtext would stay empty and the text comparison
            // below would fail.
            auto* feld = b.findChild<QTextEdit*>();
            if (feld) {
                m.feldtext = feld->toPlainText();
                m.feldImRahmen = b.rect().contains(QRect(feld->mapTo(&b, QPoint(0, 0)), feld->size()));
                m.sichtbareBreite = feld->viewport()->width();
                m.sichtbareHoehe = feld->viewport()->height();
                m.dokumenthoehe = qCeil(feld->document()->size().height());
                m.leisteSichtbar = feld->verticalScrollBar()->isVisible();
                // A block is one paragraph and may be wrapped into several lines. The widest
                // laid-out line is kept, rounded up, so even a fraction of a pixel beyond the
                // viewport counts as too wide.
                for (QTextBlock z = feld->document()->begin(); z.isValid(); z = z.next())
                    for (int i = 0; i < z.layout()->lineCount(); ++i)
                        m.breitesteZeile = std::max(m.breitesteZeile, qCeil(z.layout()->lineAt(i).naturalTextWidth()));
            }
            QPushButton* standard = b.defaultButton();
            // On failure this returns from the answer without a click; the fixture's timer then
            // closes the box and haengend becomes 1.
            QVERIFY(standard);
            QTest::mouseClick(standard, Qt::LeftButton);
        });
        if (art == 0) umgebung_->anwendung.Information(text);
        if (art == 1) umgebung_->anwendung.ZeigeFehler(text);
        if (art == 2) umgebung_->anwendung.Warnfrage(text);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->haengend, 0);  // closed by its button, not by the safety timer
        QCOMPARE(umgebung_->boxen[0].text, text);
        QVERIFY2(m.flaeche.contains(m.box), qPrintable(QStringLiteral("%1,%2 %3 x %4").arg(m.box.x()).arg(m.box.y()).arg(m.box.width()).arg(m.box.height())));
        QVERIFY(!m.knoepfe.isEmpty());
        for (const QRect& k : m.knoepfe) QVERIFY(m.flaeche.contains(k));
        QCOMPARE(m.feldtext, text);
        QVERIFY(m.feldImRahmen);  // no line cut off at the box's edge
        QVERIFY2(m.breitesteZeile <= m.sichtbareBreite, qPrintable(QStringLiteral("%1 > %2").arg(m.breitesteZeile).arg(m.sichtbareBreite)));
        // Checked both ways: the long list must show the scroll bar, and the short text and the
        // long names must do without it.
        QCOMPARE(m.leisteSichtbar, rollt);
        // What the field does not show, its scroll bar reaches.
        QVERIFY(m.leisteSichtbar || m.dokumenthoehe <= m.sichtbareHoehe);
    }

    void warnfrage_data() {
        QTest::addColumn<int>("art");  // 0 Enter, 1 Esc, 2 close box, 3 &Nein, 4 &Ja
        QTest::addColumn<int>("antwort");
        // Enter and Esc both give Nein, but the close box gives Abbrechen, so the application has
        // to tell Esc from closing the window.
        QTest::newRow("Enter gibt Nein") << 0 << int(Antwort::Nein);
        QTest::newRow("Esc gibt Nein") << 1 << int(Antwort::Nein);
        QTest::newRow("Schliessfeld gibt Abbrechen") << 2 << int(Antwort::Abbrechen);
        QTest::newRow("Nein") << 3 << int(Antwort::Nein);
        QTest::newRow("Ja") << 4 << int(Antwort::Ja);
    }
    void warnfrage() {
        QFETCH(int, art);
        QFETCH(int, antwort);
        // Knopf compares the raw button text, so the & of the keyboard shortcut belongs to the
        // name.
        const test::Antwort antworten[] = {Taste(Qt::Key_Return), Taste(Qt::Key_Escape), Schliessfeld(), Knopf("&Nein"),
                                           Knopf("&Ja")};
        umgebung_->antworten.push_back(antworten[art]);
        QCOMPARE(int(umgebung_->anwendung.Warnfrage(QStringLiteral("Soll das Verzeichnis /x/Komprimiert samt Dateien gelöscht werden?"))),
                 antwort);
        const test::GeseheneBox& b = umgebung_->boxen.at(0);
        QCOMPARE(b.titel, QStringLiteral("Warnung"));
        QCOMPARE(b.symbol, QMessageBox::Warning);
        // The fixture sorts the buttons by their x position, so this also checks that Ja stands to
        // the left of Nein.
        QCOMPARE(b.knoepfe, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(b.standard, QStringLiteral("&Nein"));
    }

    void beendenOhneHandlerEndetSofort() {
        test::TestAnwendung frisch;
        frisch.anwendung.FordereBeendenAn();
        QCOMPARE(frisch.beendet, 0);  // only posted so far
        // Delivers just the events posted to this object, without running an event loop. As no
        // handler is active, the request ends the loop right on delivery.
        QCoreApplication::sendPostedEvents(&frisch.anwendung);
        QCOMPARE(frisch.beendet, 1);
        QVERIFY(frisch.anwendung.BeendenAngenommen());
    }

    // After the quit request was taken, information boxes and warning
    // questions close by themselves with cancel; the error box still waits;
    // the loop ends when the outermost handler returns.
    void nachDemBeendenSchliessenSichDieBoxen() {
        // A fresh application object: the flag is never reset.
        test::TestAnwendung frisch;
        // Starts with a value the test does not expect, so Abbrechen below can only come from
        // Warnfrage.
        Antwort frage = Antwort::Ja;
        frisch.anwendung.Behandle([&] {
            frisch.anwendung.FordereBeendenAn();
            // Delivers the posted quit request while the handler is still running: it counts as
            // accepted, but beendet stays 0 until Behandle returns.
            QCoreApplication::processEvents();
            QVERIFY(frisch.anwendung.BeendenAngenommen());
            QCOMPARE(frisch.beendet, 0);
            // The first two boxes need an explicit answer that does nothing. With an empty queue
            // the fixture would press the default button, and the question would give Nein instead
            // of closing itself.
            frisch.antworten = {NurAnsehen(), NurAnsehen(), Knopf("OK")};
            frisch.anwendung.Information(QStringLiteral("Die Dateien wurden komprimiert."));
            frage = frisch.anwendung.Warnfrage(QStringLiteral("Soll ...?"));
            throw Fehler("Stream-Lesefehler");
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
        // Unlike the handler's error box, which leaves "!" alone, this box adds a full stop after
        // it; only a message already ending in one stays unchanged.
        QTest::newRow("Ausrufezeichen") << "Fehler!" << "Fehler!.";
    }
    void anwendungsfehlerBeimErzeugen() {
        QFETCH(QString, meldung);
        QFETCH(QString, zweiteZeile);
        int aufrufe = 0;
        // The error must not leave ErzeugeFenster: it shows the box and returns false, and the
        // creating function is not tried again.
        const bool ok = ErzeugeFenster(umgebung_->anwendung, QStringLiteral("quendrix"), [&] {
            ++aufrufe;
            throw Dateifehler(5, meldung.toStdString());
        });
        QVERIFY(!ok);
        QCOMPARE(aufrufe, 1);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].titel, QStringLiteral("Anwendungsfehler"));
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Critical);
        const QStringList zeilen = umgebung_->boxen[0].text.split(QLatin1Char('\n'));
        QCOMPARE(zeilen.size(), 2);
        // The first line names the error EInOutError, not by its C++ type Dateifehler. The value
        // after "bei" is checked only for its form, one or more uppercase hexadecimal digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^Exception EInOutError in Modul quendrix bei [0-9A-F]+\\.$")).match(zeilen[0]).hasMatch(),
                 qPrintable(zeilen[0]));
        QCOMPARE(zeilen[1], zweiteZeile);
    }

    void erzeugenOhneFehler() {
        int aufrufe = 0;
        QVERIFY(ErzeugeFenster(umgebung_->anwendung, QStringLiteral("quendrix"), [&] { ++aufrufe; }));
        QCOMPARE(aufrufe, 1);
        QVERIFY(umgebung_->boxen.empty());
    }
};

// Means the test class above; the fixture of the same name is reached only as test::TestAnwendung,
// since that namespace is not opened here. The macro creates the QApplication the boxes need and
// runs the private slots. The moc include after it is required because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestAnwendung)
#include "test_anwendung.moc"
