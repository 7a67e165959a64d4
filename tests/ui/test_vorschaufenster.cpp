// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the selected photo: the button follows the selection, the
// dialog shows the run's figures for the photo at the fields' values, the
// photo upright, and writes nothing.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <set>

#include "Umwandlung.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "Eintragsliste.h"
#include "Fenstertexte.h"
#include "Ganzzahlfeld.h"
#include "Hauptfenster.h"
#include "Vorschaufenster.h"
#include "referenz/Pfade.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

std::set<std::string> Liste(const fs::path& ordner) {
    std::set<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
    return namen;
}

QString GroesseText(int64_t bytes) { return QString::fromStdString(texte::Groesse(bytes)); }

void Waehle(Fenster& f, const std::string& name) {
    const int zeile = f.Zeile(name);
    QVERIFY(zeile >= 0);
    teil::Dateiliste(f.haupt)->setCurrentIndex(teil::Dateiliste(f.haupt)->model()->index(zeile, 0));
}

QRgb Farbe(const QImage& bild, int x, int y) { return bild.pixel(x, y); }

bool Nahe(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
}

}  // namespace

class TestVorschaufenster : public test::Fenstertest {
    Q_OBJECT
    fs::path ordner_;

    void LegeAn() override {
        ordner_ = tmp_->Pfad() / "fotos";
        fs::create_directories(ordner_ / "unter");
        test::SchreibeBytes(ordner_ / "gross.jpg",
                            test::ErzeugeJpeg({.breite = 1600, .hoehe = 1200, .muster = test::Muster::Rauschen}));
        test::SchreibeBytes(ordner_ / "klein.jpg", test::ErzeugeJpeg({.breite = 320, .hoehe = 240}));
        // A phone's photo stored sideways (red, green above; blue, white
        // below), to be turned clockwise.
        test::SchreibeBytes(ordner_ / "hochkant.jpg",
                            test::ErzeugeJpeg({.breite = 1200, .hoehe = 900, .orientierung = 6,
                                               .muster = test::Muster::Quadranten}));
        std::ofstream(ordner_ / "notiz.txt") << "keine JPG-Datei";
    }

    // The preview of a file, shown once computed.
    Vorschaufenster* Vorschau(Fenster& f, const std::string& name) {
        Waehle(f, name);
        if (!teil::Vorschauknopf(f.haupt)->isEnabled()) return nullptr;
        QTest::mouseClick(teil::Vorschauknopf(f.haupt), Qt::LeftButton);
        Vorschaufenster* v = f.haupt.OffeneVorschau();
        if (!v) return nullptr;
        // Computed on a thread of its own: the window has not heard of it yet.
        if (v->Meldung->text() != AlsText(texte::kWirdBerechnet)) return nullptr;
        return QTest::qWaitFor([v] { return v->Fertig(); }, 120000) ? v : nullptr;
    }

private slots:
    void knopfNurFuerEinJpg() {
        Fenster f;
        f.Gehe(ordner_);
        QVERIFY(!teil::Vorschauknopf(f.haupt)->isEnabled());
        for (const char* name : {"notiz.txt", "unter"}) {
            Waehle(f, name);
            QVERIFY2(!teil::Vorschauknopf(f.haupt)->isEnabled(), name);
        }
        Waehle(f, "gross.jpg");
        QVERIFY(teil::Vorschauknopf(f.haupt)->isEnabled());
        // Another folder: nothing selected any more.
        f.Gehe(ordner_ / "unter");
        QVERIFY(!teil::Vorschauknopf(f.haupt)->isEnabled());
    }

    // The figures are the run's for the same file and settings; nothing is
    // written in the folder.
    void zeigtDieAngabenDesLaufs() {
        Fenster f;
        f.Gehe(ordner_);
        teil::Pixelfeld(f.haupt)->setText(QStringLiteral("500"));
        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("40"));
        const std::set<std::string> vorher = Liste(ordner_);
        Vorschaufenster* v = Vorschau(f, "gross.jpg");
        QVERIFY(v);
        QCOMPARE(Liste(ordner_), vorher);

