// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-number field: reading, typing, stepping by keys and arrows,
// selection on focus.
#include <QFocusEvent>
#include <QLocale>

#include "Ganzzahlfeld.h"
#include "Pfeilknoepfe.h"
#include "UiTest.h"

using namespace quendrix;
using namespace quendrix::ui;

// Checks how a number field turns its text into an integer and which input may change that text.
// Each test builds a small window with one field, acts on it through events or direct calls, then
// compares the text, the value and the count of beeps. The slots ending in _data supply the rows
// for the slot of the same name, which fetches the columns by name. The shared test surroundings
// are made before the first test and renewed before each row, so beeps are judged row by row.
class TestGanzzahlfeld : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestAnwendung> umgebung_;

    // A pixel size field as the main window has it.
    struct Feld {
        QWidget fenster;
        // Owned by fenster through the Qt parent, so it must not be deleted here. fenster has to
        // stay declared first: members are built in that order, and the field needs its parent.
        Ganzzahlfeld* feld;
        explicit Feld(int increment, const QString& text) : feld(new Ganzzahlfeld(&fenster)) {
            feld->Schrittweite = increment;
            feld->setGeometry(104, 265, 65, 26);
            feld->setText(text);
            // Large enough for the whole field: it ends at 104 + 65 = 169 across and 265 + 26 =
            // 291 down.
            fenster.resize(200, 300);
            fenster.show();
        }
    };

