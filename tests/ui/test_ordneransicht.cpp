// SPDX-License-Identifier: GPL-3.0-or-later
// The folder view: root and computer folder, entries and columns, moving by
// pick, double click and keys, the chooser's items and notifications, the
// watcher, renaming.
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <fstream>
#include <tuple>
#include <thread>

#include "Fenstertexte.h"
#include "Ordnerwahl.h"
#include "Umwandlung.h"
#include "Eintragsliste.h"
#include "UiTest.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Texte.h"
#include "Fenstertexte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;

namespace {

// Creates the file or replaces its whole content. The stream is closed before the function
// returns, so size and content are final for whatever reads the folder next.
void Datei(const fs::path& p, const std::string& inhalt = "x") { std::ofstream(p) << inhalt; }

// Chooser and list linked as on the main window.
struct Ansicht {
    // Owns the chooser and the list as their parent widget. It is declared first because both are
    // created with it in the initialiser list, and it is destroyed after the spies that watch
    // them.
    QWidget fenster;
    Ordnerwahl* combo;
    Eintragsliste* liste;
    // The spies are attached before the constructor body runs, so a notification sent while the
    // view is being set up would be counted too.
    QSignalSpy change;
    QSignalSpy dblClick;
    // The paths the list asked to open, in order. Nothing is really opened.
    QStringList geoeffnet;
    // What the list is told about the outcome of opening; false leads to the error box.
    bool oeffnenGelingt = true;
    bool hatProgramm = true;

    Ansicht()
        : combo(new Ordnerwahl(&fenster)),
          liste(new Eintragsliste(&fenster)),
          change(combo, &Ordnerwahl::Gewechselt),
          dblClick(liste, &Eintragsliste::Doppelgeklickt) {
        fenster.resize(447, 431);
        combo->setGeometry(8, 8, 425, 25);
        liste->setGeometry(1, 41, 445, 389);
        // Takes the place of the desktop's own opening, so a double click in a test starts no
        // program and leaves a trace that can be checked.
        liste->Oeffne = [this](const QString& p) {
            geoeffnet << p;
            return oeffnenGelingt;
        };
        liste->HatProgramm = [this](const QString&) { return hatProgramm; };
        // Chooser and list have to know each other before the first folder is shown: a pick in one
        // moves the other, in both directions.
        combo->SetzeListe(liste);
        liste->SetzeAuswahl(combo);
        liste->ZeigeOrdner({});
        fenster.show();
    }

    // The way is dereferenced unchecked, so the folder has to be an absolute path, though it need
    // not exist. The pick sends one Gewechselt, and tests that count later notifications clear the
    // spy first.
    void Gehe(const fs::path& ordner) { combo->WaehleOrdner(*Namensraum::WegFuer(ordner.string())); }

    // Takes the names from the entries' paths, not from the displayed text. A volume therefore
    // gives an empty name.
    std::vector<std::string> Namen() const {
        std::vector<std::string> namen;
        for (int32_t i = 0; i < liste->Eintragsanzahl(); ++i) namen.push_back(Dateiname(liste->Eintragspfad(i)));
        return namen;
    }
    // Returns -1 for a name that is not listed, which some tests use to prove that an entry is
    // gone.
    int Zeile(const std::string& name) const {
        for (int32_t i = 0; i < liste->Eintragsanzahl(); ++i)
            if (Dateiname(liste->Eintragspfad(i)) == name) return i;
        return -1;
    }
    // A real double click: press and release, then the double-click press.
    void Doppelklick(const QPoint& ort) {
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseRelease(liste->viewport(), Qt::LeftButton, {}, ort);
    }
    // The centre of the name cell in viewport coordinates, which is what the mouse functions and
    // the context menu signal expect.
    QPoint Mitte(int zeile) const { return liste->visualRect(liste->model()->index(zeile, 0)).center(); }
    // Selects without a click, so no mouse handling runs. The current index is set separately and
    // with NoUpdate, so the selection made just before is kept and both point to the same row.
    void Waehle(int zeile) {
        liste->selectionModel()->select(liste->model()->index(zeile, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        liste->selectionModel()->setCurrentIndex(liste->model()->index(zeile, 0), QItemSelectionModel::NoUpdate);
    }
    QString Anzeige(int zeile, int spalte) const { return liste->model()->index(zeile, spalte).data().toString(); }
};

}  // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each of them. The
// application environment and its desktop are shared by the whole run, while the folder with the
// files is made anew for each test.
class TestOrdneransicht : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestAnwendung> umgebung_;
    // Lies outside the test's desktop and home, so ways into it lead through the computer folder.
    std::unique_ptr<test::TempOrdner> tmp_;
    fs::path ordner_;

private slots:
    void initTestCase() {
        umgebung_ = std::make_unique<test::TestAnwendung>();
        // One folder, one file and one hidden file on the desktop. The root then shows four
        // entries: computer, home, "Projekt" and "liesmich.txt".
        fs::create_directories(umgebung_->Schreibtisch() / "Projekt");
        Datei(umgebung_->Schreibtisch() / "liesmich.txt");
        Datei(umgebung_->Schreibtisch() / ".versteckt");
    }
    void cleanupTestCase() { umgebung_.reset(); }

    void init() {
        // Runs before each data row as well. Tests count the boxes and beeps from zero, so the
        // shared environment has to be reset here.
        umgebung_->Neu();
        tmp_ = std::make_unique<test::TempOrdner>();
        ordner_ = tmp_->Pfad() / "fotos";
        // Together with the files below this gives seven visible entries: two folders, four
        // pictures and the text file. The hidden picture is the eighth and must stay out of the
        // list.
        fs::create_directories(ordner_ / "unter");
        fs::create_directories(ordner_ / "Urlaub.jpg");
        for (const char* n : {"b.jpg", "A.JPG", "bild10.jpg", "bild2.jpg", ".versteckt.jpg"})
            test::SchreibeBytes(ordner_ / n, test::ErzeugeJpeg({.breite = 16, .hoehe = 16}));
        Datei(ordner_ / "notiz.txt", "zwölf Bytes");
    }
    void cleanup() { tmp_.reset(); }

