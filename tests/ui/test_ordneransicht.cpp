// The folder view: root and computer folder, entries and columns, moving by
// pick, double click and keys, the chooser's items and notifications, the
// watcher, renaming.
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <fstream>

#include "Ordneransicht.h"
#include "UiTest.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;

namespace {

void Datei(const fs::path& p, const std::string& inhalt = "x") { std::ofstream(p) << inhalt; }

// Chooser and list linked as on the main window.
struct Ansicht {
    QWidget fenster;
    TShellComboBox* combo;
    TShellListView* liste;
    QSignalSpy change;
    QSignalSpy dblClick;
    QStringList geoeffnet;
    bool oeffnenGelingt = true;

    Ansicht()
        : combo(new TShellComboBox(&fenster)),
          liste(new TShellListView(&fenster)),
          change(combo, &TShellComboBox::Change),
          dblClick(liste, &TShellListView::DblClick) {
        fenster.resize(447, 431);
        combo->setGeometry(8, 8, 425, 25);
        liste->setGeometry(1, 41, 445, 389);
        liste->Oeffne = [this](const QString& p) {
            geoeffnet << p;
            return oeffnenGelingt;
        };
        combo->SetzeListView(liste);
        liste->SetzeComboBox(combo);
        liste->ZeigeOrdner({});
        fenster.show();
    }

    void Gehe(const fs::path& ordner) { combo->WaehleOrdner(*Namensraum::WegFuer(ordner.string())); }

    std::vector<std::string> Namen() const {
        std::vector<std::string> namen;
        for (int32_t i = 0; i < liste->EntryCount(); ++i) namen.push_back(Dateiname(liste->EntryPath(i)));
        return namen;
    }
    int Zeile(const std::string& name) const {
        for (int32_t i = 0; i < liste->EntryCount(); ++i)
            if (Dateiname(liste->EntryPath(i)) == name) return i;
        return -1;
    }
    // A real double click: press and release, then the double-click press.
    void Doppelklick(const QPoint& ort) {
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseRelease(liste->viewport(), Qt::LeftButton, {}, ort);
    }
    QPoint Mitte(int zeile) const { return liste->visualRect(liste->model()->index(zeile, 0)).center(); }
    void Waehle(int zeile) {
        liste->selectionModel()->select(liste->model()->index(zeile, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        liste->selectionModel()->setCurrentIndex(liste->model()->index(zeile, 0), QItemSelectionModel::NoUpdate);
    }
    QString Anzeige(int zeile, int spalte) const { return liste->model()->index(zeile, spalte).data().toString(); }
};

}  // namespace

class TestOrdneransicht : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestAnwendung> t;
    std::unique_ptr<test::TempOrdner> tmp;
    fs::path ordner;

private slots:
    void initTestCase() {
        t = std::make_unique<test::TestAnwendung>();
        fs::create_directories(t->Schreibtisch() / "Projekt");
        Datei(t->Schreibtisch() / "liesmich.txt");
        Datei(t->Schreibtisch() / ".versteckt");
    }
    void cleanupTestCase() { t.reset(); }

    void init() {
        t->Neu();
        tmp = std::make_unique<test::TempOrdner>();
        ordner = tmp->Pfad() / "fotos";
        fs::create_directories(ordner / "unter");
        fs::create_directories(ordner / "Urlaub.jpg");
        for (const char* n : {"b.jpg", "A.JPG", "bild10.jpg", "bild2.jpg", ".versteckt.jpg"})
            test::SchreibeBytes(ordner / n, test::ErzeugeJpeg({.breite = 16, .hoehe = 16}));
        Datei(ordner / "notiz.txt", "zwölf Bytes");
    }
    void cleanup() { tmp.reset(); }