        const test::TempOrdner lauf;
        const Ergebnis e = VerarbeitePfade(ordner_ / "gross.jpg", lauf / "k.jpg", {500, 40});
        QCOMPARE(v->windowTitle(), QString::fromStdString(texte::VorschauTitel("gross.jpg")));
        QCOMPARE(v->OriginalAngaben->text(), QString::fromStdString(texte::Pixelmasse(1600, 1200)) + "\n" +
                                                 GroesseText(static_cast<int64_t>(fs::file_size(ordner_ / "gross.jpg"))));
        QCOMPARE(v->AusgabeAngaben->text(), QString::fromStdString(texte::Pixelmasse(e.breite, e.hoehe)) + "\n" +
                                                GroesseText(e.bytes) + "\n" +
                                                QString::fromStdString(texte::Qualitaet(e.qualitaet)));
        QVERIFY(v->Meldung->isHidden());
        // The output at its pixel size, the original whole, as it is less
        // than four times larger.
        QCOMPARE(v->Ausgabeansicht->Bild().size(), QSize(500, 375));
        QCOMPARE(v->Originalansicht->Bild().size(), QSize(1600, 1200));
        QTest::keyClick(v, Qt::Key_Escape);
        QTRY_VERIFY(!f.haupt.OffeneVorschau());
    }

    void hochkantUndKopiert() {
        Fenster f;
        f.Gehe(ordner_);
        // A target small enough for its plain quadrants to be shrunk.
        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("8"));
        Vorschaufenster* v = Vorschau(f, "hochkant.jpg");
        QVERIFY(v);
        QVERIFY(!v->AusgabeAngaben->text().startsWith(AlsText(texte::kWirdUnveraendertKopiert)));
        // Upright in both halves: blue top left, red top right.
        QCOMPARE(v->Originalansicht->Bild().size(), QSize(900, 1200));
        QCOMPARE(v->Ausgabeansicht->Bild().size(), QSize(450, 600));
        for (const Bildansicht* seite : {v->Originalansicht, v->Ausgabeansicht}) {
            const QImage& b = seite->Bild();
            QVERIFY(Nahe(Farbe(b, 10, 10), qRgb(0, 0, 255)));
            QVERIFY(Nahe(Farbe(b, b.width() - 10, 10), qRgb(255, 0, 0)));
        }
        QVERIFY(v->OriginalAngaben->text().startsWith(QString::fromStdString(texte::Pixelmasse(900, 1200))));
        // A click off the middle of the fitted output shows that spot at
        // 100 %, the same area of both halves at the same scale: where the
        // quadrants meet lies at the same place in each.
        QTest::mouseClick(v->Ausgabeansicht, Qt::LeftButton, {},
                          QPoint(v->Ausgabeansicht->width() * 2 / 5, v->Ausgabeansicht->height() * 2 / 5));
        QCOMPARE(v->Massstabwahl->currentText(), QString::fromStdString(texte::Prozent(100)));
        const QImage links = v->Originalansicht->grab().toImage();
        const QImage rechts = v->Ausgabeansicht->grab().toImage();
        QCOMPARE(links.size(), rechts.size());
        int anders = 0;
        for (int y = 0; y < links.height(); y += 4)
            for (int x = 0; x < links.width(); x += 4) anders += !Nahe(links.pixel(x, y), rechts.pixel(x, y));
        QVERIFY2(anders * 16 * 50 < links.width() * links.height(), qPrintable(QString::number(anders)));

        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("60"));
        v = Vorschau(f, "klein.jpg");
        QVERIFY(v);
        QCOMPARE(v->AusgabeAngaben->text(), AlsText(texte::kWirdUnveraendertKopiert) + "\n" +
                                                QString::fromStdString(texte::Pixelmasse(320, 240)) + "\n" +
                                                GroesseText(static_cast<int64_t>(fs::file_size(ordner_ / "klein.jpg"))));
        QCOMPARE(v->Ausgabeansicht->Bild().size(), QSize(320, 240));
        QVERIFY(!fs::exists(ordner_ / "Komprimiert"));
    }

    // A field without a valid size is named instead of computing.
    void ungueltigesFeld() {
        Fenster f;
        f.Gehe(ordner_);
        teil::Pixelfeld(f.haupt)->setText(QString());
        Vorschaufenster* v = Vorschau(f, "gross.jpg");
        QVERIFY(v);
        QCOMPARE(v->Meldung->text(), QString::fromStdString(texte::UngueltigePixelgroesse(teil::Pixelfeld(f.haupt)->Zahl())));
        QVERIFY(v->Ausgabeansicht->Bild().isNull());
    }

    // The list's context menu offers it for a JPG file; a double click
    // still opens the photo with the desktop's program.
    void kontextmenueUndDoppelklick() {
        Fenster f;
        f.Gehe(ordner_);
        Waehle(f, "gross.jpg");
        bool angeboten = false;
        QTimer::singleShot(0, [&angeboten] {
            auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menue) return;
            for (QAction* a : menue->actions())
                if (a->text() == AlsText(texte::kMenueVorschau)) {
                    angeboten = true;
                    menue->setActiveAction(a);
                    QTest::keyClick(menue, Qt::Key_Return);
                    return;
                }
            menue->close();
        });
        Eintragsliste* liste = teil::Dateiliste(f.haupt);
        const QRect zeile = liste->visualRect(liste->currentIndex());
        emit liste->customContextMenuRequested(zeile.center());
        QVERIFY(angeboten);
        QVERIFY(f.haupt.OffeneVorschau());
        f.haupt.OffeneVorschau()->close();
        QTRY_VERIFY(!f.haupt.OffeneVorschau());

        f.Doppelklick(f.Zeile("gross.jpg"));
        QCOMPARE(f.geoeffnet, QStringList{QString::fromStdString((ordner_ / "gross.jpg").string())});
        QVERIFY(!f.haupt.OffeneVorschau());
    }
};

QTEST_MAIN(TestVorschaufenster)
#include "test_vorschaufenster.moc"