    void startAmSchreibtisch() {
        Ansicht a;
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), umgebung_->Schreibtisch().string());
        QCOMPARE(a.combo->currentIndex(), 0);
        QCOMPARE(a.combo->currentText(), QStringLiteral("Schreibtisch"));
        QCOMPARE(a.liste->Eintragsanzahl(), 4);  // the hidden entry left out
        QCOMPARE(a.liste->Eintragspfad(0), std::string(texte::kComputer));
        QCOMPARE(a.liste->Eintragspfad(1), umgebung_->heim.Str());
        QCOMPARE(a.liste->Eintragspfad(2), (umgebung_->Schreibtisch() / "Projekt").string());
        QCOMPARE(a.liste->Eintragspfad(3), (umgebung_->Schreibtisch() / "liesmich.txt").string());
        QCOMPARE(a.Anzeige(1, 0), QStringLiteral("Persönlicher Ordner"));
        // Showing the first folder is no pick by the user, so it sends nothing.
        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void eintraegeInListenreihenfolge() {
        Ansicht a;
        a.Gehe(ordner_);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), ordner_.string());
        // The same order that Namensraum::Eintraege gives for this content: the view adds no
        // sorting of its own until a heading is clicked.
        const std::vector<std::string> erwartet{"unter", "Urlaub.jpg", "A.JPG", "b.jpg", "bild2.jpg", "bild10.jpg", "notiz.txt"};
        QCOMPARE(a.Namen(), erwartet);
        QCOMPARE(a.liste->Eintragspfad(2), (ordner_ / "A.JPG").string());
    }

    // A click on a column's heading sorts by it, a second click the other
    // way: names in German natural order ("Ä" beside "A", "2" before
    // "10"), sizes, types, dates, ties by name; the folders stay first. The
    // selection stays with its entry, and the order with the folder when it
    // is read again (without filling the list again and again).
    void kopfSortiert() {
        const fs::path o = tmp_->Pfad() / "sortiert";
        fs::create_directories(o / "Zebra");
        fs::create_directories(o / "alpha");
        const auto jetzt = fs::file_time_type::clock::now();
        // Name, size in bytes and age in days. By size the order is "b2", "Ä", "b10", by name "Ä",
        // "b2", "b10", and by date, oldest first, "b10", "Ä", "b2". A sort by the wrong one of
        // these columns would therefore show.
        const std::tuple<const char*, int, int> dateien[] = {{"b10.txt", 300, 3}, {"b2.jpg", 100, 1}, {"Ä.png", 200, 2}};
        for (const auto& [name, groesse, alter] : dateien) {
            Datei(o / fs::u8path(name), std::string(static_cast<std::size_t>(groesse), 'x'));
            // The times are set explicitly, a full day apart, because files written one after
            // another could carry nearly equal times.
            fs::last_write_time(o / fs::u8path(name), jetzt - std::chrono::hours(24 * alter));
        }
        Ansicht a;
        // Wide enough that the headings can be clicked and the name column gets spare width, which
        // the last check of this test needs.
        a.fenster.resize(900, 431);
        a.liste->resize(898, 389);
        a.Gehe(o);
        using Namen = std::vector<std::string>;
        // The folder's own order until a heading is clicked.
        QCOMPARE(a.Namen(), (Namen{"alpha", "Zebra", "Ä.png", "b2.jpg", "b10.txt"}));
        // Selected before the first sort, so the row number of this entry changes while the
        // selection has to follow it.
        a.Waehle(a.Zeile("b2.jpg"));
        QHeaderView* kopf = a.liste->header();
        const auto klicke = [&](int spalte) {
            // Apart enough that no two clicks make a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // The middle of the heading. A click near its edge could take hold of the resize
            // handle instead.
            const QPoint ort(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2);
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, ort);
        };
        // The first click sorts upwards and the second turns the order round. Within the folders
        // the names are reversed too, but the folders stay ahead of the files.
        klicke(0);
        klicke(0);
        QCOMPARE(a.Namen(), (Namen{"Zebra", "alpha", "b10.txt", "b2.jpg", "Ä.png"}));
        QCOMPARE(a.liste->ErsteAuswahl(), a.Zeile("b2.jpg"));
        // Another column starts upwards again: 100, 200, 300 bytes. The folders have no size to
        // compare, so the tie is broken by name.
        klicke(1);
        QCOMPARE(a.Namen(), (Namen{"alpha", "Zebra", "b2.jpg", "Ä.png", "b10.txt"}));
        klicke(2);
        QCOMPARE(a.Namen(), (Namen{"alpha", "Zebra", "b2.jpg", "Ä.png", "b10.txt"}));
        // Downwards by type the files come as ".txt", ".png", ".jpg". The tie between the two
        // folders is reversed as well, which puts "Zebra" first.
        klicke(2);
        QCOMPARE(a.Namen(), (Namen{"Zebra", "alpha", "b10.txt", "Ä.png", "b2.jpg"}));
        // Upwards by date means oldest first, so the file that is three days old leads.
        klicke(3);
        QCOMPARE(a.Namen(), (Namen{"alpha", "Zebra", "b10.txt", "Ä.png", "b2.jpg"}));
        klicke(3);
        QCOMPARE(a.Namen(), (Namen{"Zebra", "alpha", "b2.jpg", "Ä.png", "b10.txt"}));
        QCOMPARE(a.liste->ErsteAuswahl(), a.Zeile("b2.jpg"));
        // Newest first stays so when the folder changes and is read again.
        const int fuellungen = a.liste->Fuellungen();
        // Just written, so it is the newest file and has to appear directly after the folders.
        Datei(o / "b1.jpg");
        QTRY_COMPARE(a.Namen(), (Namen{"Zebra", "alpha", "b1.jpg", "b2.jpg", "Ä.png", "b10.txt"}));
        // Gives a second, late refill time to happen before the counter is compared. One new file
        // may cost one fill and no more.
        QTest::qWait(200);
        QCOMPARE(a.liste->Fuellungen(), fuellungen + 1);
        // A refresh on request must keep the chosen order just as the watcher's refresh does.
        a.liste->Auffrischen();
        QCOMPARE(a.Namen(), (Namen{"Zebra", "alpha", "b1.jpg", "b2.jpg", "Ä.png", "b10.txt"}));
        // The name column takes the width the others leave.
        int andere = 0;
        // Adds up the three columns after the name.
        for (int spalte = 1; spalte < 4; ++spalte) andere += a.liste->columnWidth(spalte);
        QCOMPARE(a.liste->columnWidth(0), a.liste->viewport()->width() - andere);
    }

    // The fixed columns: heading, alignment and a width of so many
    // characters times the width of "X" in the list's font (the size and
    // date columns at least that: they also hold the largest sizes and
    // every date whole).
    void spalten() {
        // With mindestens set, the width is only a lower bound; otherwise it has to match exactly.
        // In this narrow list the name column keeps its 25 characters, whereas the wide list in
        // kopfSortiert gives it the remaining width.
        struct Erwartet {
            const char* titel;
            int zeichen;
            Qt::Alignment ausrichtung;
            bool mindestens;
        };
        const Erwartet erwartet[] = {{"Name", 25, Qt::AlignLeft, false},
                                     {"Größe", 10, Qt::AlignRight, true},
                                     {"Typ", 10, Qt::AlignLeft, false},
                                     {"Geändert", 14, Qt::AlignLeft, true}};
        Ansicht a;
        a.Gehe(ordner_);
        const QAbstractItemModel* m = a.liste->model();
        const int dateiZeile = a.Zeile("notiz.txt");
        // Widths follow the list's font: checked with the font it starts
        // with and after a refresh with a larger one.
        for (int pixel : {0, 21}) {
            // Zero stands for the font the list starts with, so the first pass changes nothing.
            if (pixel) {
                QFont gross = a.liste->font();
                gross.setPixelSize(pixel);
                a.liste->setFont(gross);
                // The refresh makes the list work out its column widths again from the new font.
                QTest::keyClick(a.liste, Qt::Key_F5);
            }
            // Measured again in each pass, so the expected widths grow along with the font.
            const int x = QFontMetrics(a.liste->font()).horizontalAdvance(QLatin1Char('X'));
            QCOMPARE(m->columnCount(), 4);
            for (int s = 0; s < 4; ++s) {
                QCOMPARE(m->headerData(s, Qt::Horizontal).toString(), QString::fromUtf8(erwartet[s].titel));
                if (erwartet[s].mindestens)
                    QVERIFY(a.liste->header()->sectionSize(s) >= erwartet[s].zeichen * x);
                else
                    QCOMPARE(a.liste->header()->sectionSize(s), erwartet[s].zeichen * x);
                // Masks out the vertical part of the alignment, since only left or right matters
                // here.
                const auto ausrichtung = [](const QVariant& v) { return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
                QCOMPARE(ausrichtung(m->headerData(s, Qt::Horizontal, Qt::TextAlignmentRole)), erwartet[s].ausrichtung);
                QCOMPARE(ausrichtung(m->index(dateiZeile, s).data(Qt::TextAlignmentRole)), erwartet[s].ausrichtung);
            }
        }
        const int ordnerZeile = a.Zeile("Urlaub.jpg");
        // A folder shows no size and no date.
        QCOMPARE(a.Anzeige(ordnerZeile, 1), QString());
        // The type comes from the ending of the name, even for a folder.
        QCOMPARE(a.Anzeige(ordnerZeile, 2), QStringLiteral(".jpg"));
        QCOMPARE(a.Anzeige(ordnerZeile, 3), QString());
        // The whole name as the tooltip of the name column.
        QCOMPARE(a.liste->model()->index(ordnerZeile, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Urlaub.jpg"));
        QCOMPARE(a.Anzeige(dateiZeile, 0), QStringLiteral("notiz.txt"));
        QCOMPARE(a.Anzeige(dateiZeile, 1), QString::number(fs::file_size(ordner_ / "notiz.txt")));
        QCOMPARE(a.Anzeige(dateiZeile, 2), QStringLiteral(".txt"));
        // Only the form, day.month.year hours:minutes, is checked, because the file is written
        // anew for each run.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(a.Anzeige(dateiZeile, 3)).hasMatch());
    }

    void unlesbarerOrdnerBleibtLeer() {
        Ansicht a;
        // WegFuer accepts a path that does not exist, so the pick itself succeeds and is notified.
        // Reading the folder then fails, which has to leave an empty list and not a message box.
        a.Gehe(tmp_->Pfad() / "gibt-es-nicht");
        QCOMPARE(a.liste->Eintragsanzahl(), 0);
        QVERIFY(umgebung_->boxen.empty());
        QCOMPARE(a.change.count(), 1);
    }

    void computerOrdner() {
        Ansicht a;
        a.combo->WaehleOrdner({texte::kComputer});
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), std::string("Computer"));
        // Volumes are listed with one column only, not with the four of an ordinary folder.
        QCOMPARE(a.liste->model()->columnCount(), 1);
        QVERIFY(a.liste->Eintragsanzahl() >= 1);
        QCOMPARE(a.liste->Eintragspfad(0), std::string("/"));
        // The number of volumes depends on the machine, but each of their paths ends in the
        // delimiter and so has an empty file-name part.
        for (int32_t i = 0; i < a.liste->Eintragsanzahl(); ++i) QCOMPARE(Dateiname(a.liste->Eintragspfad(i)), std::string());
        // The computer folder is no directory on disk, so there is nothing to watch.
        QVERIFY(!a.liste->Bewacht());
        QCOMPARE(a.change.count(), 1);
    }

    void doppelklickAufOrdner() {
        Ansicht a;
        a.Gehe(ordner_);
        // Drops the notification from the pick, so the check below sees only what the double click
        // sends.
        a.change.clear();
        std::string pfadBeimKlick;
        // A value no list can have. If the handler did not run, the comparison below would fail.
        int32_t anzahlBeimKlick = -1;
        // Records the state at the moment of the signal. Checking afterwards could not tell
        // whether the move came before or after the notification.
        QObject::connect(a.liste, &Eintragsliste::Doppelgeklickt, a.liste, [&] {
            pfadBeimKlick = a.combo->GewaehlterOrdnerpfad();
            anzahlBeimKlick = a.liste->Eintragsanzahl();
        });
        a.Doppelklick(a.Mitte(a.Zeile("unter")));
        QCOMPARE(a.dblClick.count(), 1);
        // The list and the chooser had moved before the notification.
        QCOMPARE(pfadBeimKlick, (ordner_ / "unter").string());
        QCOMPARE(anzahlBeimKlick, 0);
        const Ordnerweg weg = a.liste->Ordner();
        // The depth of the chosen item is the number of levels in its way. The cast is there
        // because QCOMPARE wants both sides of the same type.
        QCOMPARE(a.combo->Einzug(a.combo->currentIndex()), int(weg.size()));
        QCOMPARE(a.combo->currentText(), QStringLiteral("unter"));
        // A move by double click is reported by Doppelgeklickt alone; Gewechselt is kept for picks
        // in the chooser.
        QCOMPARE(a.change.count(), 0);

        // On empty space: only the notification.
        a.Doppelklick(QPoint(20, a.liste->viewport()->height() - 5));
        QCOMPARE(a.dblClick.count(), 2);
        QCOMPARE(a.liste->Ordner(), weg);
    }

    void doppelklickAufDateiOeffnet() {
        Ansicht a;
        a.Gehe(ordner_);
        a.Doppelklick(a.Mitte(a.Zeile("notiz.txt")));
        // Opening gets the full path of the file, and the view stays in its folder.
        QCOMPARE(a.geoeffnet, QStringList{QString::fromStdString((ordner_ / "notiz.txt").string())});
        QCOMPARE(a.dblClick.count(), 1);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), ordner_.string());

        // The desktop cannot open it: the error box says so.
        a.oeffnenGelingt = false;
        a.Doppelklick(a.Mitte(a.Zeile("notiz.txt")));
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QVERIFY(umgebung_->boxen[0].text.contains(QStringLiteral("kann nicht geöffnet werden")));
    }

    // Sizes are grouped as the properties box groups them, and the column
    // shows them whole up to 999 GB (sparse files: they take no space).
    void groessenGanzUndGruppiert() {
        const struct {
            const char* name;
            std::uintmax_t bytes;
            const char* text;
        } faelle[] = {
            {"leer.jpg", 0, "0"},
            {"klein.jpg", 999, "999"},
            {"tausend.jpg", 1000, "1.000"},
            {"fast100MB.jpg", 99'999'999, "99.999.999"},
            {"100MB.jpg", 100'000'000, "100.000.000"},
            {"123GB.jpg", 123'456'789'012, "123.456.789.012"},
            {"999GB.jpg", 999'999'999'999, "999.999.999.999"},
        };
        const fs::path o = tmp_->Pfad() / "groessen";
        fs::create_directories(o);
        for (const auto& f : faelle) {
            Datei(o / f.name, "");
            // Extends the empty file to the wanted length without writing data, which keeps even
            // the largest one quick to make.
            fs::resize_file(o / f.name, f.bytes);
        }
        Ansicht a;
        a.Gehe(o);
        for (const auto& f : faelle) {
            const int zeile = a.Zeile(f.name);
            QVERIFY2(zeile >= 0, f.name);
            QCOMPARE(a.liste->model()->index(zeile, 1).data().toString(), QString::fromLatin1(f.text));
        }
        // What the widest text needs, with the view's margins, fits the column.
        const QAbstractItemView* ansicht = a.liste;
        // Asked through the base class, because the tree view makes this function protected while
        // the abstract view has it public.
        QVERIFY2(ansicht->sizeHintForColumn(1) <= a.liste->columnWidth(1),
                 qPrintable(QStringLiteral("%1 > %2").arg(ansicht->sizeHintForColumn(1)).arg(a.liste->columnWidth(1))));
    }

    // No program is set for the type: a box says so, by the name's ending
    // or, without one, by the name, and nothing is handed to the desktop.
    void oeffnenOhneProgrammSagtEs() {
        // A name without an ending, for the case where the message has to name the file itself.
        Datei(ordner_ / "LIESMICH");
        Ansicht a;
        a.Gehe(ordner_);
        a.hatProgramm = false;
        const struct {
            const char* name;
            // Built with the same text function the program uses. An empty second argument stands
            // for a name without an ending.
            std::string text;
        } faelle[] = {
            {"notiz.txt", texte::KeinProgrammZumOeffnen("notiz.txt", ".txt")},
            {"LIESMICH", texte::KeinProgrammZumOeffnen("LIESMICH", "")},
        };
        for (const auto& f : faelle) {
            // Emptied for each case, so the count of one below belongs to this double click alone.
            umgebung_->boxen.clear();
            a.Doppelklick(a.Mitte(a.Zeile(f.name)));
            QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
            QVERIFY2(umgebung_->boxen[0].text.contains(QString::fromStdString(f.text)), f.name);
        }
        // The list asks HatProgramm before it calls Oeffne, so with no program set nothing reaches
        // the recorder.
        QVERIFY(a.geoeffnet.isEmpty());
    }

    void tastenBewegenOhneMeldung() {
        Ansicht a;
        a.Gehe(ordner_);
        a.change.clear();
        // The way of the parent folder, kept to compare whole ways and not just the last path
        // after going up.
        const Ordnerweg oben = a.liste->Ordner();

        a.Waehle(a.Zeile("unter"));
        // Return on a folder goes into it, and the chooser follows at once.
        QTest::keyClick(a.liste, Qt::Key_Return);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), (ordner_ / "unter").string());

        QTest::keyClick(a.liste, Qt::Key_Backspace);
        QCOMPARE(a.liste->Ordner(), oben);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), ordner_.string());

        a.Waehle(a.Zeile("b.jpg"));
        // On a file the Enter key opens it instead, and the folder stays the same.
        QTest::keyClick(a.liste, Qt::Key_Enter);
        QCOMPARE(a.geoeffnet.size(), 1);
        QCOMPARE(a.liste->Ordner(), oben);

        Datei(ordner_ / "neu.txt");
        const int vorher = a.liste->Fuellungen();
        // F5 reads the folder immediately, so the new file is listed without waiting for the
        // watcher.
        QTest::keyClick(a.liste, Qt::Key_F5);
        QCOMPARE(a.liste->Fuellungen(), vorher + 1);
        QVERIFY(a.Zeile("neu.txt") >= 0);

        // Moves by key are silent in both ways: they count neither as a pick in the chooser nor as
        // a double click.
        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void backspaceAmSchreibtischTutNichts() {
        Ansicht a;
        const int vorher = a.liste->Fuellungen();
        QTest::keyClick(a.liste, Qt::Key_Backspace);
        // The root has no parent. The unchanged counter shows that the list is not even read
        // again.
        QCOMPARE(a.liste->Fuellungen(), vorher);
        QVERIFY(a.liste->Ordner().empty());
    }

    void buchstabenSpringen() {
        Ansicht a;
        a.Gehe(ordner_);
        // Sets a known starting row, since the search for a typed letter goes on from the current
        // entry. "notiz.txt" is the only name here that begins with "n".
        a.liste->setCurrentIndex(a.liste->model()->index(0, 0));
        QTest::keyClicks(a.liste, "n");
        QCOMPARE(a.liste->currentIndex().row(), a.Zeile("notiz.txt"));
    }

    void waechterSiehtNeueDateien() {
        Ansicht a;
        a.Gehe(ordner_);
        QVERIFY(a.liste->Bewacht());
        a.change.clear();
        const int32_t vorher = a.liste->Eintragsanzahl();
        test::SchreibeBytes(ordner_ / "neu.jpg", test::ErzeugeJpeg({.breite = 8, .hoehe = 8}));
        // The watcher's news arrives through the event loop, so the check has to wait for it, here
        // and after the removal below.
        QTRY_COMPARE(a.liste->Eintragsanzahl(), vorher + 1);
        QVERIFY(a.Zeile("neu.jpg") >= 0);
        fs::remove(ordner_ / "b.jpg");
        QTRY_COMPARE(a.liste->Eintragsanzahl(), vorher);
        // A refresh by the watcher changes the content but not the folder, so nobody is notified.
        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void waechterIgnoriertInhaltsaenderungen() {
        Ansicht a;
        a.Gehe(ordner_);
        const int fuellungen = a.liste->Fuellungen();
        // Counts what the watcher reports, separately from the fills. It has to rise below;
        // otherwise an unchanged number of fills would prove nothing, because the changes might
        // not have been noticed yet.
        const int meldungen = a.liste->Wachmeldungen();
        Datei(ordner_ / "notiz.txt", "ein ganz anderer, längerer Inhalt");
        Datei(ordner_ / ".versteckt.neu");  // hidden: the list does not change
        QTRY_VERIFY(a.liste->Wachmeldungen() > meldungen);
        // Time for a delayed refill to show itself before the counters are compared.
        QTest::qWait(200);
        QCOMPARE(a.liste->Fuellungen(), fuellungen);
    }

    // Bursts of created, deleted and renamed entries, written by another
    // thread while the list refreshes: once a burst is over, the list ends
    // up equal to the folder every time, nothing is missed.
    void waechterVerpasstKeineSchnelleAenderung() {
        Ansicht a;
        const fs::path ordner = tmp_->Pfad() / "schnell";
        fs::create_directories(ordner);
        a.Gehe(ordner);
        QVERIFY(a.liste->Bewacht());
        constexpr int kRunden = 40;
        // The two counters keep the threads in step: the main thread sets runde to release a
        // round, and the writer sets fertig when the round is on disk. Both start at -1 because
        // round 0 is a real one.
        std::atomic<int> runde{-1};
        std::atomic<int> fertig{-1};
        std::atomic<bool> aufhoeren{false};
        std::thread schreiber([&] {
            // A finished round leaves six new entries, and the next one takes two of them away,
            // "0.jpg" and the folder. After round r the folder holds 4 * r + 6 entries: 6 after
            // the first, 10 after the second.
            for (int r = 0; r < kRunden && !aufhoeren; ++r) {
                while (runde < r && !aufhoeren) std::this_thread::yield();
                const std::string p = "r" + std::to_string(r) + "_";
                for (int i = 0; i < 6; ++i) Datei(ordner / (p + std::to_string(i) + ".jpg"));
                fs::create_directories(ordner / (p + "ordner"));
                // The first round has no predecessor to change. Later ones touch entries the list
                // may already show, so removals and renames of known names are covered too.
                if (r > 0) {
                    const std::string vorige = "r" + std::to_string(r - 1) + "_";
                    fs::remove(ordner / (vorige + "0.jpg"));
                    fs::rename(ordner / (vorige + "1.jpg"), ordner / (vorige + "1-neu.jpg"));
                    fs::remove(ordner / (vorige + "ordner"));
                }
                fs::rename(ordner / (p + "2.jpg"), ordner / (p + "2-neu.jpg"));
                fs::remove(ordner / (p + "3.jpg"));
                // Set after the last change of the round, so the comparison in the main thread
                // starts only once the folder stands still.
                fertig = r;
            }
        });
        // A failing check returns from the function early, and a std::thread destroyed while still
        // joinable ends the program. The guard therefore joins on every way out, and sets
        // aufhoeren first so that a writer waiting for its next round leaves its loop.
        const auto ende = qScopeGuard([&] {
            aufhoeren = true;
            schreiber.join();
        });
        // Reads the folder directly, past the list. The vectors are compared whole, so the order
        // has to agree as well as the names.
        auto imOrdner = [&] {
            std::vector<std::string> namen;
            for (const Ordnereintrag& e : LiesOrdner(ordner.string())) namen.push_back(e.name);
            return namen;
        };
        for (int r = 0; r < kRunden; ++r) {
            runde = r;
            // The list refreshes while the burst is being written.
            while (fertig < r) QCoreApplication::processEvents();
            // The wait lets pending watcher events come in. A change that was missed would not
            // arrive later, and the round would fail after five seconds.
            QTRY_VERIFY_WITH_TIMEOUT(a.Namen() == imOrdner(), 5000);
        }
        QVERIFY(a.liste->Bewacht());
        QCOMPARE(a.change.count(), 1);  // the pick only
    }

    void umbenennen() {
        Ansicht a;
        a.Gehe(ordner_);
        // Calls the list directly, without the inline editor. The new name is in the list right
        // afterwards, with no wait for the watcher.
        a.liste->Umbenennen(a.Zeile("b.jpg"), QStringLiteral("c.jpg"));
        QVERIFY(fs::exists(ordner_ / "c.jpg"));
        QVERIFY(!fs::exists(ordner_ / "b.jpg"));
        QVERIFY(a.Zeile("c.jpg") >= 0);
        QCOMPARE(a.change.count(), 1);  // the pick only

        // Never over an existing entry: both stay.
        try {
            a.liste->Umbenennen(a.Zeile("c.jpg"), QStringLiteral("A.JPG"));
            QFAIL("kein Fehler");
        } catch (const Fehler& e) {
            // An existing target is refused with the system's own reason for EEXIST. In a direct
            // call the error arrives as an exception, not as a box.
            QCOMPARE(QString::fromStdString(e.what()),
                     QString::fromStdString(texte::UmbenennenFehlgeschlagenWeil("A.JPG", texte::Systemfehler(EEXIST))));
        }
        QVERIFY(fs::exists(ordner_ / "c.jpg"));
        QVERIFY(fs::exists(ordner_ / "A.JPG"));
    }

    void umbenennenImEditorZeigtFehler() {
        Ansicht a;
        a.Gehe(ordner_);
        const QModelIndex i = a.liste->model()->index(a.Zeile("b.jpg"), 0);
        QVERIFY(a.liste->model()->flags(i) & Qt::ItemIsEditable);
        // The way an inline editor hands over its text. The slash is not allowed in a file name,
        // so the renaming has to fail.
        a.liste->model()->setData(i, QStringLiteral("un/gültig"));
        // Waits for the box, which need not be there yet when setData returns.
        QTRY_COMPARE(umgebung_->boxen.size(), std::size_t{1});
        // The box shows the error's text with a full stop added.
        QCOMPARE(umgebung_->boxen[0].text,
                 QString::fromStdString(texte::UmbenennenFehlgeschlagenWeil("un/gültig", texte::kUngueltigerDateiname) + "."));
        QCOMPARE(a.Anzeige(a.Zeile("b.jpg"), 0), QStringLiteral("b.jpg"));
        // Virtual entries cannot be renamed.
        a.combo->WaehleOrdner({});
        // The first entry of the root is the computer folder, which has no file behind it to
        // rename.
        QVERIFY(!(a.liste->model()->flags(a.liste->model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void kontextmenue() {
        Ansicht a;
        a.Gehe(ordner_);
        // Picks an entry of the menu once it is open.
        auto waehle = [](const QString& text) {
            // Set up before the menu opens, because the menu holds up the caller until it is
            // closed. The timer fires inside the menu's own event loop and works it from there.
            QTimer::singleShot(0, [text] {
                auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menue);
                for (QAction* aktion : menue->actions()) {
                    // The text is compared with its "&", which marks the shortcut letter and is
                    // part of the action's text.
                    if (aktion->text() == text) {
                        menue->setActiveAction(aktion);
                        QTest::keyClick(menue, Qt::Key_Return);
                        return;
                    }
                }
                // Closed before failing, since an open menu would keep the test waiting for ever.
                menue->close();
                QFAIL(qPrintable("Kein Menüpunkt " + text));
            });
        };
        a.Waehle(a.Zeile("notiz.txt"));
        waehle(QStringLiteral("In den &Papierkorb verschieben"));
        // Stands for the right click. The signal returns only after the menu action is done, so
        // the checks below need no waiting.
        emit a.liste->customContextMenuRequested(a.Mitte(a.Zeile("notiz.txt")));
        QVERIFY(!fs::exists(ordner_ / "notiz.txt"));
        QCOMPARE(a.Zeile("notiz.txt"), -1);
        // Moved and not deleted: the file lies in the trash folder of the test's own home.
        QVERIFY(fs::exists(umgebung_->heim / ".local/share/Trash/files/notiz.txt"));

        a.Waehle(a.Zeile("b.jpg"));
        waehle(QStringLiteral("&Umbenennen"));
        emit a.liste->customContextMenuRequested(a.Mitte(a.Zeile("b.jpg")));
        // An inline editor is a child of the viewport. Finding it shows that renaming has begun,
        // with the old name filled in, while the file is still untouched.
        auto* editor = a.liste->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("b.jpg"));
        QVERIFY(umgebung_->boxen.empty());
        QCOMPARE(a.change.count(), 1);  // the pick only
    }

    // Alt+Enter shows the properties through the application's box.
    void eigenschaften() {
        Ansicht a;
        a.Gehe(ordner_);
        a.Waehle(a.Zeile("notiz.txt"));
        QTest::keyClick(a.liste, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        const test::GeseheneBox& b = umgebung_->boxen[0];
        QCOMPARE(b.titel, AlsText(texte::kEigenschaften));
        QCOMPARE(b.symbol, QMessageBox::NoIcon);
        QCOMPARE(b.knoepfe, QStringList{"OK"});
        const QStringList zeilen = b.text.split(QLatin1Char('\n'));
        // One line each for name, type, location, size and time of change.
        QCOMPARE(zeilen.size(), 5);
        auto zeile = [](const char* merkmal, const std::string& wert) {
            return QString::fromStdString(texte::Eigenschaftszeile(merkmal, wert));
        };
        QCOMPARE(zeilen[0], zeile(texte::kMerkmalName, "notiz.txt"));
        QCOMPARE(zeilen[1], zeile(texte::kMerkmalArt, texte::DateiMitTyp(".txt")));
        QCOMPARE(zeilen[2], zeile(texte::kMerkmalOrt, (ordner_ / "notiz.txt").string()));
        // "zwölf Bytes" is twelve bytes long, because "ö" takes two in UTF-8.
        QCOMPARE(zeilen[3], zeile(texte::kMerkmalGroesse, texte::Bytes(12)));
        // Only the label is compared, because the time differs from run to run.
        QVERIFY(zeilen[4].startsWith(zeile(texte::kMerkmalGeaendert, "")));
        QCOMPARE(a.change.count(), 1);  // the pick only
    }

    // After the quit request the properties box closes by itself, like
    // every box that tells something.
    void eigenschaftenSchliessenNachDemBeenden() {
        // An application of its own, so the quit request does not reach the environment shared
        // with the other tests.
        test::TestAnwendung eigene;
        Ansicht a;
        a.Gehe(ordner_);
        a.Waehle(a.Zeile("unter"));
        eigene.anwendung.FordereBeendenAn();
        // Delivers the request at once, without running the event loop. The check after it makes
        // sure the request was taken before the box is opened.
        QCoreApplication::sendPostedEvents(&eigene.anwendung);
        QVERIFY(eigene.anwendung.BeendenAngenommen());
        eigene.antworten.push_back(test::NurAnsehen());
        QTest::keyClick(a.liste, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(eigene.boxen.size(), std::size_t{1});
        QCOMPARE(eigene.boxen[0].titel, AlsText(texte::kEigenschaften));
        QCOMPARE(eigene.haengend, 0);
    }

    void auswahlEintraegeEntlangDesPfads() {
        Ansicht a;
        a.Gehe(ordner_ / "unter");
        const Ordnerweg weg = a.liste->Ordner();
        QCOMPARE(weg.front(), std::string(texte::kComputer));
        QCOMPARE(a.combo->Einzug(0), 0);
        // -1 means not found. The items are looked up by their text because their positions depend
        // on the machine's volumes.
        int computer = -1, heim = -1, projekt = -1;
        for (int i = 0; i < a.combo->count(); ++i) {
            if (a.combo->itemText(i) == QStringLiteral("Computer")) computer = i;
            if (a.combo->itemText(i) == QStringLiteral("Persönlicher Ordner")) heim = i;
            if (a.combo->itemText(i) == QStringLiteral("Projekt")) projekt = i;
        }
        // Item 0 is the root, so a valid position of anything below it is greater than zero.
        QVERIFY(computer > 0 && heim > 0 && projekt > 0);
        QCOMPARE(a.combo->Einzug(computer), 1);
        QCOMPARE(a.combo->Einzug(heim), 1);
        QCOMPARE(a.combo->Einzug(projekt), 1);
        QCOMPARE(a.combo->Einzug(computer + 1), 2);  // the first volume, "/"
        // Each level of the path directly below its parent, one deeper.
        const int gewaehlt = a.combo->currentIndex();
        QCOMPARE(a.combo->WegVon(gewaehlt), weg);
        // Walks up from the chosen item. For a way of five levels, k = 5 is the chosen item itself
        // and k = 2 lies three items above it. It stops at the volume, because other volumes may
        // stand between that and "Computer".
        for (std::size_t k = weg.size(); k >= 2; --k) {
            const int i = gewaehlt - int(weg.size() - k);
            QCOMPARE(a.combo->Einzug(i), int(k));
            // The way of an upper item is the beginning of the chosen way, cut off after k levels.
            QCOMPARE(a.combo->WegVon(i), Ordnerweg(weg.begin(), weg.begin() + k));
        }
        QCOMPARE(a.combo->currentText(), QStringLiteral("unter"));
    }

    void auswahlMitTastenBeiGeschlossenerListe() {
        Ansicht a;
        std::vector<Ordnerweg> beiChange;
        // Records the list's folder during the signal: with the drop-down list closed, the list
        // has already moved when the notification arrives.
        QObject::connect(a.combo, &Ordnerwahl::Gewechselt, a.combo, [&] { beiChange.push_back(a.liste->Ordner()); });
        QTest::keyClick(a.combo, Qt::Key_Down);  // from the root to "Computer"
        QCOMPARE(beiChange.size(), std::size_t{1});
        QCOMPARE(beiChange[0], Ordnerweg{texte::kComputer});
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), std::string(texte::kComputer));
    }

    void auswahlMitDerMaus() {
        Ansicht a;
        a.Gehe(ordner_);
        a.change.clear();
        std::vector<std::string> beiChange;
        // Keeps the path of each notification, so the comparison below checks that there was
        // exactly one and that it already saw the new folder.
        QObject::connect(a.combo, &Ordnerwahl::Gewechselt, a.combo, [&] { beiChange.push_back(a.combo->GewaehlterOrdnerpfad()); });
        a.combo->showPopup();
        QAbstractItemView* v = a.combo->view();
        const QPoint ort = v->visualRect(v->model()->index(1, 0)).center();  // "Computer"
        QTest::mouseMove(v->viewport(), ort);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ort);
        QCOMPARE(beiChange, std::vector<std::string>{texte::kComputer});
        QCOMPARE(a.liste->Ordner(), Ordnerweg{texte::kComputer});
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));
    }

    // In the open drop-down list the keys move the selection and the edit
    // field follows it; the list stays. Closed without a pick, the chooser
    // returns to the list's folder, so both show the same folder again.
    void tastenInOffenerListe() {
        Ansicht a;
        a.combo->showPopup();
        QTest::keyClick(a.combo->view(), Qt::Key_Down);
        // Moving the highlight is notified too, although the list itself stays where it is.
        QCOMPARE(a.change.count(), 1);
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), std::string(texte::kComputer));
        QTest::keyClick(a.combo->view(), Qt::Key_Down);
        QCOMPARE(a.change.count(), 2);
        QCOMPARE(a.combo->currentText(), a.combo->itemText(2));
        QVERIFY(a.liste->Ordner().empty());
        a.combo->hidePopup();
        // The return to the list's folder may come only after the popup has closed, so the check
        // waits for it.
        QTRY_COMPARE(a.combo->currentText(), QStringLiteral("Schreibtisch"));
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), umgebung_->Schreibtisch().string());
        QVERIFY(a.liste->Ordner().empty());
        // The return sends no notification; the two counted are those of the key presses.
        QCOMPARE(a.change.count(), 2);
    }

    // Enter in the open list picks the highlighted item: the list moves.
    void enterInOffenerListeWaehlt() {
        Ansicht a;
        a.combo->showPopup();
        QTest::keyClick(a.combo->view(), Qt::Key_Down);
        QTest::keyClick(a.combo->view(), Qt::Key_Return);
        QCOMPARE(a.liste->Ordner(), Ordnerweg{texte::kComputer});
        // Time for the return that follows a closing without a pick, as in tastenInOffenerListe.
        // It must not undo a pick made with Enter.
        QTest::qWait(50);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), std::string(texte::kComputer));
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));
    }

    void tippenMeldetUndErgaenzt() {
        Ansicht a;
        a.fenster.activateWindow();
        // Only the active window has the keyboard focus that the typing and the completion below
        // depend on.
        QVERIFY(QTest::qWaitForWindowActive(&a.fenster));
        a.combo->setFocus();
        // With the old name selected, the first typed letter replaces it and is not added to it.
        a.combo->lineEdit()->selectAll();
        QTest::keyClicks(a.combo, "Comp");
        // One notification for each of the four letters, while the list does not move.
        QCOMPARE(a.change.count(), 4);
        QVERIFY(a.liste->Ordner().empty());
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));  // completed in place
        // The completed part is selected, so typing on would overwrite it: "Comp" typed, "uter"
        // added.
        QCOMPARE(a.combo->lineEdit()->selectedText(), QStringLiteral("uter"));
    }

    // Enter on a text that names no folder beeps, and the edit field shows
    // the selected item's name again; nothing moves.
    void enterOhneOrdnerStelltDenNamenWiederHer_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("fehlender Pfad") << "/nicht/da";
        // A placeholder. The rows are built before init has made the folder, so the real path can
        // only be filled in by the test itself.
        QTest::newRow("Datei") << "DATEI";
        QTest::newRow("kein Pfad") << "irgendwas";
    }
    void enterOhneOrdnerStelltDenNamenWiederHer() {
        QFETCH(QString, text);
        // An existing file is a valid path but no folder, so it has to be turned down like the
        // other two.
        if (text == QStringLiteral("DATEI")) text = QString::fromStdString((ordner_ / "notiz.txt").string());
        Ansicht a;
        a.Gehe(ordner_);
        a.change.clear();
        // Sets the text without typing, so none of the notifications that typing sends are
        // counted.
        a.combo->lineEdit()->setText(text);
        QTest::keyClick(a.combo, Qt::Key_Return);
        QCOMPARE(umgebung_->piepser, 1);
        QCOMPARE(a.combo->currentText(), QStringLiteral("fotos"));
        QCOMPARE(a.combo->lineEdit()->text(), a.combo->itemText(a.combo->currentIndex()));
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), ordner_.string());
        // The two folders and five visible files from init: the list still shows the old folder.
        QCOMPARE(a.liste->Eintragsanzahl(), 7);
        QCOMPARE(a.change.count(), 0);
    }

    void enterMitPfadGehtDorthin() {
        Ansicht a;
        // Starts in the root, so the path leads to a place far from the current one. It counts as
        // a single pick, however many levels lie between.
        a.combo->lineEdit()->setText(QString::fromStdString(ordner_.string()));
        QTest::keyClick(a.combo, Qt::Key_Return);
        QCOMPARE(a.combo->GewaehlterOrdnerpfad(), ordner_.string());
        QCOMPARE(a.liste->Eintragsanzahl(), 7);
        QCOMPARE(a.change.count(), 1);
    }
};

// Supplies main with a QApplication, which the widgets need. The generated file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestOrdneransicht)
#include "test_ordneransicht.moc"
