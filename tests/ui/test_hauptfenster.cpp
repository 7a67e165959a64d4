// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the info window: layout, the JPG count, a run started
// by the start button, stop with each answer, closing during a run, errors
// of a run, the info window.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextEdit>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <initializer_list>
#include <random>

#include "Umwandlung.h"
#include "Ganzzahlfeld.h"
#include "Optionsleiste.h"
#include "Ordnerwahl.h"
#include "Eintragsliste.h"
#include "Aussehen.h"
#include "Flaeche.h"
#include "Bildknopf.h"
#include "Umbruchknopf.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "Hauptfenster.h"
#include "Infofenster.h"
#include "engine/Lauf.h"
#include "engine/Verkleinern.h"
#include "referenz/Codec.h"
#include "referenz/Pfade.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"
#include "Fenstertexte.h"
#include "platform/Dateisystem.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

void Jpeg(const fs::path& p) { test::SchreibeBytes(p, test::ErzeugeJpeg({.breite = 32, .hoehe = 24})); }

}  // namespace

class TestHauptfenster : public test::Fenstertest {
    Q_OBJECT
    fs::path ordner_;  // 3 JPG files, a text file, a folder with 5 JPG files
    fs::path ziel_;

    void LegeAn() override {
        ordner_ = tmp_->Pfad() / "lauf";
        ziel_ = ordner_ / "Komprimiert";
        fs::create_directories(ordner_ / "unter");
        for (const char* n : {"a.jpg", "b.JPG", "c.jpg"}) Jpeg(ordner_ / n);
        std::ofstream(ordner_ / "notiz.txt") << "keine JPG-Datei";
        for (int i = 1; i <= 5; ++i) Jpeg(ordner_ / "unter" / ("u" + std::to_string(i) + ".jpg"));
    }

private slots:

    void anfangszustand() {
        Fenster f;
        Hauptfenster& w = f.haupt;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quendrix Version " QUENDRIX_VERSION));
        QCOMPARE(w.size(), QSize(680, 431));
        QCOMPARE(teil::Anzahlanzeige(w)->text(), QStringLiteral("Anzahl der JPG-Dateien:"));
        QCOMPARE(teil::Statuszeile(w)->text(), QStringLiteral("Status"));
        QCOMPARE(teil::Statuszeile(w)->palette().color(QPalette::Window), kSilber);
        QCOMPARE(teil::Anzahlanzeige(w)->palette().color(QPalette::Window), kBlassgruen);
        QCOMPARE(teil::ZielgroessenBeschriftung(w)->text(), QStringLiteral("Zielgröße der Dateien (in kB)"));
        QCOMPARE(teil::PixelBeschriftung(w)->text(), QStringLiteral("Pixel - Bildgröße "));
        QCOMPARE(teil::Pixelfeld(w)->text(), QStringLiteral("600"));
        QCOMPARE(teil::Zielgroessenfeld(w)->text(), QStringLiteral("60"));
        QCOMPARE(teil::Pixelfeld(w)->Schrittweite, 20);
        QCOMPARE(teil::Zielgroessenfeld(w)->Schrittweite, 1);
        QCOMPARE(teil::Infoknopf(w)->text(), QStringLiteral("Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ..."));
        QVERIFY(teil::Infoknopf(w)->font().bold());
        QCOMPARE(teil::Endeknopf(w)->text(), QStringLiteral("Ende"));
        QCOMPARE(teil::Startknopf(w)->text(), QStringLiteral("Erstelle komprimierte JPGs"));
        QCOMPARE(teil::Fortschrittsbalken(w)->value(), 0);
        QCOMPARE(teil::Fortschrittsbalken(w)->maximum(), 100);
        QVERIFY(!teil::Stoppknopf(w)->isVisible());
        QCOMPARE(teil::Stoppknopf(w)->Bild().size(), QSize(41, 41));
        QCOMPARE(teil::Ordnerauswahl(w)->GewaehlterOrdnerpfad(), umgebung_->Schreibtisch().string());
        QVERIFY(!f.info.isVisible());
    }

