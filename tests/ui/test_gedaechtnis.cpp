// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window keeps between starts (folder, fields, place and
// size), a folder dragged onto it, and the box at the end of a run with its
// button that opens "Komprimiert".
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <fstream>

#include "Eintragsliste.h"
#include "Fenstergedaechtnis.h"
#include "Fenstertexte.h"
#include "Ganzzahlfeld.h"
#include "Ordnerwahl.h"
#include "Umwandlung.h"
#include "Start.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

void Jpeg(const fs::path& p) { test::SchreibeBytes(p, test::ErzeugeJpeg({.breite = 32, .hoehe = 24})); }

void SchreibeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

QString Text(const char* t) { return QString::fromUtf8(t); }

// What the window shows: its folder, its fields, its place and size.
struct Anblick {
    std::string ordner;
    QString pixel, kB;
    QRect lage;
};
Anblick Sieh(const Hauptfenster& w) {
    return {teil::Ordnerauswahl(w)->GewaehlterOrdnerpfad(), teil::Pixelfeld(w)->text(), teil::Zielgroessenfeld(w)->text(), QRect(w.pos(), w.size())};
}

// A drag from a file manager: the drop is offered as copy or move; the
// window must never take it as a move (the file manager would delete the
// source). True when the widget took the drag and the drop.
bool ZieheAuf(QWidget* ziel, const QMimeData& daten, Qt::DropActions angebot = Qt::CopyAction | Qt::MoveAction,
              Qt::DropAction* genommen = nullptr) {
    const QPoint ort = ziel->rect().center();
    QDragEnterEvent betreten(ort, angebot, &daten, Qt::LeftButton, Qt::NoModifier);
    betreten.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(ziel, &betreten);
    if (!betreten.isAccepted()) return false;
    QDropEvent fallen(QPointF(ort), angebot, &daten, Qt::LeftButton, Qt::NoModifier);
    fallen.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(ziel, &fallen);
    if (genommen) *genommen = fallen.dropAction();
    return fallen.isAccepted();
}

// As file managers drag files: the URLs, and the same as plain text.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
    auto daten = std::make_unique<QMimeData>();
    daten->setUrls(urls);
    QStringList text;
    for (const QUrl& u : urls) text << u.toString();
    daten->setText(text.join(QLatin1Char('\n')));
    return daten;
}

}  // namespace

class TestGedaechtnis : public test::Fenstertest {
    Q_OBJECT
    fs::path ordner_;  // 2 JPG files
    fs::path anderer_;  // 1 JPG file
    fs::path datei_;

    void LegeAn() override {
        ordner_ = tmp_->Pfad() / "Fotos, Sommer";
        anderer_ = tmp_->Pfad() / "Übernachtung";
        datei_ = tmp_->Pfad() / "einstellungen.conf";
        fs::create_directories(ordner_);
        fs::create_directories(anderer_);
        Jpeg(ordner_ / "a.jpg");
        Jpeg(ordner_ / "b.jpg");
        Jpeg(anderer_ / "c.jpg");
    }

    // The window as it stands without any memory (its defaults, placed on
    // the test's screen).
    Anblick Vorgabe() {
        Fenstergedaechtnis leer(AlsText((tmp_->Pfad() / "leer.conf").string()));
        Fenster f;
        RichteStartEin(f.haupt, leer, nullptr);
        return Sieh(f.haupt);
    }

private slots:

    // The settings file is the desktop's usual one of the program.
    void dateiImEinstellungsordner() {
        const Fenstergedaechtnis g;
        const QString erwartet = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quendrix/Quendrix.conf");
        QCOMPARE(g.Datei(), erwartet);
    }