    void startAmSchreibtisch() {
        Ansicht a;
        QCOMPARE(a.combo->SelectedFolderPath(), t->Schreibtisch().string());
        QCOMPARE(a.combo->currentIndex(), 0);
        QCOMPARE(a.combo->currentText(), QStringLiteral("Schreibtisch"));
        QCOMPARE(a.liste->EntryCount(), 4);  // the hidden entry left out
        QCOMPARE(a.liste->EntryPath(0), std::string(kComputer));
        QCOMPARE(a.liste->EntryPath(1), t->heim.Str());
        QCOMPARE(a.liste->EntryPath(2), (t->Schreibtisch() / "Projekt").string());
        QCOMPARE(a.liste->EntryPath(3), (t->Schreibtisch() / "liesmich.txt").string());
        QCOMPARE(a.Anzeige(1, 0), QStringLiteral("Persönlicher Ordner"));
        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void eintraegeInListenreihenfolge() {
        Ansicht a;
        a.Gehe(ordner);
        QCOMPARE(a.combo->SelectedFolderPath(), ordner.string());
        const std::vector<std::string> erwartet{"unter", "Urlaub.jpg", "A.JPG", "b.jpg", "bild2.jpg", "bild10.jpg", "notiz.txt"};
        QCOMPARE(a.Namen(), erwartet);
        QCOMPARE(a.liste->EntryPath(2), (ordner / "A.JPG").string());
    }

    void spalten() {
        Ansicht a;
        a.Gehe(ordner);
        const QAbstractItemModel* m = a.liste->model();
        QCOMPARE(m->columnCount(), 4);
        const QStringList titel{"Name", "Größe", "Typ", "Geändert"};
        const int zeichen[] = {25, 10, 10, 14};
        const int x = a.liste->fontMetrics().horizontalAdvance(QLatin1Char('X'));
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(m->headerData(s, Qt::Horizontal).toString(), titel[s]);
            QCOMPARE(a.liste->header()->sectionSize(s), zeichen[s] * x);
        }
        const int ordnerZeile = a.Zeile("Urlaub.jpg");
        const int dateiZeile = a.Zeile("notiz.txt");
        QCOMPARE(a.Anzeige(ordnerZeile, 1), QStringLiteral("-1"));
        QCOMPARE(a.Anzeige(ordnerZeile, 2), QStringLiteral(".jpg"));
        QCOMPARE(a.Anzeige(dateiZeile, 0), QStringLiteral("notiz.txt"));
        QCOMPARE(a.Anzeige(dateiZeile, 1), QString::number(fs::file_size(ordner / "notiz.txt")));
        QCOMPARE(a.Anzeige(dateiZeile, 2), QStringLiteral(".txt"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(a.Anzeige(dateiZeile, 3)).hasMatch());
        QCOMPARE(m->index(dateiZeile, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    }

    void unlesbarerOrdnerBleibtLeer() {
        Ansicht a;
        a.Gehe(tmp->Pfad() / "gibt-es-nicht");
        QCOMPARE(a.liste->EntryCount(), 0);
        QVERIFY(t->boxen.empty());
        QCOMPARE(a.change.count(), 1);
    }

    void computerOrdner() {
        Ansicht a;
        a.combo->WaehleOrdner({kComputer});
        QCOMPARE(a.combo->SelectedFolderPath(), std::string("Computer"));
        QCOMPARE(a.liste->model()->columnCount(), 1);
        QVERIFY(a.liste->EntryCount() >= 1);
        QCOMPARE(a.liste->EntryPath(0), std::string("/"));
        for (int32_t i = 0; i < a.liste->EntryCount(); ++i) QCOMPARE(Dateiname(a.liste->EntryPath(i)), std::string());
        QVERIFY(!a.liste->Bewacht());
        QCOMPARE(a.change.count(), 1);
    }

    void doppelklickAufOrdner() {
        Ansicht a;
        a.Gehe(ordner);
        a.change.clear();
        std::string pfadBeimKlick;
        int32_t anzahlBeimKlick = -1;
        QObject::connect(a.liste, &TShellListView::DblClick, a.liste, [&] {
            pfadBeimKlick = a.combo->SelectedFolderPath();
            anzahlBeimKlick = a.liste->EntryCount();
        });
        a.Doppelklick(a.Mitte(a.Zeile("unter")));
        QCOMPARE(a.dblClick.count(), 1);
        // The list and the chooser had moved before the notification.
        QCOMPARE(pfadBeimKlick, (ordner / "unter").string());
        QCOMPARE(anzahlBeimKlick, 0);
        const TOrdnerweg weg = a.liste->Ordner();
        QCOMPARE(a.combo->Einzug(a.combo->currentIndex()), int(weg.size()));
        QCOMPARE(a.combo->currentText(), QStringLiteral("unter"));
        QCOMPARE(a.change.count(), 0);

        // On empty space: only the notification.
        a.Doppelklick(QPoint(20, a.liste->viewport()->height() - 5));
        QCOMPARE(a.dblClick.count(), 2);
        QCOMPARE(a.liste->Ordner(), weg);
    }

    void doppelklickAufDateiOeffnet() {
        Ansicht a;
        a.Gehe(ordner);
        a.Doppelklick(a.Mitte(a.Zeile("notiz.txt")));
        QCOMPARE(a.geoeffnet, QStringList{QString::fromStdString((ordner / "notiz.txt").string())});
        QCOMPARE(a.dblClick.count(), 1);
        QCOMPARE(a.combo->SelectedFolderPath(), ordner.string());

        // The desktop has no application for it: the error box says so.
        a.oeffnenGelingt = false;
        a.Doppelklick(a.Mitte(a.Zeile("notiz.txt")));
        QCOMPARE(t->boxen.size(), std::size_t{1});
        QVERIFY(t->boxen[0].text.contains(QStringLiteral("kann nicht geöffnet werden")));
    }

    void tastenBewegenOhneMeldung() {
        Ansicht a;
        a.Gehe(ordner);
        a.change.clear();
        const TOrdnerweg oben = a.liste->Ordner();

        a.Waehle(a.Zeile("unter"));
        QTest::keyClick(a.liste, Qt::Key_Return);
        QCOMPARE(a.combo->SelectedFolderPath(), (ordner / "unter").string());

        QTest::keyClick(a.liste, Qt::Key_Backspace);
        QCOMPARE(a.liste->Ordner(), oben);
        QCOMPARE(a.combo->SelectedFolderPath(), ordner.string());

        a.Waehle(a.Zeile("b.jpg"));
        QTest::keyClick(a.liste, Qt::Key_Enter);
        QCOMPARE(a.geoeffnet.size(), 1);
        QCOMPARE(a.liste->Ordner(), oben);

        Datei(ordner / "neu.txt");
        const int vorher = a.liste->Fuellungen();
        QTest::keyClick(a.liste, Qt::Key_F5);
        QCOMPARE(a.liste->Fuellungen(), vorher + 1);
        QVERIFY(a.Zeile("neu.txt") >= 0);

        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void backspaceAmSchreibtischTutNichts() {
        Ansicht a;
        const int vorher = a.liste->Fuellungen();
        QTest::keyClick(a.liste, Qt::Key_Backspace);
        QCOMPARE(a.liste->Fuellungen(), vorher);
        QVERIFY(a.liste->Ordner().empty());
    }

    void buchstabenSpringen() {
        Ansicht a;
        a.Gehe(ordner);
        a.liste->setCurrentIndex(a.liste->model()->index(0, 0));
        QTest::keyClicks(a.liste, "n");
        QCOMPARE(a.liste->currentIndex().row(), a.Zeile("notiz.txt"));
    }

    void waechterSiehtNeueDateien() {
        Ansicht a;
        a.Gehe(ordner);
        QVERIFY(a.liste->Bewacht());
        a.change.clear();
        const int32_t vorher = a.liste->EntryCount();
        test::SchreibeBytes(ordner / "neu.jpg", test::ErzeugeJpeg({.breite = 8, .hoehe = 8}));
        QTRY_COMPARE(a.liste->EntryCount(), vorher + 1);
        QVERIFY(a.Zeile("neu.jpg") >= 0);
        fs::remove(ordner / "b.jpg");
        QTRY_COMPARE(a.liste->EntryCount(), vorher);
        QCOMPARE(a.change.count(), 0);
        QCOMPARE(a.dblClick.count(), 0);
    }

    void waechterIgnoriertInhaltsaenderungen() {
        Ansicht a;
        a.Gehe(ordner);
        const int fuellungen = a.liste->Fuellungen();
        const int meldungen = a.liste->Wachmeldungen();
        Datei(ordner / "notiz.txt", "ein ganz anderer, längerer Inhalt");
        Datei(ordner / ".versteckt.neu");  // hidden: the list does not change
        QTRY_VERIFY(a.liste->Wachmeldungen() > meldungen);
        QTest::qWait(200);
        QCOMPARE(a.liste->Fuellungen(), fuellungen);
    }

    void umbenennen() {
        Ansicht a;
        a.Gehe(ordner);
        a.liste->Umbenennen(a.Zeile("b.jpg"), QStringLiteral("c.jpg"));
        QVERIFY(fs::exists(ordner / "c.jpg"));
        QVERIFY(!fs::exists(ordner / "b.jpg"));
        QVERIFY(a.Zeile("c.jpg") >= 0);
        QCOMPARE(a.change.count(), 1);  // the pick only

        // Never over an existing entry: both stay.
        try {
            a.liste->Umbenennen(a.Zeile("c.jpg"), QStringLiteral("A.JPG"));
            QFAIL("kein Fehler");
        } catch (const Exception& e) {
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Umbenennen nach A.JPG ist fehlgeschlagen"));
        }
        QVERIFY(fs::exists(ordner / "c.jpg"));
        QVERIFY(fs::exists(ordner / "A.JPG"));
    }

    void umbenennenImEditorZeigtFehler() {
        Ansicht a;
        a.Gehe(ordner);
        const QModelIndex i = a.liste->model()->index(a.Zeile("b.jpg"), 0);
        QVERIFY(a.liste->model()->flags(i) & Qt::ItemIsEditable);
        a.liste->model()->setData(i, QStringLiteral("un/gültig"));
        QTRY_COMPARE(t->boxen.size(), std::size_t{1});
        QCOMPARE(t->boxen[0].text, QStringLiteral("Umbenennen nach un/gültig ist fehlgeschlagen."));
        QCOMPARE(a.Anzeige(a.Zeile("b.jpg"), 0), QStringLiteral("b.jpg"));
        // Virtual entries cannot be renamed.
        a.combo->WaehleOrdner({});
        QVERIFY(!(a.liste->model()->flags(a.liste->model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void kontextmenue() {
        Ansicht a;
        a.Gehe(ordner);
        // Picks an entry of the menu once it is open.
        auto waehle = [](const QString& text) {
            QTimer::singleShot(0, [text] {
                auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menue);
                for (QAction* aktion : menue->actions()) {
                    if (aktion->text() == text) {
                        menue->setActiveAction(aktion);
                        QTest::keyClick(menue, Qt::Key_Return);
                        return;
                    }
                }
                menue->close();
                QFAIL(qPrintable("Kein Menüpunkt " + text));
            });
        };
        a.Waehle(a.Zeile("notiz.txt"));
        waehle(QStringLiteral("In den &Papierkorb verschieben"));
        emit a.liste->customContextMenuRequested(a.Mitte(a.Zeile("notiz.txt")));
        QVERIFY(!fs::exists(ordner / "notiz.txt"));
        QCOMPARE(a.Zeile("notiz.txt"), -1);
        QVERIFY(fs::exists(t->heim / ".local/share/Trash/files/notiz.txt"));

        a.Waehle(a.Zeile("b.jpg"));
        waehle(QStringLiteral("&Umbenennen"));
        emit a.liste->customContextMenuRequested(a.Mitte(a.Zeile("b.jpg")));
        auto* editor = a.liste->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("b.jpg"));
        QVERIFY(t->boxen.empty());
        QCOMPARE(a.change.count(), 1);  // the pick only
    }

    void auswahlEintraegeEntlangDesPfads() {
        Ansicht a;
        a.Gehe(ordner / "unter");
        const TOrdnerweg weg = a.liste->Ordner();
        QCOMPARE(weg.front(), std::string(kComputer));
        QCOMPARE(a.combo->Einzug(0), 0);
        int computer = -1, heim = -1, projekt = -1;
        for (int i = 0; i < a.combo->count(); ++i) {
            if (a.combo->itemText(i) == QStringLiteral("Computer")) computer = i;
            if (a.combo->itemText(i) == QStringLiteral("Persönlicher Ordner")) heim = i;
            if (a.combo->itemText(i) == QStringLiteral("Projekt")) projekt = i;
        }
        QVERIFY(computer > 0 && heim > 0 && projekt > 0);
        QCOMPARE(a.combo->Einzug(computer), 1);
        QCOMPARE(a.combo->Einzug(heim), 1);
        QCOMPARE(a.combo->Einzug(projekt), 1);
        QCOMPARE(a.combo->Einzug(computer + 1), 2);  // the first volume, "/"
        // Each level of the path directly below its parent, one deeper.
        const int gewaehlt = a.combo->currentIndex();
        QCOMPARE(a.combo->WegVon(gewaehlt), weg);
        for (std::size_t k = weg.size(); k >= 2; --k) {
            const int i = gewaehlt - int(weg.size() - k);
            QCOMPARE(a.combo->Einzug(i), int(k));
            QCOMPARE(a.combo->WegVon(i), TOrdnerweg(weg.begin(), weg.begin() + k));
        }
        QCOMPARE(a.combo->currentText(), QStringLiteral("unter"));
    }

    void auswahlMitTastenBeiGeschlossenerListe() {
        Ansicht a;
        std::vector<TOrdnerweg> beiChange;
        QObject::connect(a.combo, &TShellComboBox::Change, a.combo, [&] { beiChange.push_back(a.liste->Ordner()); });
        QTest::keyClick(a.combo, Qt::Key_Down);  // from the root to "Computer"
        QCOMPARE(beiChange.size(), std::size_t{1});
        QCOMPARE(beiChange[0], TOrdnerweg{kComputer});
        QCOMPARE(a.combo->SelectedFolderPath(), std::string(kComputer));
    }

    void auswahlMitDerMaus() {
        Ansicht a;
        a.Gehe(ordner);
        a.change.clear();
        std::vector<std::string> beiChange;
        QObject::connect(a.combo, &TShellComboBox::Change, a.combo, [&] { beiChange.push_back(a.combo->SelectedFolderPath()); });
        a.combo->showPopup();
        QAbstractItemView* v = a.combo->view();
        const QPoint ort = v->visualRect(v->model()->index(1, 0)).center();  // "Computer"
        QTest::mouseMove(v->viewport(), ort);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ort);
        QCOMPARE(beiChange, std::vector<std::string>{kComputer});
        QCOMPARE(a.liste->Ordner(), TOrdnerweg{kComputer});
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));
    }

    void tastenInOffenerListeMeldenOhneBewegung() {
        Ansicht a;
        a.combo->showPopup();
        QTest::keyClick(a.combo->view(), Qt::Key_Down);
        QCOMPARE(a.change.count(), 1);
        QVERIFY(a.liste->Ordner().empty());
        a.combo->hidePopup();
    }

    void tippenMeldetUndErgaenzt() {
        Ansicht a;
        a.fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a.fenster));
        a.combo->setFocus();
        a.combo->lineEdit()->selectAll();
        QTest::keyClicks(a.combo, "Comp");
        QCOMPARE(a.change.count(), 4);
        QVERIFY(a.liste->Ordner().empty());
        QCOMPARE(a.combo->currentText(), QStringLiteral("Computer"));  // completed in place
        QCOMPARE(a.combo->lineEdit()->selectedText(), QStringLiteral("uter"));
    }

    void enterMitPfadGehtDorthin() {
        Ansicht a;
        a.combo->lineEdit()->setText(QString::fromStdString(ordner.string()));
        QTest::keyClick(a.combo, Qt::Key_Return);
        QCOMPARE(a.combo->SelectedFolderPath(), ordner.string());
        QCOMPARE(a.liste->EntryCount(), 7);
        QCOMPARE(a.change.count(), 1);
    }
};

QTEST_MAIN(TestOrdneransicht)
#include "test_ordneransicht.moc"