    // Placement of each control: left, top, width and height in
    // pixels, relative to the parent's inner area.
    void platzUndGroesse_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("ort");
        QTest::newRow("Ordnerseite") << "Ordnerseite" << QRect(233, 0, 447, 431);
        QTest::newRow("Wahlleiste") << "Wahlleiste" << QRect(1, 1, 445, 40);
        QTest::newRow("Ordnerauswahl") << "Ordnerauswahl" << QRect(8, 8, 335, 25);
        QTest::newRow("Laufoptionen") << "Laufoptionen" << QRect(1, 41, 445, 76);
        QTest::newRow("Dateiliste") << "Dateiliste" << QRect(1, 117, 445, 313);
        QTest::newRow("Bedienseite") << "Bedienseite" << QRect(0, 0, 233, 431);
        QTest::newRow("Anzahlanzeige") << "Anzahlanzeige" << QRect(8, 205, 220, 31);
        QTest::newRow("Statuszeile") << "Statuszeile" << QRect(8, 104, 217, 40);
        QTest::newRow("Stoppknopf") << "Stoppknopf" << QRect(187, 8, 41, 41);
        QTest::newRow("Zielgroessenfeld") << "Zielgroessenfeld" << QRect(104, 311, 65, 26);
        QTest::newRow("Pixelfeld") << "Pixelfeld" << QRect(104, 265, 65, 26);
        QTest::newRow("Infoknopf") << "Infoknopf" << QRect(8, 344, 217, 81);
        QTest::newRow("Endeknopf") << "Endeknopf" << QRect(8, 152, 220, 41);
        QTest::newRow("Startknopf") << "Startknopf" << QRect(8, 8, 177, 40);
        QTest::newRow("Fortschrittsbalken") << "Fortschrittsbalken" << QRect(8, 56, 217, 40);
        // Sized to their text: the place is fixed, the size is the text's.
        QTest::newRow("ZielgroessenBeschriftung") << "ZielgroessenBeschriftung" << QRect(40, 292, -1, -1);
        QTest::newRow("PixelBeschriftung") << "PixelBeschriftung" << QRect(40, 245, -1, -1);
    }
    void platzUndGroesse() {
        QFETCH(QString, name);
        QFETCH(QRect, ort);
        Fenster f;
        auto* w = f.haupt.findChild<QWidget*>(name);
        QVERIFY(w);
        if (ort.width() >= 0) {
            QCOMPARE(w->geometry(), ort);
            return;
        }
        auto* l = qobject_cast<QLabel*>(w);
        QVERIFY(l);
        QCOMPARE(l->pos(), ort.topLeft());
        const QSize text = QFontMetrics(l->font()).size(Qt::TextSingleLine, l->text());
        QVERIFY2(l->width() >= text.width() && l->height() >= text.height(), qPrintable(name));
        QCOMPARE(l->size(), l->sizeHint());
    }

    // The entry list's columns in the main window: 25, 10, 10 and 14
    // characters times the width of "X" in the list's font; the size
    // column at least 10, wide enough for sizes up to 999 GB.
    void spaltenbreitenImHauptfenster() {
        Fenster f;
        f.Gehe(ordner_);
        const QHeaderView* kopf = teil::Dateiliste(f.haupt)->header();
        const int x = QFontMetrics(teil::Dateiliste(f.haupt)->font()).horizontalAdvance(QLatin1Char('X'));
        const int zeichen[] = {25, 10, 10, 14};
        QCOMPARE(kopf->count(), 4);
        for (int s = 0; s < 4; ++s)
            if (s == 1)
                QVERIFY(kopf->sectionSize(s) >= zeichen[s] * x);
            else
                QCOMPARE(kopf->sectionSize(s), zeichen[s] * x);
    }

    // Every caption fits its control with a small margin on each side: the
    // buttons' texts inside their content area, the labels' texts inside the
    // label and the label inside its panel, also the longest texts a run
    // and the JPG count write, the fields' values beside their arrows. Run
    // once more at 200 % (QT_SCALE_FACTOR=2), where the fonts are laid out
    // at twice the pixels.
    void beschriftungenPassen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");  // empty: the control's own
        QTest::newRow("Startknopf") << "Startknopf" << "";
        QTest::newRow("Endeknopf") << "Endeknopf" << "";
        QTest::newRow("Infoknopf") << "Infoknopf" << "";
        QTest::newRow("ZielgroessenBeschriftung") << "ZielgroessenBeschriftung" << "";
        QTest::newRow("PixelBeschriftung") << "PixelBeschriftung" << "";
        QTest::newRow("Anzahlanzeige") << "Anzahlanzeige" << "";
        QTest::newRow("Anzahlanzeige Anzahl") << "Anzahlanzeige" << QString::fromStdString(texte::JpgAnzahl(99999));
        QTest::newRow("Statuszeile") << "Statuszeile" << "";
        QTest::newRow("Statuszeile Lauf") << "Statuszeile" << QString::fromStdString(texte::Arbeitet(9999, 9999));
        QTest::newRow("Statuszeile Abbruch") << "Statuszeile" << AlsText(texte::kAbbruch);
        QTest::newRow("Statuszeile Ordner wählen") << "Statuszeile" << AlsText(texte::kOrdnerWaehlen);
        QTest::newRow("Pixelfeld") << "Pixelfeld" << "";
        QTest::newRow("Zielgroessenfeld") << "Zielgroessenfeld" << "";
        QTest::newRow("Vorschauknopf") << "Vorschauknopf" << "";
        QTest::newRow("MetadatenBeschriftung") << "MetadatenBeschriftung" << "";
        QTest::newRow("Metadatenauswahl") << "Metadatenauswahl" << "";
        QTest::newRow("Unterordnerwahl") << "Unterordnerwahl" << "";
        for (sprache::Text erklaerung : texte::kMetadatenErklaerung)
            QTest::newRow("MetadatenErklaerung") << "MetadatenErklaerung" << AlsText(erklaerung);
    }
    void beschriftungenPassen() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        constexpr int kRand = 4;  // pixels free on each side
        Fenster f;
        // The scale asked for is the one the window is drawn at.
        QCOMPARE(f.haupt.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        auto* w = f.haupt.findChild<QWidget*>(name);
        QVERIFY(w);
        if (auto* feld = qobject_cast<Ganzzahlfeld*>(w)) {
            // The line's own margin of 2 pixels on each side, inside the
            // room the frame and the arrows leave.
            QStyleOptionFrame o;
            o.initFrom(feld);
            o.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, feld);
            const QMargins rand = feld->textMargins();
            const QRect platz = feld->style()->subElementRect(QStyle::SE_LineEditContents, &o, feld)
                                    .adjusted(rand.left() + 2, rand.top(), -rand.right() - 2, -rand.bottom());
            const QSize noetig = QFontMetrics(feld->font()).size(Qt::TextSingleLine, feld->text());
            QVERIFY2(noetig.width() <= platz.width() && noetig.height() <= platz.height(),
                     qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(feld->text()).arg(noetig.width()).arg(noetig.height())
                                    .arg(platz.width()).arg(platz.height())));
            return;
        }
        // The controls laid out in a strip of their own: none over another,
        // each inside the strip, off its bevel.
        if (w->parentWidget() == teil::Laufoptionen(f.haupt)) {
            QVERIFY(w->isVisible());
            QVERIFY2(w->parentWidget()->contentsRect().adjusted(kRand, kRand, -kRand, -kRand).contains(w->geometry()),
                     qPrintable(name));
            for (QWidget* nachbar : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(nachbar == w || !nachbar->isVisible() || !nachbar->geometry().intersects(w->geometry()),
                         qPrintable(name + " / " + nachbar->objectName()));
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Every choice fits the box's field beside the arrow.
            QStyleOptionComboBox o;
            o.initFrom(c);
            const QRect platz = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
            for (int i = 0; i < c->count(); ++i)
                QVERIFY2(QFontMetrics(c->font()).horizontalAdvance(c->itemText(i)) <= platz.width(),
                         qPrintable(c->itemText(i)));
            return;
        }
        if (auto* k = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton o;
            o.initFrom(k);
            o.text = k->text();
            const QRect platz = k->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, k);
            const QSize noetig = QFontMetrics(k->font()).size(Qt::TextShowMnemonic, k->text());
            QVERIFY2(noetig.width() <= platz.width() && noetig.height() <= platz.height(), qPrintable(k->text()));
            return;
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && w->parentWidget() == teil::Laufoptionen(f.haupt)) {
            // Wrapped at spaces where it wraps, every line within the label;
            // a caption's "&" marks its key and takes no room.
            if (!text.isEmpty()) l->setText(text);
            const QRect platz = l->contentsRect();
            const int art = (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine) | (l->buddy() ? Qt::TextShowMnemonic : 0);
            const QRect noetig = QFontMetrics(l->font()).boundingRect(platz, art | l->alignment(), l->text());
            QVERIFY2(noetig.width() <= platz.width() && noetig.height() <= platz.height(),
                     qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(l->text()).arg(noetig.width()).arg(noetig.height())
                                    .arg(platz.width()).arg(platz.height())));
            return;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!text.isEmpty()) l->setText(text);
            // A label sized to its text has no room of its own to spare.
            const bool eigeneGroesse = l->size() == l->sizeHint();
            const QRect platz = l->contentsRect().adjusted(eigeneGroesse ? 0 : kRand, 0, eigeneGroesse ? 0 : -kRand, 0);
            const QSize noetig = QFontMetrics(l->font()).size(Qt::TextSingleLine, l->text());
            QVERIFY2(noetig.width() <= platz.width() && noetig.height() <= platz.height(),
                     qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(l->text()).arg(noetig.width()).arg(noetig.height())
                                    .arg(platz.width()).arg(platz.height())));
            // And the label inside its panel, off the bevel.
            const QRect innen = l->parentWidget()->contentsRect().adjusted(kRand, kRand, -kRand, -kRand);
            QVERIFY2(innen.contains(l->geometry()), qPrintable(name));
            return;
        }
        auto* k = qobject_cast<QPushButton*>(w);
        QVERIFY(k);
        QStyleOptionButton o;
        o.initFrom(k);
        o.text = k->text();
        const QRect platz = k->style()->subElementRect(QStyle::SE_PushButtonContents, &o, k).adjusted(kRand, kRand, -kRand, -kRand);
        const QFontMetrics m(k->font());
        const bool umbruch = qobject_cast<Umbruchknopf*>(k) != nullptr;
        const QRect noetig = umbruch ? m.boundingRect(platz, Qt::AlignCenter | Qt::TextWordWrap, k->text())
                                     : QRect(QPoint(), m.size(Qt::TextSingleLine, k->text()));
        QVERIFY2(noetig.width() <= platz.width() && noetig.height() <= platz.height(),
                 qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(k->text()).arg(noetig.width()).arg(noetig.height())
                                .arg(platz.width()).arg(platz.height())));
        if (umbruch) {
            // No word wider than the button: a word would be cut, not wrapped.
            for (const QString& wort : k->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(m.horizontalAdvance(wort) <= platz.width(), qPrintable(wort));
        }
    }

    // The folder chooser and the preview's button share the top row: both
    // whole inside it, side by side, neither covering the other, also when
    // the window is wider.
    void wahlleisteZeigtBeides() {
        Fenster f;
        for (const QSize groesse : {f.haupt.size(), QSize(900, 600)}) {
            f.haupt.resize(groesse);
            const QWidget* leiste = teil::Wahlleiste(f.haupt);
            const QRect innen = leiste->contentsRect();
            const QRect wahl = teil::Ordnerauswahl(f.haupt)->geometry();
            const QRect knopf = teil::Vorschauknopf(f.haupt)->geometry();
            QVERIFY(teil::Ordnerauswahl(f.haupt)->isVisible());
            QVERIFY(teil::Vorschauknopf(f.haupt)->isVisible());
            QVERIFY(innen.contains(wahl));
            QVERIFY(innen.contains(knopf));
            QVERIFY(!wahl.intersects(knopf));
            QVERIFY(wahl.right() < knopf.left());
            // The chooser keeps room for a folder's name.
            QVERIFY(wahl.width() >= 3 * knopf.width());
        }
    }

    void groesseAendern() {
        Fenster f;
        f.haupt.resize(900, 600);
        QCOMPARE(teil::Bedienseite(f.haupt)->geometry(), QRect(0, 0, 233, 600));
        QCOMPARE(teil::Ordnerseite(f.haupt)->geometry(), QRect(233, 0, 667, 600));
        QCOMPARE(teil::Wahlleiste(f.haupt)->geometry(), QRect(1, 1, 665, 40));
        QCOMPARE(teil::Laufoptionen(f.haupt)->geometry(), QRect(1, 41, 665, 76));
        QCOMPARE(teil::Dateiliste(f.haupt)->geometry(), QRect(1, 117, 665, 482));
        QCOMPARE(teil::Ordnerauswahl(f.haupt)->geometry(), QRect(8, 8, 335, 25));
        QCOMPARE(teil::Infoknopf(f.haupt)->geometry(), QRect(8, 344, 217, 81));
        // Never smaller than what the controls need.
        f.haupt.resize(100, 50);
        QCOMPARE(f.haupt.size(), f.haupt.minimumSize());
        QVERIFY(f.haupt.minimumWidth() > 100 && f.haupt.minimumHeight() > 50);
    }

    // At its smallest size every control of the window is shown whole:
    // visible, inside the window, none covering another; also at 200 %.
    void kleinsteGroesseZeigtAlles() {
        Fenster f;
        f.haupt.resize(1, 1);
        QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
        const QRect fenster = f.haupt.rect();
        Hauptfenster& w = f.haupt;
        const std::vector<QWidget*> bedienelemente{teil::Startknopf(w), teil::Fortschrittsbalken(w), teil::Statuszeile(w), teil::Endeknopf(w),
                                                   teil::Anzahlanzeige(w), teil::PixelBeschriftung(w), teil::Pixelfeld(w),
                                                   teil::ZielgroessenBeschriftung(w), teil::Zielgroessenfeld(w), teil::Infoknopf(w),
                                                   teil::Ordnerauswahl(w), teil::Vorschauknopf(w), teil::Laufoptionen(w), teil::Dateiliste(w)};
        std::vector<QRect> orte;
        for (QWidget* x : bedienelemente) {
            QVERIFY2(x->isVisible(), qPrintable(x->objectName()));
            const QRect ort(x->mapTo(&w, QPoint()), x->size());
            QVERIFY2(fenster.contains(ort), qPrintable(x->objectName()));
            for (std::size_t i = 0; i < orte.size(); ++i)
                QVERIFY2(!orte[i].intersects(ort), qPrintable(bedienelemente[i]->objectName() + QStringLiteral(" / ") + x->objectName()));
            orte.push_back(ort);
        }
        // The list shows a few rows, and its name column whole.
        QVERIFY(teil::Dateiliste(w)->viewport()->height() >= 5 * teil::Dateiliste(w)->fontMetrics().height());
    }

    void tabulatorReihenfolge() {
        Fenster f;
        Hauptfenster& w = f.haupt;
        const QList<QWidget*> erwartet{teil::Ordnerauswahl(w),    teil::Laufoptionen(w)->Metadatenauswahl,
                                       teil::Laufoptionen(w)->Unterordnerwahl, teil::Dateiliste(w),
                                       teil::Startknopf(w),       teil::Endeknopf(w),
                                       teil::Pixelfeld(w),        teil::Zielgroessenfeld(w),
                                       teil::Infoknopf(w)};
        QList<QWidget*> kette;
        QWidget* x = teil::Ordnerauswahl(w);
        do {
            if ((x->focusPolicy() & Qt::TabFocus) && !x->focusProxy() && x->isVisibleTo(&w) && x->isEnabled()) kette << x;
            x = x->nextInFocusChain();
        } while (x != teil::Ordnerauswahl(w));
        QCOMPARE(kette, erwartet);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(teil::Ordnerauswahl(w)));
    }

    void jpgAnzahl() {
        Fenster f;
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien:"));  // nothing during start-up
        f.Gehe(ordner_);
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
        f.Doppelklick(f.Zeile("unter"));
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 5"));
        QTest::keyClick(teil::Dateiliste(f.haupt), Qt::Key_Backspace);
        QCOMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), ordner_.string());
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
        // An automatic refresh counts anew, and so do a rename and F5.
        Jpeg(ordner_ / "d.jpg");
        QTRY_VERIFY(f.Zeile("d.jpg") >= 0);
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 4"));
        teil::Dateiliste(f.haupt)->Umbenennen(f.Zeile("d.jpg"), QStringLiteral("d.txt"));
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
        fs::rename(ordner_ / "d.txt", ordner_ / "d.jpg");
        QTest::keyClick(teil::Dateiliste(f.haupt), Qt::Key_F5);
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 4"));
        // A double click on a file counts the folder still shown.
        f.Doppelklick(f.Zeile("notiz.txt"));
        QCOMPARE(f.geoeffnet.size(), 1);
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 4"));
        // A folder named like a picture counts; an empty folder gives 0.
        fs::create_directories(ordner_ / "leer" / "Urlaub.jpg");
        f.Gehe(ordner_ / "leer" / "Urlaub.jpg");
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 0"));
        f.Gehe(ordner_ / "leer");
        QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
    }

    // Names ending in .jpeg or .jpe count and are treated like .jpg ones; a
    // sidecar whose name only contains ".jpeg" is neither.
    void jpegNamen() {
        const fs::path o = tmp_->Pfad() / "jpeg";
        fs::create_directories(o);
        for (const char* n : {"Übernachtung.jpeg", "b.JPE", "d.jpg"}) Jpeg(o / n);
        std::ofstream(o / "Übernachtung.jpeg.xmp") << "<x/>";
        Fenster f;
        f.Gehe(o);
        QCOMPARE(f.Anzahl(), QString::fromStdString(texte::JpgAnzahl(3)));
        f.Starte();
        QCOMPARE(f.haupt.laufnamen, (std::vector<std::string>{"b.JPE", "d.jpg", "Übernachtung.jpeg"}));
        for (const char* n : {"b.JPE", "d.jpg", "Übernachtung.jpeg"})
            QVERIFY2(test::LeseBytes(o / "Komprimiert" / (std::string("klein_") + n)) == test::LeseBytes(o / n), n);
        QVERIFY(!fs::exists(o / "Komprimiert" / "klein_Übernachtung.jpeg.xmp"));
    }

    // quendrix ORDNER: the folder is shown and counted, the folder of a file
    // too; a path that is nothing (or none at all) leaves the start-up as
    // it is.
    void startordner() {
        {
            Fenster f;
            const fs::path alt = fs::current_path();
            fs::current_path(tmp_->Pfad());
            QVERIFY(f.haupt.ZeigeStartordner("lauf"));  // relative to the working folder
            fs::current_path(alt);
            QCOMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), ordner_.string());
            QCOMPARE(teil::Dateiliste(f.haupt)->Eintragsanzahl(), 5);
            QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
        }
        {
            Fenster f;
            QVERIFY(f.haupt.ZeigeStartordner((ordner_ / "a.jpg").string()));
            QCOMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), ordner_.string());
        }
        for (const fs::path& kein : {ordner_ / "fehlt", fs::path()}) {
            Fenster f;
            const std::string vorher = teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad();
            QVERIFY(!f.haupt.ZeigeStartordner(kein.string()));
            QCOMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), vorher);
            QCOMPARE(f.Anzahl(), QStringLiteral("Anzahl der JPG-Dateien:"));
        }
    }

    // The settings the window has no field for travel with its run: on a
    // screen of 8 bits per pixel the files are decoded to 8 bits.
    void achtBitReistMitDemLauf() {
        const fs::path bunt = tmp_->Pfad() / "bunt";
        fs::create_directories(bunt);
        test::SchreibeBytes(bunt / "a.jpg",
                            test::ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = test::Muster::Rauschen}));
        std::vector<std::vector<uint8_t>> ausgaben;
        for (const bool achtBit : {false, true}) {
            Vorgaben v;
            v.achtBit = achtBit;
            Fenster f(v);
            f.Gehe(bunt);
            f.Starte();
            ausgaben.push_back(test::LeseBytes(bunt / "Komprimiert" / "klein_a.jpg"));
            VerarbeitePfade((bunt / "a.jpg").string(), (tmp_->Pfad() / "soll.jpg").string(), v);
            QVERIFY(ausgaben.back() == test::LeseBytes(tmp_->Pfad() / "soll.jpg"));
        }
        QVERIFY(ausgaben[0] != ausgaben[1]);
    }

    void laufMitDemStartknopf() {
        Fenster f;
        f.Gehe(ordner_);
        f.Starte();
        // Between the files: the counter of the JPG files in red (the text
        // file and the folder do not count), the stop button, the bar at
        // the position set before the previous file.
        const auto& s = f.haupt.staende;
        QCOMPARE(s.size(), std::size_t{3});
        const std::vector<int> positionen = Fortschrittspositionen(3, 3);
        for (std::size_t k = 0; k < s.size(); ++k) {
            QCOMPARE(s[k].status, QString::fromStdString(texte::Arbeitet(static_cast<int64_t>(k) + 1, 3)));
            QCOMPARE(s[k].farbe, kRot);
            QVERIFY(s[k].stop);
            QCOMPARE(s[k].fortschritt, k == 0 ? 0 : positionen[k - 1]);
        }
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), QStringLiteral("Fertig!"));
        QCOMPARE(teil::Statuszeile(f.haupt)->palette().color(QPalette::Window), Knopfgrund());
        QCOMPARE(teil::Fortschrittsbalken(f.haupt)->value(), 0);
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
        // One box: three small photos copied, their sizes summed.
        texte::Laufzahlen zahlen;
        zahlen.kopiert = 3;
        for (const char* n : {"a.jpg", "b.JPG", "c.jpg"}) {
            zahlen.quellBytes += static_cast<int64_t>(fs::file_size(ordner_ / n));
            zahlen.ausgabeBytes += static_cast<int64_t>(fs::file_size(ziel_ / (std::string("klein_") + n)));
        }
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, QString::fromStdString(texte::Zusammenfassung(zahlen)));
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kTitelFertig));
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Information);
        for (const char* n : {"klein_a.jpg", "klein_b.JPG", "klein_c.jpg"}) QVERIFY2(fs::exists(ziel_ / n), n);
        QCOMPARE(f.haupt.laufnamen.size(), std::size_t{3});
        QCOMPARE(f.haupt.laufnamen[1], std::string("b.JPG"));
    }

    void stopMitJederAntwort_data() {
        QTest::addColumn<int>("art");  // 0 &Ja, 1 &Nein, 2 Esc, 3 close box
        QTest::addColumn<bool>("geloescht");  // and "Fertig!" after it; else still "ABBRUCH!"
        QTest::newRow("Ja") << 0 << true;
        QTest::newRow("Nein") << 1 << false;
        QTest::newRow("Esc") << 2 << false;
        QTest::newRow("Schliessfeld") << 3 << false;
    }
    void stopMitJederAntwort() {
        QFETCH(int, art);
        QFETCH(bool, geloescht);
        const test::Antwort antworten[] = {test::Knopf("&Ja"), test::Knopf("&Nein"), test::Taste(Qt::Key_Escape),
                                           test::Schliessfeld()};
        umgebung_->antworten.push_back(antworten[art]);
        Fenster f;
        f.Gehe(ordner_);
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf == 2) QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
        };
        f.Starte();
        QCOMPARE(f.haupt.staende.size(), std::size_t{2});
        // The question, then the box that says the run was stopped.
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
        QCOMPARE(umgebung_->boxen[0].titel, QStringLiteral("Warnung"));
        QCOMPARE(umgebung_->boxen[0].text, QString::fromStdString(texte::LoeschFrage(ziel_.string())));
        QCOMPARE(umgebung_->boxen[1].titel, AlsText(texte::kTitelAngehalten));
        QCOMPARE(umgebung_->boxen[1].symbol, QMessageBox::Warning);
        QVERIFY(umgebung_->boxen[1].text.startsWith(
            AlsText(geloescht ? texte::kAngehaltenGeloescht : texte::kAngehalten)));
        // Nothing to open once the clean-up has removed "Komprimiert".
        QCOMPARE(umgebung_->boxen[1].knoepfe.contains(AlsText(texte::kOrdnerOeffnenKnopf)), !geloescht);
        QCOMPARE(fs::exists(ziel_), !geloescht);
        if (!geloescht) {
            QVERIFY(fs::exists(ziel_ / "klein_a.jpg"));
            QVERIFY(!fs::exists(ziel_ / "klein_b.JPG"));
        }
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(geloescht ? texte::kFertig : texte::kAbbruch));
        QVERIFY(teil::Startknopf(f.haupt)->isEnabled());
        QCOMPARE(teil::Fortschrittsbalken(f.haupt)->value(), 0);
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
        // The sources are untouched.
        QVERIFY(fs::exists(ordner_ / "b.JPG"));
    }

    // Closing during a run asks first, "Nein" the default. "Ja" stops the
    // run as the stop sign does but keeps what is done without the clean-up
    // question, and the loop ends once the run has ended; "Nein" and the
    // question's close box let the run go on to its end.
    void schliessenWaehrendDesLaufs_data() {
        QTest::addColumn<int>("antwort");  // 0 Ja, 1 Nein, 2 close box
        QTest::addColumn<bool>("endet");
        QTest::newRow("Ja") << 0 << true;
        QTest::newRow("Nein") << 1 << false;
        QTest::newRow("Schliessfeld") << 2 << false;
    }
    void schliessenWaehrendDesLaufs() {
        QFETCH(int, antwort);
        QFETCH(bool, endet);
        test::TestAnwendung eigene;
        Fenster f;
        f.Gehe(ordner_);
        std::vector<int> beendetBeiAufruf;
        f.haupt.beiEreignissen = [&](int aufruf) {
            beendetBeiAufruf.push_back(eigene.beendet);
            if (aufruf == 2) f.haupt.close();
        };
        const test::Antwort antworten[] = {test::Knopf(AlsText(texte::kJa)),
                                           test::Knopf(AlsText(texte::kNein)), test::Schliessfeld()};
        eigene.antworten.push_back(antworten[antwort]);
        f.Starte();
        QVERIFY(eigene.boxen.size() >= 1);
        QCOMPARE(eigene.boxen[0].text, AlsText(texte::kLaufBeendenFrage));
        QCOMPARE(eigene.boxen[0].standard, AlsText(texte::kNein));
        QCOMPARE(eigene.haengend, 0);
        QVERIFY(fs::exists(ziel_ / "klein_a.jpg"));
        if (endet) {
            // Only the question: no clean-up question, no end box.
            QCOMPARE(eigene.boxen.size(), std::size_t{1});
            QCOMPARE(f.haupt.staende.size(), std::size_t{2});
            QVERIFY(!fs::exists(ziel_ / "klein_c.jpg"));
            QCOMPARE(beendetBeiAufruf, (std::vector<int>{0, 0}));
            QCOMPARE(eigene.beendet, 1);
        } else {
            QCOMPARE(f.haupt.staende.size(), std::size_t{3});
            QVERIFY(fs::exists(ziel_ / "klein_c.jpg"));
            QCOMPARE(eigene.boxen.size(), std::size_t{2});
            // The run went to its end: its summary box.
            QCOMPARE(eigene.boxen[1].titel, AlsText(texte::kTitelFertig));
            QCOMPARE(eigene.beendet, 0);
        }
    }

    // The question left open while the run goes on to its end: it closes by
    // itself as the end is shown, and the window stays.
    void beendenFrageSchliesstSichAmEnde() {
        test::TestAnwendung eigene;
        Fenster f;
        f.Gehe(ordner_);
        std::promise<void> imLauf, weiter;
        std::shared_future<void> darf = weiter.get_future().share();
        f.haupt.Bruecke().BeiDateiBeginnt = [&](std::size_t k) {
            if (k != 1) return;
            imLauf.set_value();
            darf.wait();
        };
        QTest::mouseClick(teil::Startknopf(f.haupt), Qt::LeftButton);
        std::future<void> angekommen = imLauf.get_future();
        QTRY_VERIFY(angekommen.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        // The run waits in its second file; it goes on once the question shows.
        eigene.antworten.push_back([&](QMessageBox&) { weiter.set_value(); });
        f.haupt.close();
        QTRY_VERIFY_WITH_TIMEOUT(!f.haupt.LaeuftEinLauf(), 120000);
        QCOMPARE(eigene.boxen.size(), std::size_t{2});
        QCOMPARE(eigene.boxen[0].text, AlsText(texte::kLaufBeendenFrage));
        QCOMPARE(eigene.boxen[1].titel, AlsText(texte::kTitelFertig));
        QCOMPARE(eigene.haengend, 0);
        QVERIFY(fs::exists(ziel_ / "klein_c.jpg"));
        QCoreApplication::processEvents();
        QCOMPARE(eigene.beendet, 0);
    }

    // Stopped, then closed while the question is open: the question closes
    // as not answered with yes.
    void schliessenUndDannStop() {
        test::TestAnwendung eigene;
        Fenster f;
        f.Gehe(ordner_);
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf == 2) QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
        };
        eigene.antworten.push_back([&](QMessageBox&) { f.haupt.close(); });
        f.Starte();
        QCOMPARE(eigene.boxen.size(), std::size_t{1});
        QCOMPARE(eigene.boxen[0].titel, QStringLiteral("Warnung"));
        QCOMPARE(eigene.haengend, 0);
        // Counted as not answered with yes: nothing deleted.
        QVERIFY(fs::exists(ziel_ / "klein_a.jpg"));
        QCOMPARE(eigene.beendet, 1);
    }

    // With the real event loop: "Ende" during a run, answered "Ja", stops
    // it, then the loop ends with code 0.
    void echteSchleifeEndetNachDemLauf() {
        test::TestAnwendung eigene;
        eigene.anwendung.BeendeSchleife = nullptr;
        eigene.antworten.push_back(test::NurAnsehen());
        Fenster f;
        f.Gehe(ordner_);
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf == 2) QTest::mouseClick(teil::Endeknopf(f.haupt), Qt::LeftButton);
        };
        eigene.antworten.front() = test::Knopf(AlsText(texte::kJa));
        QTimer::singleShot(0, &f.haupt, [&] { QTest::mouseClick(teil::Startknopf(f.haupt), Qt::LeftButton); });
        QTimer notbremse;
        notbremse.setSingleShot(true);
        connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        notbremse.start(30000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!f.haupt.LaeuftEinLauf());
        QCOMPARE(f.haupt.staende.size(), std::size_t{2});
        QVERIFY(!fs::exists(ziel_ / "klein_c.jpg"));
        QCOMPARE(eigene.boxen.size(), std::size_t{1});
        QCOMPARE(eigene.haengend, 0);
    }

    void schliessenOhneLauf() {
        test::TestAnwendung eigene;
        Fenster f;
        QTest::mouseClick(teil::Infoknopf(f.haupt), Qt::LeftButton);
        QTest::mouseClick(teil::Endeknopf(f.haupt), Qt::LeftButton);
        QCOMPARE(eigene.beendet, 0);  // posted, not yet taken
        QCoreApplication::processEvents();
        QCOMPARE(eigene.beendet, 1);
        QVERIFY(eigene.boxen.empty());
    }

    void fehlerImLaufBleibtStehen() {
        const fs::path kaputt = tmp_->Pfad() / "kaputt";
        fs::create_directories(kaputt);
        std::vector<uint8_t> rauschen(70000);
        std::mt19937 zufall(7);
        for (uint8_t& b : rauschen) b = static_cast<uint8_t>(zufall());
            rauschen[0] = 0xFF, rauschen[1] = 0xD8, rauschen[2] = 0xFF;  // starts as a JPEG does
        test::SchreibeBytes(kaputt / "kaputt.jpg", rauschen);
        Fenster f;
        f.Gehe(kaputt);
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kTitelFehler));
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Critical);
        QVERIFY(!umgebung_->boxen[0].text.isEmpty());
        // The window shows that the run ended and is ready for the next.
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(texte::kMitFehlerBeendet));
        QCOMPARE(teil::Statuszeile(f.haupt)->palette().color(QPalette::Window), Knopfgrund());
        QCOMPARE(teil::Fortschrittsbalken(f.haupt)->value(), 0);
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
        QVERIFY(teil::Startknopf(f.haupt)->isEnabled());
        QVERIFY(f.haupt.focusWidget() != teil::Startknopf(f.haupt));
        // And goes on: the next click runs again.
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
    }

    // An error while a file is treated: the box keeps the message and names
    // the file on a line of its own; the file before it went through.
    void fehlerNenntDieDatei_data() {
        QTest::addColumn<bool>("verschwindet");  // else damaged
        QTest::newRow("beschädigt") << false;
        QTest::newRow("verschwunden") << true;
    }
    void fehlerNenntDieDatei() {
        QFETCH(bool, verschwindet);
        const fs::path ordner = tmp_->Pfad() / "fehler";
        fs::create_directories(ordner);
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) Jpeg(ordner / n);
        std::string meldung = MitPunkt(texte::kDateiNichtGefunden);
        if (!verschwindet) {
            std::vector<uint8_t> rauschen(70000);
            std::mt19937 zufall(7);
            for (uint8_t& b : rauschen) b = static_cast<uint8_t>(zufall());
            rauschen[0] = 0xFF, rauschen[1] = 0xD8, rauschen[2] = 0xFF;  // starts as a JPEG does
            test::SchreibeBytes(ordner / "b.jpg", rauschen);
            // The engine's own message for that file.
            try {
                VerarbeitePfade((ordner / "b.jpg").string(), (tmp_->Pfad() / "probe.jpg").string(), Vorgaben{});
                QFAIL("Rauschen ging als JPEG durch");
            } catch (...) {
                meldung = Fehlertext(std::current_exception());
            }
        }
        Fenster f;
        f.Gehe(ordner);
        f.haupt.beiDatei = [&](std::size_t k) {
            if (verschwindet && k == 1) fs::remove(ordner / "b.jpg");
        };
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Critical);
        // The error above what the file before it gave, in the one box.
        texte::Laufzahlen zahlen;
        zahlen.kopiert = 1;
        zahlen.quellBytes = zahlen.ausgabeBytes = static_cast<int64_t>(fs::file_size(ordner / "a.jpg"));
        QCOMPARE(umgebung_->boxen[0].text,
                 QString::fromStdString(texte::MitDateiname(meldung, "b.jpg") + "\n\n" + texte::Zusammenfassung(zahlen)));
        QVERIFY(fs::exists(ordner / "Komprimiert" / "klein_a.jpg"));
    }

    void laufImComputerOrdner() {
        Fenster f;
        teil::Ordnerauswahl(f.haupt)->WaehleOrdner({texte::kComputer});
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text,
                 QString::fromStdString(texte::OrdnerProblemMitGrund(texte::kKeinOrdnerImDateisystem)));
    }

    // A run takes the fields at its start: during the run they, the
    // folder chooser and start are locked, and a value that reaches a
    // field all the same (as a remembered value would) changes no file of
    // the run; the list stays usable but keeps its folder (Backspace, a
    // double click on a folder). After the run everything is free again.
    void laufHaeltSichAnSeinenStart() {
        const fs::path gross = tmp_->Pfad() / "gross";
        const fs::path ziel = gross / "Komprimiert";
        fs::create_directories(gross / "unter");
        for (uint32_t i = 1; i <= 3; ++i)
            test::SchreibeBytes(gross / ("f" + std::to_string(i) + ".jpg"),
                                test::ErzeugeJpeg({.breite = 400, .hoehe = 300, .muster = test::Muster::Rauschen, .saat = i}));
        Fenster f;
        f.Gehe(gross);
        const Ordnerweg weg = teil::Dateiliste(f.haupt)->Ordner();
        const QString anzahl = f.Anzahl();
        teil::Pixelfeld(f.haupt)->setText(QStringLiteral("100"));
        // A photo selected: the preview could be asked for before the run.
        teil::Dateiliste(f.haupt)->setCurrentIndex(teil::Dateiliste(f.haupt)->model()->index(f.Zeile("f1.jpg"), 0));
        QVERIFY(teil::Vorschauknopf(f.haupt)->isEnabled());
        struct Stand {
            bool felder, auswahl, start, liste;
        };
        std::vector<Stand> staende;
        // Looked at after the run: a failure in the run's hook would hold it.
        QString getippt;
        bool ordnerGehalten = false;
        QString anzahlImLauf;
        f.haupt.beiEreignissen = [&](int aufruf) {
            Hauptfenster& w = f.haupt;
            staende.push_back({teil::Pixelfeld(w)->isEnabled() || teil::Zielgroessenfeld(w)->isEnabled() ||
                                   teil::Laufoptionen(w)->Metadatenauswahl->isEnabled() ||
                                   teil::Laufoptionen(w)->Unterordnerwahl->isEnabled() || teil::Vorschauknopf(w)->isEnabled(),
                               teil::Ordnerauswahl(w)->isEnabled(),
                               teil::Startknopf(w)->isEnabled(), teil::Dateiliste(w)->isEnabled()});
            if (aufruf != 2) return;
            // Another photo selected in the run: the preview stays locked.
            teil::Dateiliste(w)->setCurrentIndex(teil::Dateiliste(w)->model()->index(f.Zeile("f2.jpg"), 0));
            QTest::keyClicks(teil::Pixelfeld(w), QStringLiteral("0"));
            getippt = teil::Pixelfeld(w)->text();
            teil::Pixelfeld(w)->setText(QStringLiteral("50"));
            teil::Dateiliste(w)->setFocus();
            QTest::keyClick(teil::Dateiliste(w), Qt::Key_Backspace);
            const int unter = f.Zeile("unter");
            if (unter >= 0) f.Doppelklick(unter);
            ordnerGehalten = teil::Dateiliste(w)->Ordner() == weg;
            anzahlImLauf = f.Anzahl();
        };
        f.Starte();
        QCOMPARE(getippt, QStringLiteral("100"));
        QVERIFY(ordnerGehalten);
        QCOMPARE(anzahlImLauf, anzahl);
        QCOMPARE(staende.size(), std::size_t{3});
        for (const Stand& s : staende) {
            QVERIFY(!s.felder && !s.auswahl && !s.start);
            QVERIFY(s.liste);
        }
        for (const char* n : {"klein_f1.jpg", "klein_f2.jpg", "klein_f3.jpg"}) {
            const Jpegbild bild = LoadJpeg((ziel / n).string());
            QCOMPARE(Pixelbreite(bild), 100);
        }
        Hauptfenster& w = f.haupt;
        for (QWidget* x : std::initializer_list<QWidget*>{teil::Pixelfeld(w), teil::Zielgroessenfeld(w), teil::Ordnerauswahl(w), teil::Startknopf(w),
                                                          teil::Laufoptionen(w)->Metadatenauswahl,
                                                          teil::Laufoptionen(w)->Unterordnerwahl})
            QVERIFY2(x->isEnabled(), qPrintable(x->objectName()));
        // The preview follows the selection again.
        teil::Dateiliste(w)->setCurrentIndex(teil::Dateiliste(w)->model()->index(f.Zeile("f3.jpg"), 0));
        QVERIFY(teil::Vorschauknopf(w)->isEnabled());
        f.Doppelklick(f.Zeile("unter"));
        QVERIFY(!(teil::Dateiliste(w)->Ordner() == weg));
    }

    // Before a run: text that is no whole number is named as typed (the
    // box ends its sentence), a number out of range as before; no run
    // starts, the window stays ready.
    void felderVorDemLauf_data() {
        QTest::addColumn<QString>("pixel");
        QTest::addColumn<QString>("kB");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Tausenderpunkt") << "1.200" << "60" << QString::fromUtf8("„1.200“ ist keine ganze Zahl.");
        QTest::newRow("hex") << "0x258" << "60" << QString::fromUtf8("„0x258“ ist keine ganze Zahl.");
        QTest::newRow("Ziel leer") << "600" << "" << QString::fromUtf8("„“ ist keine ganze Zahl.");
        QTest::newRow("Ziel null") << "600" << "0" << QString::fromStdString(texte::UngueltigeZielgroesse(0));
        QTest::newRow("Pixel negativ") << "-20" << "60" << QString::fromStdString(texte::UngueltigePixelgroesse(-20));
    }
    void felderVorDemLauf() {
        QFETCH(QString, pixel);
        QFETCH(QString, kB);
        QFETCH(QString, meldung);
        Fenster f;
        f.Gehe(ordner_);
        teil::Pixelfeld(f.haupt)->setText(pixel);
        teil::Zielgroessenfeld(f.haupt)->setText(kB);
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].symbol, QMessageBox::Critical);
        QCOMPARE(umgebung_->boxen[0].text, meldung);
        QVERIFY(f.haupt.staende.empty());
        QVERIFY(!fs::exists(ziel_));
        QVERIFY(teil::Startknopf(f.haupt)->isEnabled() && teil::Pixelfeld(f.haupt)->isEnabled());
    }

    // Enter on the focused start button starts a run, as Space does; the
    // focus leaves the locked button for the list.
    void enterAufDemStartknopf() {
        Fenster f;
        f.Gehe(ordner_);
        f.haupt.activateWindow();
        teil::Startknopf(f.haupt)->setFocus();
        QTest::keyClick(teil::Startknopf(f.haupt), Qt::Key_Return);
        QVERIFY(f.haupt.LaeuftEinLauf());
        // A second Enter goes to the list, not to "Ende".
        const bool listeHatFokus = f.haupt.focusWidget() == teil::Dateiliste(f.haupt);
        QTRY_VERIFY_WITH_TIMEOUT(!f.haupt.LaeuftEinLauf(), 120000);
        QVERIFY(listeHatFokus);
        QVERIFY(fs::exists(ziel_ / "klein_c.jpg"));
    }

    // The run goes on its own thread: while a file is in work the window
    // takes input, the stop sign is answered at once, and the run takes the
    // request up as soon as that file is done.
    void fensterAntwortetWaehrendEinerDatei() {
        Fenster f;
        f.Gehe(ordner_);
        std::promise<void> weiter;
        std::shared_future<void> darf = weiter.get_future().share();
        std::atomic<bool> inDatei = false;
        f.haupt.Bruecke().BeiDateiBeginnt = [&](std::size_t k) {
            if (k != 0) return;
            inDatei = true;
            darf.wait();
        };
        QTest::mouseClick(teil::Startknopf(f.haupt), Qt::LeftButton);
        QTRY_VERIFY(inDatei.load());
        // The run's thread waits inside the file: the window still answers.
        QTest::mouseClick(teil::Infoknopf(f.haupt), Qt::LeftButton);
        QVERIFY(f.info.isVisible());
        QVERIFY(!teil::Startknopf(f.haupt)->isEnabled());
        QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(texte::kWirdAngehalten));
        QVERIFY(f.haupt.StoppAngefordert());
        QVERIFY(f.haupt.LaeuftEinLauf());
        weiter.set_value();
        QTRY_VERIFY_WITH_TIMEOUT(!f.haupt.LaeuftEinLauf(), 60000);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kWarnung));
        QCOMPARE(umgebung_->boxen[0].standard, AlsText(texte::kNein));
        QCOMPARE(umgebung_->boxen[1].titel, AlsText(texte::kTitelAngehalten));
        // The file in work when Stop came is abandoned, not finished.
        QVERIFY(!fs::exists(ziel_ / "klein_a.jpg"));
        QVERIFY(!fs::exists(ziel_ / "klein_b.JPG"));
    }

    void infofenster() {
        Fenster f;
        QTest::mouseClick(teil::Infoknopf(f.haupt), Qt::LeftButton);
        QVERIFY(f.info.isVisible());
        QTest::mouseClick(teil::Infoknopf(f.haupt), Qt::LeftButton);
        QVERIFY(f.info.isVisible());
        QCOMPARE(QApplication::topLevelWidgets().count(&f.info), 1);
        QCOMPARE(f.info.windowTitle(), QStringLiteral("Informationen zum Programm"));
        QCOMPARE(f.info.size(), QSize(651, 438));

        // Clicks in the text and on the scroll bar leave it open; typing
        // changes nothing.
        QScrollBar* leiste = f.info.Textfeld->verticalScrollBar();
        QVERIFY(leiste->isVisible());
        QTest::mouseClick(leiste, Qt::LeftButton, {}, QPoint(leiste->width() / 2, leiste->height() - 5));
        const int gescrollt = leiste->value();
        QTest::mouseClick(f.info.Textfeld->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(f.info.isVisible());
        const QString text = f.info.Textfeld->toPlainText();
        QTest::keyClicks(f.info.Textfeld, QStringLiteral("xyz"));
        QCOMPARE(f.info.Textfeld->toPlainText(), text);

        // Esc closes it; shown again, it is where it was.
        QTest::keyClick(f.info.Textfeld, Qt::Key_Escape);
        QVERIFY(!f.info.isVisible());
        QTest::mouseClick(teil::Infoknopf(f.haupt), Qt::LeftButton);
        QVERIFY(f.info.isVisible());
        QCOMPARE(leiste->value(), gescrollt);
        QVERIFY(umgebung_->boxen.empty());
    }

    void infotext() {
        Infofenster info;
        const QTextDocument* d = info.Textfeld->document();
        QCOMPARE(d->blockCount(), 34);
        auto zeile = [&](int n) { return d->findBlockByNumber(n - 1).text(); };
        QCOMPARE(zeile(1), QStringLiteral("Informationen zum JPG-Dateiformat"));
        QCOMPARE(zeile(13), QStringLiteral("Was macht das aufgerufene Programm?"));
        // What happens to metadata, chosen in the window, and to photos
        // small enough to be copied.
        QVERIFY(zeile(16).contains(QString::fromUtf8("„Keine Metadaten“ (voreingestellt)")));
        QVERIFY(zeile(17).contains(QStringLiteral("kopiert")) && zeile(17).contains(QString::fromUtf8("Pixelgröße")));
        QCOMPARE(zeile(20), QStringLiteral("1.\tMan wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt."));
        QCOMPARE(zeile(24), QStringLiteral("ab. "));
        QCOMPARE(zeile(25), QStringLiteral("Das kann ein bisschen Zeit dauern ..."));
        QCOMPARE(zeile(28), QStringLiteral("Außerdem:"));
        QCOMPARE(zeile(34), QStringLiteral("KEINE GARANTIE FÜR DIE KORREKTHEIT DES PROGRAMMS."));
        for (int n : {2, 8, 12, 14, 18, 27, 33}) QVERIFY(zeile(n).isEmpty());
        // The two paragraphs: every line but the last ends with a blank, the last with " ...".
        for (const auto& [von, bis] : {std::pair{3, 7}, std::pair{9, 11}}) {
            for (int n = von; n < bis; ++n) QVERIFY2(zeile(n).endsWith(QLatin1Char(' ')) && zeile(n).size() > 40, qPrintable(zeile(n)));
            QVERIFY(zeile(bis).endsWith(QStringLiteral(" ...")));
        }
        QVERIFY(info.Textfeld->isReadOnly());
    }

    // The two paragraphs about the format were broken into lines by hand:
    // at the window's opening size each of their lines stays one line on
    // the screen, whatever sans-serif family the system has.
    void infotextAbsaetzeBrechenNichtUm() {
        Infofenster info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const QTextDocument* d = info.Textfeld->document();
        for (int n = 3; n <= 11; ++n) {
            const QTextBlock b = d->findBlockByNumber(n - 1);
            if (b.text().isEmpty()) continue;
            QVERIFY(b.layout());
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(QStringLiteral("Zeile %1: %2").arg(n).arg(b.text())));
        }
    }
};

QTEST_MAIN(TestHauptfenster)
#include "test_hauptfenster.moc"
