// SPDX-License-Identifier: GPL-3.0-or-later
// The windows for users of assistive technology and of the keyboard alone:
// every control has a name, the changing labels are read as they show, Tab
// and Shift+Tab walk the stated order, the stop button is pressed through
// its accessible action.
#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeView>
#include <set>

#include "Umwandlung.h"
#include "Ganzzahlfeld.h"
#include "Optionsleiste.h"
#include "Testfenster.h"
#include "Flaeche.h"
#include "UiTest.h"
#include "Umbruchknopf.h"
#include "engine/Lauf.h"
#include "Fenstertexte.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

// The name a screen reader is given: the widget's own, or else what its
// accessible interface derives (a button's or label's text).
QString NameFuerHilfsmittel(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// Widgets that only hold or frame others and have nothing to say: the
// panels, the scroll areas' viewports and corners (plain QWidget), the
// standard scroll bars and the list's header (its columns are told
// through the list's table interface), and parts that pass the focus on
// to the control they belong to (the chooser's edit line).
bool IstNurBehaelter(QWidget* w) {
    return qobject_cast<Flaeche*>(w) || w->metaObject() == &QWidget::staticMetaObject || qobject_cast<QScrollBar*>(w) ||
           qobject_cast<QHeaderView*>(w) || w->focusProxy();
}

struct Geprueft {
    QStringList ohneNamen;
    QStringList doppelt;
    std::set<QString> objekte;
};

Geprueft PruefeNamen(QWidget& fenster) {
    Geprueft g;
    std::set<QString> namenMitFokus;
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&fenster) || IstNurBehaelter(w)) continue;
        const QString wer = QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
        g.objekte.insert(w->objectName());
        const QString name = NameFuerHilfsmittel(w);
        if (name.trimmed().isEmpty()) g.ohneNamen << wer;
        // Controls the focus lands on are told apart by their names.
        if (w->focusPolicy() != Qt::NoFocus && !namenMitFokus.insert(name).second) g.doppelt << wer;
    }
    return g;
}

void Jpeg(const fs::path& p) { test::SchreibeBytes(p, test::ErzeugeJpeg({.breite = 16, .hoehe = 16})); }

}  // namespace

class TestZugang : public test::Fenstertest {
    Q_OBJECT
    fs::path ordner_;  // 3 JPG files

    void LegeAn() override {
        ordner_ = tmp_->Pfad() / "fotos";
        fs::create_directories(ordner_);
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) Jpeg(ordner_ / n);
    }