    // A window closed with a folder, fields, a place and size: the next one
    // starts with all of them; a field left invalid keeps what was
    // remembered before.
    void zweiFensterNacheinander() {
        Fenstergedaechtnis g(AlsText(datei_.string()));
        // The quit request of closing cannot be taken back.
        test::TestAnwendung eigene;
        const Anblick vorgabe = Vorgabe();
        const QRect lage(40, 30, 700, 450);
        {
            Fenster f;
            RichteStartEin(f.haupt, g, nullptr);
            QCOMPARE(Sieh(f.haupt).ordner, vorgabe.ordner);
            QCOMPARE(teil::Pixelfeld(f.haupt)->text(), vorgabe.pixel);
            f.Gehe(ordner_);
            teil::Pixelfeld(f.haupt)->setText(QStringLiteral("800"));
            teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("45"));
            f.haupt.move(lage.topLeft());
            f.haupt.resize(lage.size());
            f.haupt.close();
        }
        {
            Fenster f;
            RichteStartEin(f.haupt, g, nullptr);
            const Anblick a = Sieh(f.haupt);
            QCOMPARE(a.ordner, ordner_.string());
            QCOMPARE(a.pixel, QStringLiteral("800"));
            QCOMPARE(a.kB, QStringLiteral("45"));
            QCOMPARE(a.lage, lage);
            // The count follows the folder as with a pick in the chooser.
            QCOMPARE(f.Anzahl(), AlsText(texte::JpgAnzahl(2)));
            teil::Pixelfeld(f.haupt)->setText(QStringLiteral("abc"));
            teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("0"));
            f.haupt.close();
        }
        const Erinnerung e = g.Lies();
        QCOMPARE(e.pixel, std::optional<int32_t>(800));
        QCOMPARE(e.kB, std::optional<int32_t>(45));
    }

    // A run's start writes what the window shows, before the run ends.
    void lauftStartMerkt() {
        Fenstergedaechtnis g(AlsText(datei_.string()));
        Fenster f;
        RichteStartEin(f.haupt, g, nullptr);
        f.Gehe(anderer_);
        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("33"));
        std::optional<Erinnerung> imLauf;
        f.haupt.beiEreignissen = [&](int) {
            if (!imLauf) imLauf = g.Lies();
        };
        f.Starte();
        QVERIFY(imLauf);
        QCOMPARE(imLauf->ordner, std::optional<std::string>(anderer_.string()));
        QCOMPARE(imLauf->kB, std::optional<int32_t>(33));
        QCOMPARE(imLauf->pixel, std::optional<int32_t>(600));
    }

    // A remembered folder that is gone, or a file now, or a path that is no
    // path: the view starts where it does without memory; the rest is
    // taken.
    void ordnerWeg_data() {
        QTest::addColumn<int>("art");
        QTest::newRow("geloescht") << 0;
        QTest::newRow("jetzt eine Datei") << 1;
        QTest::newRow("relativ") << 2;
        QTest::newRow("leer") << 3;
    }
    void ordnerWeg() {
        QFETCH(int, art);
        const Anblick vorgabe = Vorgabe();
        Fenstergedaechtnis g(AlsText(datei_.string()));
        const fs::path weg = tmp_->Pfad() / "weg";
        const std::string ordner[] = {weg.string(), weg.string(), "Fotos/Sommer", ""};
        g.Schreibe({ordner[art], 640, 70, std::nullopt, std::nullopt, std::nullopt});
        if (art == 1) SchreibeText(weg, "kein Ordner");
        Fenster f;
        RichteStartEin(f.haupt, g, nullptr);
        QCOMPARE(Sieh(f.haupt).ordner, vorgabe.ordner);
        QCOMPARE(teil::Pixelfeld(f.haupt)->text(), QStringLiteral("640"));
        QCOMPARE(teil::Zielgroessenfeld(f.haupt)->text(), QStringLiteral("70"));
    }

    // A folder given at start wins over the remembered one (a photo given:
    // its folder); one that cannot be shown leaves the remembered one.
    void startordnerGewinnt_data() {
        QTest::addColumn<QString>("gegeben");
        QTest::addColumn<bool>("gewinnt");
        QTest::newRow("Ordner") << QStringLiteral("ANDERER") << true;
        QTest::newRow("Foto") << QStringLiteral("ANDERER/c.jpg") << true;
        QTest::newRow("fehlt") << QStringLiteral("ANDERER/fehlt") << false;
    }
    void startordnerGewinnt() {
        QFETCH(QString, gegeben);
        QFETCH(bool, gewinnt);
        gegeben.replace(QStringLiteral("ANDERER"), AlsText(anderer_.string()));
        Fenstergedaechtnis g(AlsText(datei_.string()));
        g.Schreibe({ordner_.string(), 700, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        Fenster f;
        RichteStartEin(f.haupt, g, AlsBytes(gegeben).c_str());
        QCOMPARE(Sieh(f.haupt).ordner, (gewinnt ? anderer_ : ordner_).string());
        QCOMPARE(teil::Pixelfeld(f.haupt)->text(), QStringLiteral("700"));
    }

    // The file edited by hand: each value that is no usable one is left
    // out, the others are taken.
    void vonHandBearbeitet_data() {
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<int>("pixel");  // 0: none
        QTest::addColumn<int>("kB");
        QTest::addColumn<QRect>("lage");  // null: none
        const QString lage = QStringLiteral("Links=10\nOben=20\nBreite=500\nHoehe=400\n");
        const QRect gut(10, 20, 500, 400);
        QTest::newRow("alles gut") << QStringLiteral("Pixel=800\nZielgroesse=45\n") + lage << 800 << 45 << gut;
        QTest::newRow("wie im Feld") << QStringLiteral("Pixel=0800\nZielgroesse=45\n") << 800 << 45 << QRect();
        QTest::newRow("keine Ziffern") << QStringLiteral("Pixel=$320\nZielgroesse=+45\n") << 0 << 0 << QRect();
        QTest::newRow("Wörter") << QStringLiteral("Pixel=groß\nZielgroesse=45 kB\n") + lage << 0 << 0 << gut;
        QTest::newRow("null und weniger") << QStringLiteral("Pixel=0\nZielgroesse=-60\n") << 0 << 0 << QRect();
        QTest::newRow("zu groß") << QStringLiteral("Pixel=99999999999\nZielgroesse=2147483648\n") << 0 << 0 << QRect();
        QTest::newRow("Liste") << QStringLiteral("Pixel=600, 800\nZielgroesse=\n") << 0 << 0 << QRect();
        QTest::newRow("winzig") << QStringLiteral("Links=0\nOben=0\nBreite=99\nHoehe=400\n") << 0 << 0 << QRect();
        QTest::newRow("riesig") << QStringLiteral("Links=0\nOben=0\nBreite=500\nHoehe=16385\n") << 0 << 0 << QRect();
        QTest::newRow("weit weg") << QStringLiteral("Links=-100001\nOben=0\nBreite=500\nHoehe=400\n") << 0 << 0 << QRect();
        QTest::newRow("Lage halb") << QStringLiteral("Links=10\nOben=20\nBreite=500\n") << 0 << 0 << QRect();
        QTest::newRow("am Rand") << QStringLiteral("Links=-100000\nOben=100000\nBreite=100\nHoehe=16384\n") << 0 << 0
                                 << QRect(-100000, 100000, 100, 16384);
    }
    void vonHandBearbeitet() {
        QFETCH(QString, inhalt);
        QFETCH(int, pixel);
        QFETCH(int, kB);
        QFETCH(QRect, lage);
        SchreibeText(datei_, "[Hauptfenster]\n" + AlsBytes(inhalt));
        const Erinnerung e = Fenstergedaechtnis(AlsText(datei_.string())).Lies();
        QCOMPARE(e.pixel, pixel ? std::optional<int32_t>(pixel) : std::nullopt);
        QCOMPARE(e.kB, kB ? std::optional<int32_t>(kB) : std::nullopt);
        QCOMPARE(e.lage, lage.isNull() ? std::nullopt : std::optional<QRect>(lage));
    }

    // A file that is no settings file at all, and values that are none: the
    // window starts as without memory.
    void unbrauchbareDatei() {
        const Anblick vorgabe = Vorgabe();
        test::SchreibeBytes(datei_, {0xFF, 0xD8, 0x00, '[', '\n', 0x01, '=', '='});
        for (int runde = 0; runde < 2; ++runde) {
            Fenstergedaechtnis g(AlsText(datei_.string()));
            Fenster f;
            RichteStartEin(f.haupt, g, nullptr);
            const Anblick a = Sieh(f.haupt);
            QCOMPARE(a.ordner, vorgabe.ordner);
            QCOMPARE(a.pixel, vorgabe.pixel);
            QCOMPARE(a.kB, vorgabe.kB);
            QCOMPARE(a.lage, vorgabe.lage);
            SchreibeText(datei_, "[Hauptfenster]\nOrdner=@Rect(1 2 3 4)\nPixel=@Size(1 2)\nBreite=@Invalid()\n");
        }
    }

    // A first start, nothing remembered: the window in the middle of its
    // screen, the status saying where to choose a folder until one is
    // chosen. A remembered size below the window's minimum (a window once
    // shrunk to almost nothing) is no usable size: the default stands.
    void ersterStart() {
        Fenstergedaechtnis g(AlsText(datei_.string()));
        {
            Fenster f;
            const QSize vorgabe = f.haupt.size();
            RichteStartEin(f.haupt, g, nullptr);
            const QRect flaeche = f.haupt.screen()->availableGeometry();
            const QPoint mitte = QRect(f.haupt.pos(), f.haupt.size()).center();
            QVERIFY2((mitte - flaeche.center()).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(mitte.x()).arg(mitte.y())));
            QCOMPARE(f.haupt.size(), vorgabe);
            QCOMPARE(teil::Statuszeile(f.haupt)->text(), Text(texte::kOrdnerWaehlen));
            f.Gehe(ordner_);
            QCOMPARE(teil::Statuszeile(f.haupt)->text(), Text(texte::kStatusAnfang));
        }
        g.Schreibe({ordner_.string(), std::nullopt, std::nullopt, QRect(40, 30, 170, 120), std::nullopt, std::nullopt});
        Fenster f;
        const QSize vorgabe = f.haupt.size();
        RichteStartEin(f.haupt, g, nullptr);
        QCOMPARE(f.haupt.size(), vorgabe);
        QVERIFY(f.haupt.pos() != QPoint(40, 30));
        // A remembered folder needs no hint.
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), Text(texte::kStatusAnfang));
        QVERIFY(!Fenstergedaechtnis(AlsText(datei_.string())).Lies(f.haupt.minimumSize()).lage);
    }

    // A settings folder that cannot be written (here a file stands where it
    // would be): the window starts with its defaults, and a run starts and
    // the window closes without a box about it.
    void nichtSchreibbar() {
        SchreibeText(tmp_->Pfad() / "belegt", "eine Datei");
        Fenstergedaechtnis g(AlsText((tmp_->Pfad() / "belegt" / "Quendrix.conf").string()));
        test::TestAnwendung eigene;
        const Anblick vorgabe = Vorgabe();
        Fenster f;
        RichteStartEin(f.haupt, g, nullptr);
        const Anblick a = Sieh(f.haupt);
        QCOMPARE(a.ordner, vorgabe.ordner);
        QCOMPARE(a.pixel, vorgabe.pixel);
        f.Gehe(anderer_);
        f.Starte();
        f.haupt.close();
        QCOMPARE(eigene.boxen.size(), std::size_t{1});
        QCOMPARE(eigene.boxen[0].titel, Text(texte::kTitelFertig));
        QVERIFY(fs::is_regular_file(tmp_->Pfad() / "belegt"));
    }

    // Folder names as the file system has them: not UTF-8, with a comma,
    // with characters the settings format escapes.
    void ordnernamenBleibenGanz_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Latin-1") << QByteArray("Fotos \xE4lter");
        QTest::newRow("Komma") << QByteArray("a, b");
        QTest::newRow("Zeichen") << QByteArray("x=\"y\";#[z]\\@Rect(1 2 3 4)");
        QTest::newRow("Umlaut") << QByteArray("Übernachtung");
    }
    void ordnernamenBleibenGanz() {
        QFETCH(QByteArray, name);
        const std::string pfad = (tmp_->Pfad() / name.toStdString()).string();
        Fenstergedaechtnis(AlsText(datei_.string()))
            .Schreibe({pfad, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        QCOMPARE(Fenstergedaechtnis(AlsText(datei_.string())).Lies().ordner, std::optional<std::string>(pfad));
    }

    // A folder or photo dragged from a file manager opens the folder, also
    // dropped on a field; anything else is refused and changes nothing.
    void ziehen_data() {
        // Each word a URL: ordner, foto (in it), latin (a folder whose name
        // is no UTF-8), fremd (http), fehlt, server (file on another
        // machine), localhost.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("ziel");  // 0 window, 1 pixel field, 2 chooser's field, 3 folder view
        QTest::addColumn<int>("angebot");  // Qt::DropActions
        QTest::addColumn<QString>("gezeigt");  // "anderer", "latin"; empty: refused
        const int beides = Qt::CopyAction | Qt::MoveAction;
        const QString anderer = QStringLiteral("anderer");
        QTest::newRow("Ordner") << QStringList{"ordner"} << 0 << beides << anderer;
        QTest::newRow("Foto") << QStringList{"foto"} << 0 << beides << anderer;
        QTest::newRow("kein UTF-8") << QStringList{"latin"} << 0 << beides << QStringLiteral("latin");
        QTest::newRow("aufs Pixelfeld") << QStringList{"ordner"} << 1 << beides << anderer;
        QTest::newRow("aufs Ordnerfeld") << QStringList{"foto"} << 2 << beides << anderer;
        QTest::newRow("auf die Liste") << QStringList{"ordner"} << 3 << beides << anderer;
        QTest::newRow("nur verknuepfen") << QStringList{"ordner"} << 0 << int(Qt::LinkAction) << anderer;
        QTest::newRow("erst fremd") << QStringList{"fremd", "fehlt", "ordner"} << 0 << beides << anderer;
        QTest::newRow("localhost") << QStringList{"localhost"} << 0 << beides << anderer;
        QTest::newRow("nur verschieben") << QStringList{"ordner"} << 0 << int(Qt::MoveAction) << QString();
        QTest::newRow("fremd") << QStringList{"fremd"} << 0 << beides << QString();
        QTest::newRow("anderer Rechner") << QStringList{"server"} << 0 << beides << QString();
        QTest::newRow("fehlt") << QStringList{"fehlt"} << 0 << beides << QString();
        QTest::newRow("fehlt aufs Feld") << QStringList{"fehlt"} << 1 << beides << QString();
        QTest::newRow("keine") << QStringList{} << 0 << beides << QString();
    }
    void ziehen() {
        QFETCH(QStringList, urls);
        QFETCH(int, ziel);
        QFETCH(int, angebot);
        QFETCH(QString, gezeigt);
        const fs::path latin = tmp_->Pfad() / "Fotos \xE4lter";
        fs::create_directory(latin);
        const auto url = [&](const QString& art) {
            const QString pfad = AlsText(anderer_.string());
            if (art == QStringLiteral("ordner")) return QUrl::fromLocalFile(pfad);
            if (art == QStringLiteral("foto")) return QUrl::fromLocalFile(AlsText((anderer_ / "c.jpg").string()));
            if (art == QStringLiteral("fehlt")) return QUrl::fromLocalFile(AlsText((tmp_->Pfad() / "fehlt").string()));
            if (art == QStringLiteral("fremd")) return QUrl(QStringLiteral("https://example.org") + pfad);
            if (art == QStringLiteral("latin"))
                return QUrl::fromEncoded("file://" + QByteArray::fromStdString(latin.string()).toPercentEncoding("/"));
            QUrl u = QUrl::fromLocalFile(pfad);
            u.setHost(art);
            return u;
        };
        QList<QUrl> liste;
        for (const QString& u : urls) liste << url(u);
        Fenster f;
        f.Gehe(ordner_);
        QWidget* ziele[] = {&f.haupt, teil::Pixelfeld(f.haupt), teil::Ordnerauswahl(f.haupt)->lineEdit(), teil::Dateiliste(f.haupt)->viewport()};
        const QString feldVorher = teil::Pixelfeld(f.haupt)->text();
        Qt::DropAction genommen = Qt::IgnoreAction;
        const bool angenommen = ZieheAuf(ziele[ziel], *Urls(liste), Qt::DropActions(angebot), &genommen);
        QCOMPARE(angenommen, !gezeigt.isEmpty());
        const fs::path erwartet = gezeigt.isEmpty() ? ordner_ : gezeigt == QStringLiteral("latin") ? latin : anderer_;
        QCOMPARE(QByteArray::fromStdString(Sieh(f.haupt).ordner), QByteArray::fromStdString(erwartet.string()));
        // The count follows the folder shown.
        QCOMPARE(f.Anzahl(), AlsText(texte::JpgAnzahl(erwartet == ordner_ ? 2 : erwartet == anderer_ ? 1 : 0)));
        if (angenommen) QVERIFY(genommen == Qt::CopyAction || genommen == Qt::LinkAction);
        QCOMPARE(teil::Pixelfeld(f.haupt)->text(), feldVorher);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{0});
    }

    // Text dragged onto a field is still the field's.
    void textBleibtBeimFeld() {
        Fenster f;
        f.Gehe(ordner_);
        teil::Pixelfeld(f.haupt)->clear();
        QMimeData text;
        text.setText(QStringLiteral("1024"));
        QVERIFY(ZieheAuf(teil::Pixelfeld(f.haupt), text));
        QCOMPARE(teil::Pixelfeld(f.haupt)->text(), QStringLiteral("1024"));
        QCOMPARE(Sieh(f.haupt).ordner, ordner_.string());
    }

    // While a run goes its folder stays in view: a drop is refused.
    void ziehenImLauf() {
        Fenster f;
        f.Gehe(ordner_);
        std::vector<bool> angenommen;
        f.haupt.beiEreignissen = [&](int) {
            angenommen.push_back(ZieheAuf(&f.haupt, *Urls({QUrl::fromLocalFile(AlsText(anderer_.string()))})));
        };
        f.Starte();
        QCOMPARE(angenommen, (std::vector<bool>{false, false}));
        QCOMPARE(Sieh(f.haupt).ordner, ordner_.string());
        // After the run the same drop is taken.
        QVERIFY(ZieheAuf(&f.haupt, *Urls({QUrl::fromLocalFile(AlsText(anderer_.string()))})));
        QCOMPARE(Sieh(f.haupt).ordner, anderer_.string());
    }

    // The box at the end of a run: its text and its default as before, a
    // second button that opens the run's "Komprimiert"; a failure to open
    // is told, and the lists of the run follow all the same.
    void fertigboxOeffnetOrdner_data() {
        QTest::addColumn<int>("antwort");  // 0 Enter, 1 Esc, 2 the second button
        QTest::addColumn<bool>("oeffnenGelingt");
        QTest::newRow("Enter") << 0 << true;
        QTest::newRow("Esc") << 1 << true;
        QTest::newRow("Ordner oeffnen") << 2 << true;
        QTest::newRow("Oeffnen misslingt") << 2 << false;
    }
    void fertigboxOeffnetOrdner() {
        QFETCH(int, antwort);
        QFETCH(bool, oeffnenGelingt);
        const test::Antwort antworten[] = {test::Taste(Qt::Key_Return), test::Taste(Qt::Key_Escape),
                                           test::Knopf(Text(texte::kOrdnerOeffnenKnopf))};
        umgebung_->antworten.push_back(antworten[antwort]);
        // One file under the target: listed in a box after the end.
        test::SchreibeBytes(ordner_ / "c.jpg", test::ErzeugeJpeg({.breite = 300, .hoehe = 200, .muster = test::Muster::Rauschen}));
        Fenster f;
        f.Gehe(ordner_);
        teil::Zielgroessenfeld(f.haupt)->setText(QStringLiteral("1"));
        QStringList geoeffnet;
        teil::Dateiliste(f.haupt)->Oeffne = [&](const QString& p) {
            geoeffnet << p;
            return oeffnenGelingt;
        };
        // The view moves on during the run: the box opens the run's folder.
        f.haupt.beiEreignissen = [&](int aufruf) {
            if (aufruf == 1) f.Gehe(anderer_);
        };
        f.Starte();
        const QString ziel = AlsText((ordner_ / "Komprimiert").string());
        const auto& b = umgebung_->boxen;
        QVERIFY(b.size() >= 1);
        QCOMPARE(b[0].titel, Text(texte::kTitelHinweise));
        QVERIFY(b[0].text.contains(Text(texte::kUeberZielKopf)));
        QCOMPARE(b[0].standard, Text(texte::kOk));
        QVERIFY(b[0].knoepfe.contains(Text(texte::kOk)));
        QVERIFY(b[0].knoepfe.contains(Text(texte::kOrdnerOeffnenKnopf)));
        QCOMPARE(b[0].knoepfe.size(), 2);
        QCOMPARE(geoeffnet, antwort == 2 ? QStringList{ziel} : QStringList{});
        std::size_t n = 1;
        if (antwort == 2 && !oeffnenGelingt) {
            QCOMPARE(b[1].text, AlsText(MitPunkt(texte::OrdnerOeffnenFehlgeschlagen(AlsBytes(ziel)))));
            n = 2;
        }
        QCOMPARE(b.size(), n);
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), Text(texte::kFertig));
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
    }
};

QTEST_MAIN(TestGedaechtnis)
#include "test_gedaechtnis.moc"