private slots:
    void initTestCase() {
        umgebung_ = std::make_unique<test::TestAnwendung>();
        // In German the comma is the decimal sign and the point groups thousands. The rows "1,5"
        // and "1.200" thus show that the field accepts neither, even where the locale would.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Qt Test calls this before every data row, not just once for each test slot.
    void init() { umgebung_->Neu(); }
    void cleanupTestCase() { umgebung_.reset(); }

    void lesen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert");  // 0 also for unreadable text
        QTest::addColumn<bool>("lesbar");
        QTest::newRow("leer") << "" << 0 << false;
        QTest::newRow("Zahl") << "600" << 600 << true;
        QTest::newRow("negativ") << "-5" << -5 << true;
        QTest::newRow("Plus") << "+7" << 0 << false;
        QTest::newRow("fuehrende Blanks") << "  42" << 0 << false;
        QTest::newRow("folgender Blank") << "42 " << 0 << false;
        QTest::newRow("Buchstabe dahinter") << "12a" << 0 << false;
        QTest::newRow("nur Vorzeichen") << "-" << 0 << false;
        QTest::newRow("Komma") << "1,5" << 0 << false;
        QTest::newRow("nur Komma") << "," << 0 << false;
        // Leading zeros do not switch to octal: the value is 12.
        QTest::newRow("fuehrende Nullen") << "00012" << 12 << true;
        QTest::newRow("Tausenderpunkt") << "1.200" << 0 << false;
        QTest::newRow("Dollar hex") << "$1F" << 0 << false;
        QTest::newRow("x hex") << "x10" << 0 << false;
        QTest::newRow("0x hex") << "0x258" << 0 << false;
        QTest::newRow("negativ hex") << "-$10" << 0 << false;
        QTest::newRow("nur Dollar") << "$" << 0 << false;
        QTest::newRow("0x ohne Ziffern") << "0x" << 0 << false;
        QTest::newRow("hex Ziffer dezimal") << "1F" << 0 << false;
        // This row and the next three stand on both sides of the 32-bit limits: the last value
        // that fits is read, the one beyond is unreadable and not clamped.
        QTest::newRow("groesste") << "2147483647" << 2147483647 << true;
        QTest::newRow("zu gross") << "2147483648" << 0 << false;
        // Written as a subtraction because 2147483648 does not fit an int. The column is an int,
        // and the type of the data must match it.
        QTest::newRow("kleinste") << "-2147483648" << int(-2147483647 - 1) << true;
        QTest::newRow("zu klein") << "-2147483649" << 0 << false;
        QTest::newRow("weit zu gross") << "99999999999999999999" << 0 << false;
        // A digit to Unicode, but not one of 0 to 9.
        QTest::newRow("fremde Ziffer") << QString::fromUtf8("\u0663") << 0 << false;
    }
    void lesen() {
        QFETCH(QString, text);
        QFETCH(int, wert);
        QFETCH(bool, lesbar);
        // The optional tells unreadable text from a real zero; Zahl() gives 0 for both, so the two
        // are compared separately.
        const std::optional<int32_t> gelesen = LiesGanzzahl(text);
        QCOMPARE(gelesen.has_value(), lesbar);
        Feld f(1, text);
        QCOMPARE(f.feld->Zahl(), wert);
        // The text is never corrected, also not when the focus leaves.
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.feld, &aus);
        QCOMPARE(f.feld->text(), text);
    }

    void tippen_data() {
        QTest::addColumn<QString>("ausgang");
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("zeichen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("piepser");
        QTest::newRow("Ziffer") << "6" << int(Qt::Key_0) << "0" << "60" << 0;
        // A lone minus may be typed although it is not yet readable as a number, or no negative
        // value could be entered from the left.
        QTest::newRow("Minus") << "" << int(Qt::Key_Minus) << "-" << "-" << 0;
        QTest::newRow("Plus") << "" << int(Qt::Key_Plus) << "+" << "" << 1;
        QTest::newRow("Komma") << "1" << int(Qt::Key_Comma) << "," << "1" << 1;
        QTest::newRow("Punkt") << "1" << int(Qt::Key_Period) << "." << "1" << 1;
        QTest::newRow("Buchstabe") << "1" << int(Qt::Key_A) << "a" << "1" << 1;
        QTest::newRow("Blank") << "1" << int(Qt::Key_Space) << " " << "1" << 1;
        QTest::newRow("Enter") << "1" << int(Qt::Key_Return) << "\r" << "1" << 1;
        // The control character that comes with the key must not be refused like a letter: "12"
        // becomes "1" without a beep.
        QTest::newRow("Backspace") << "12" << int(Qt::Key_Backspace) << "\b" << "1" << 0;
        QTest::newRow("Umlaut") << "1" << int(Qt::Key_Adiaeresis) << QString::fromUtf8("ä") << "1" << 1;
    }
    void tippen() {
        QFETCH(QString, ausgang);
        QFETCH(int, taste);
        QFETCH(QString, zeichen);
        QFETCH(QString, text);
        QFETCH(int, piepser);
        Feld f(1, ausgang);
        // Showing the window may have given the field the focus and selected its text. A typed 0
        // would then replace the 6 instead of making "60".
        f.feld->deselect();
        f.feld->end(false);
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, zeichen);
        QCoreApplication::sendEvent(f.feld, &druck);
        QCOMPARE(f.feld->text(), text);
        QCOMPARE(umgebung_->piepser, piepser);
    }

    // The filter for characters acts on key presses only. Text that cannot be typed can therefore
    // still stand in the field, and its value is 0.
    void einfuegenIstErlaubt() {
        Feld f(1, "");
        f.feld->insert(QStringLiteral("12a"));  // what a paste does
        QCOMPARE(f.feld->text(), QStringLiteral("12a"));
        QCOMPARE(f.feld->Zahl(), 0);
    }

    void schrittMitPfeiltasten_data() {
        QTest::addColumn<int>("increment");
        QTest::addColumn<QString>("ausgang");
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("text");
        QTest::newRow("Pixel auf") << 20 << "600" << int(Qt::Key_Up) << "620";
        // Stepping does not stop at zero.
        QTest::newRow("Ziel ab unter null") << 1 << "0" << int(Qt::Key_Down) << "-1";
        QTest::newRow("unlesbar auf") << 20 << "abc" << int(Qt::Key_Up) << "20";
        QTest::newRow("negativ auf") << 1 << "-5" << int(Qt::Key_Up) << "-4";
        QTest::newRow("hex auf") << 1 << "$10" << int(Qt::Key_Up) << "1";
        // Unreadable text counts as 0 when stepping, so the blanks lead to 0 - 20 = -20 and not to
        // 80.
        QTest::newRow("Blanks ab") << 20 << "  100" << int(Qt::Key_Down) << "-20";
    }
    void schrittMitPfeiltasten() {
        QFETCH(int, increment);
        QFETCH(QString, ausgang);
        QFETCH(int, taste);
        QFETCH(QString, text);
        Feld f(increment, ausgang);
        QTest::keyClick(f.feld, Qt::Key(taste));
        QCOMPARE(f.feld->text(), text);
        QCOMPARE(umgebung_->piepser, 0);
    }

    // A press steps nothing; the repeat timer steps after 400 ms and then
    // every 100 ms while the pointer stays on the arrow; the release over it
    // steps once more.
    void pfeilknopfWiederholt() {
        Feld f(20, "600");
        Pfeilknoepfe* knopf = f.feld->Pfeile();
        QCOMPARE(knopf->width(), Pfeilknoepfe::kBreite);
        QCOMPARE(knopf->geometry().right() < f.feld->width(), true);
        const QPoint oben(knopf->width() / 2, 3);
        f.fenster.activateWindow();
        // A widget has the focus only in an active window, so the check of hasFocus() below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
        QTest::mousePress(knopf, Qt::LeftButton, {}, oben);
        QCOMPARE(f.feld->text(), QStringLiteral("600"));
        // The press moved the focus into the field, which selected its text.
        QVERIFY(f.feld->hasFocus());
        QCOMPARE(f.feld->selectedText(), QStringLiteral("600"));
        QVERIFY(knopf->Wiederholung().isActive());
        QCOMPARE(knopf->Wiederholung().interval(), 400);
        // Called by hand in place of the timer, so the test need not wait. The steps go 600, 620,
        // 640, and the release makes 660.
        knopf->Takt();
        QCOMPARE(f.feld->text(), QStringLiteral("620"));
        // The first tick shortens the interval from the initial delay to the repeat rate.
        QCOMPARE(knopf->Wiederholung().interval(), 100);
        knopf->Takt();
        QCOMPARE(f.feld->text(), QStringLiteral("640"));
        QTest::mouseRelease(knopf, Qt::LeftButton, {}, oben);
        QCOMPARE(f.feld->text(), QStringLiteral("660"));
        QVERIFY(!knopf->Wiederholung().isActive());
    }

    void pfeilknopfOhneSchrittAusserhalb() {
        Feld f(1, "60");
        Pfeilknoepfe* knopf = f.feld->Pfeile();
        const QPoint unten(knopf->width() / 2, knopf->height() - 3);
        QTest::mousePress(knopf, Qt::LeftButton, {}, unten);
        // Moved off the arrow: neither the timer nor the release steps.
        QMouseEvent weg(QEvent::MouseMove, QPointF(-30, -30), knopf->mapToGlobal(QPointF(-30, -30)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        // The event names no changed button but the left one as held, which is how Qt reports a
        // drag.
        QCoreApplication::sendEvent(knopf, &weg);
        knopf->Takt();
        // The place of the release matters: over the arrow it would step.
        QTest::mouseRelease(knopf, Qt::LeftButton, {}, QPoint(-30, -30));
        QCOMPARE(f.feld->text(), QStringLiteral("60"));
        // A plain click on the down arrow steps once, on release.
        QTest::mouseClick(knopf, Qt::LeftButton, {}, unten);
        QCOMPARE(f.feld->text(), QStringLiteral("59"));
    }

    void fokusMarkiertAlles_data() {
        QTest::addColumn<int>("grund");
        QTest::addColumn<bool>("markiert");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("Fenster aktiviert") << int(Qt::ActiveWindowFocusReason) << true;
        // A click into the text leaves it unselected, whereas a press on the arrow button selects
        // it, as pfeilknopfWiederholt checks.
        QTest::newRow("Mausklick") << int(Qt::MouseFocusReason) << false;
    }
    void fokusMarkiertAlles() {
        QFETCH(int, grund);
        QFETCH(bool, markiert);
        Feld f(1, "600");
        // Clears a selection left from showing the window, which would spoil the row that expects
        // none.
        f.feld->deselect();
        QFocusEvent ein(QEvent::FocusIn, Qt::FocusReason(grund));
        QCoreApplication::sendEvent(f.feld, &ein);
        // Only the full text counts as selected; a partial selection compares as false.
        QCOMPARE(f.feld->selectedText() == QStringLiteral("600"), markiert);
    }
};

// Creates the application object and runs the slots. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestGanzzahlfeld)
#include "test_ganzzahlfeld.moc"