private slots:

    // Every visible control of both windows, the stop button as a run shows
    // it, has a name.
    void jedesBedienelementHatEinenNamen() {
        Fenster f;
        f.Gehe(ordner_);
        teil::Stoppknopf(f.haupt)->setVisible(true);
        f.info.show();
        for (QWidget* fenster : {static_cast<QWidget*>(&f.haupt), static_cast<QWidget*>(&f.info)}) {
            const Geprueft g = PruefeNamen(*fenster);
            QVERIFY2(g.ohneNamen.isEmpty(), qPrintable(QStringLiteral("ohne Namen: ") + g.ohneNamen.join(QStringLiteral(", "))));
            QVERIFY2(g.doppelt.isEmpty(), qPrintable(QStringLiteral("gleich benannt: ") + g.doppelt.join(QStringLiteral(", "))));
            const std::set<QString> erwartet = fenster == &f.haupt
                ? std::set<QString>{"Ordnerauswahl", "Dateiliste", "Anzahlanzeige", "ZielgroessenBeschriftung", "Statuszeile", "PixelBeschriftung", "Stoppknopf",
                                    "Zielgroessenfeld", "Pixelfeld", "Infoknopf", "Endeknopf",
                                    "Startknopf", "Fortschrittsbalken"}
                : std::set<QString>{"Textfeld"};
            for (const QString& n : erwartet) QVERIFY2(g.objekte.count(n), qPrintable(n + QStringLiteral(" nicht geprüft")));
        }
        // The fields are labelled by the captions above them as well.
        for (auto [feld, beschriftung] : {std::pair{static_cast<QWidget*>(teil::Pixelfeld(f.haupt)), teil::PixelBeschriftung(f.haupt)},
                                          std::pair{static_cast<QWidget*>(teil::Zielgroessenfeld(f.haupt)), teil::ZielgroessenBeschriftung(f.haupt)}}) {
            const auto beziehungen = QAccessible::queryAccessibleInterface(feld)->relations(QAccessible::Label);
            QCOMPARE(beziehungen.size(), 1);
            QCOMPARE(beziehungen[0].first->object(), beschriftung);
        }
    }

    // The labels whose text changes are read as what they show: the status
    // between two files and at the end, the JPG count after a change of
    // folder. A name of their own would hide what a run writes there.
    void statusUndAnzahlWerdenGelesen() {
        Fenster f;
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QStringList gelesen;
        f.haupt.beiEreignissen = [&](int) { gelesen << name(teil::Statuszeile(f.haupt)); };
        f.Gehe(ordner_);
        QCOMPARE(name(teil::Anzahlanzeige(f.haupt)), QString::fromStdString(texte::JpgAnzahl(3)));
        f.Starte();
        QStringList erwartet;
        for (int k = 1; k <= 3; ++k) erwartet << QString::fromStdString(texte::Arbeitet(k, 3));
        QCOMPARE(gelesen, erwartet);
        QCOMPARE(name(teil::Statuszeile(f.haupt)), AlsText(texte::kFertig));
        // What they are is told in their description.
        QCOMPARE(QAccessible::queryAccessibleInterface(teil::Statuszeile(f.haupt))->text(QAccessible::Description),
                 AlsText(texte::kBeschreibungStatus));
        QCOMPARE(QAccessible::queryAccessibleInterface(teil::Anzahlanzeige(f.haupt))->text(QAccessible::Description),
                 AlsText(texte::kBeschreibungAnzahl));
    }

    // With the keyboard alone: from the chooser Tab reaches every control in
    // the stated order, top down, and comes back, Shift+Tab the other way;
    // the stop sign is among them while it shows.
    void tabulatorMitTasten_data() {
        QTest::addColumn<bool>("stopSichtbar");
        QTest::newRow("vor dem Lauf") << false;
        QTest::newRow("mit Stoppknopf") << true;
    }
    void tabulatorMitTasten() {
        QFETCH(bool, stopSichtbar);
        Fenster f;
        Hauptfenster& w = f.haupt;
        teil::Stoppknopf(w)->setVisible(stopSichtbar);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(teil::Ordnerauswahl(w)));
        QList<QWidget*> vor{teil::Laufoptionen(w)->Metadatenauswahl, teil::Laufoptionen(w)->Unterordnerwahl, teil::Dateiliste(w),
                            teil::Startknopf(w)};
        if (stopSichtbar) vor << teil::Stoppknopf(w);
        vor << teil::Endeknopf(w) << teil::Pixelfeld(w) << teil::Zielgroessenfeld(w) << teil::Infoknopf(w) << teil::Ordnerauswahl(w);
        QList<QWidget*> gesehen;
        for (int i = 0; i < vor.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            gesehen << QApplication::focusWidget();
        }
        QCOMPARE(gesehen, vor);
        QList<QWidget*> zurueck;
        for (int i = vor.size() - 2; i >= 0; --i) zurueck << vor[i];
        zurueck << teil::Ordnerauswahl(w);
        gesehen.clear();
        for (int i = 0; i < zurueck.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            gesehen << QApplication::focusWidget();
        }
        QCOMPARE(gesehen, zurueck);
    }

    // The stop button takes no focus, but assistive technology presses it
    // through its action: the run stops before its next file.
    void stopDurchHilfsmittel() {
        Fenster f;
        f.Gehe(ordner_);
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf != 2) return;
            QAccessibleInterface* knopf = QAccessible::queryAccessibleInterface(teil::Stoppknopf(f.haupt));
            QCOMPARE(knopf->text(QAccessible::Name), AlsText(texte::kNameStopp));
            QVERIFY(knopf->actionInterface());
            knopf->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The press is animated: it lands once its short timer has run.
            QTRY_VERIFY(f.haupt.StoppAngefordert());
        };
        f.Starte();
        QCOMPARE(f.haupt.staende.size(), std::size_t{2});
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
        QCOMPARE(umgebung_->boxen[0].titel, AlsText(texte::kWarnung));
        QCOMPARE(umgebung_->boxen[1].titel, AlsText(texte::kTitelAngehalten));
        // Answered with its default, "Nein": nothing deleted, shown as stopped.
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(texte::kAbbruch));
    }
};

QTEST_MAIN(TestZugang)
#include "test_zugang.moc"
