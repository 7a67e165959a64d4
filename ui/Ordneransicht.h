#pragma once
// The folder view: the folder chooser (TShellComboBox) and the entry list
// (TShellListView) over the namespace of this system. The namespace root
// stands for the desktop; it lists the virtual folder "Computer" (the root
// file system and the mounted volumes), the home folder and the desktop
// folder's own entries. File-system folders are listed with the one shared
// enumeration (LiesOrdner).
#include <QAbstractTableModel>
#include <QComboBox>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QStandardItemModel;

namespace quendrix::ui {

// A folder of the namespace, known by the way from the root to it (the
// shell's absolute identifier): the root is the empty way, every level holds
// the parsing name of that folder. The same file-system folder reached by two
// ways counts as two folders, each with the parent of its own way.
using TOrdnerweg = std::vector<std::string>;

// Parsing name (and display name) of the virtual computer folder. It holds no
// path delimiter and is not absolute, so a run over it fails on its target
// folder.
inline constexpr const char* kComputer = "Computer";

enum class Eintragsart { Datei, Ordner, Heim, Computer, Laufwerk };

struct TEintrag {
    std::string name;  // display name; for file-system entries the file name (bytes)
    std::string pfad;  // parsing name
    Eintragsart art = Eintragsart::Datei;
    int64_t groesse = -1;
    std::time_t geaendert = 0;

    bool IstOrdner() const { return art != Eintragsart::Datei; }
    // Only entries of file-system folders can be renamed or moved to the trash.
    bool IstDateisystemeintrag() const { return art == Eintragsart::Datei || art == Eintragsart::Ordner; }
};

namespace Namensraum {
// The folder behind the root: the desktop folder, or home where it is missing.
std::string Schreibtisch();
std::string Heimordner();
// "/" and the mounted volumes; parsing names end with "/" like a drive root.
std::vector<TEintrag> Laufwerke();
// The entries of a folder in list order. EInOutError when it cannot be read.
std::vector<TEintrag> Eintraege(const TOrdnerweg& weg);
// Parsing name of the folder: the desktop folder for the root, "Computer",
// or the file-system path.
std::string Pfad(const TOrdnerweg& weg);
QString Anzeigename(const TOrdnerweg& weg);
QIcon Symbol(const TOrdnerweg& weg);
// The way to a path typed or given: through the desktop, the home folder or
// the volume holding it. Nothing for a path that is not absolute.
std::optional<TOrdnerweg> WegFuer(const std::string& pfad);
// The path of an entry of folder ordner ("/" + name for the root "/").
std::string KindPfad(const std::string& ordner, const std::string& name);
}  // namespace Namensraum

// Details texts of an entry, as the list's columns show them.
QString GroessenText(const TEintrag& e);
QString TypText(const TEintrag& e);
QString DatumText(const TEintrag& e);

class TShellListView;

// Rows of the list: the entries of the shown folder.
class TEintragsModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEintragsModell(QObject* eltern);

    void Setze(std::vector<TEintrag> eintraege, int spalten);
    const std::vector<TEintrag>& Eintraege() const { return eintraege_; }
    const TEintrag& Eintrag(int zeile) const { return eintraege_.at(static_cast<std::size_t>(zeile)); }
    // After a successful rename: the entry's names are replaced in place.
    void Ersetze(int zeile, const std::string& name, const std::string& pfad);

    // The rename of the in-place editor; may throw.
    std::function<void(int zeile, const QString& neu)> Umbenenne;

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation o, int rolle) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& wert, int rolle) override;

private:
    std::vector<TEintrag> eintraege_;
    int spalten_ = 4;
    mutable std::vector<QIcon> symbole_;  // asked for when a row is drawn
};

// The folder chooser: an editable drop-down box whose items are the root,
// its folders, the computer folder's volumes and the levels of the shown
// folder's path, indented by depth.
class TShellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TShellComboBox(QWidget* eltern = nullptr);

    void SetzeListView(TShellListView* liste) { liste_ = liste; }
    // Parsing name of the selected item's folder; "" when none is selected.
    std::string SelectedFolderPath() const;
    const TOrdnerweg* GewaehlterWeg() const;
    const TOrdnerweg& WegVon(int index) const { return wege_.at(static_cast<std::size_t>(index)); }
    int Einzug(int index) const;

    // A pick of item index: the items are rebuilt, the list moves, then Change.
    void Waehle(int index);
    void WaehleOrdner(const TOrdnerweg& weg);
    // Follows the list: rebuilds along weg and selects it, no notification.
    void Folge(const TOrdnerweg& weg);

signals:
    // OnChange: after a pick, on a key move in the open drop-down list, and
    // on every change of the edit field's text by the user.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BaueAuf(const TOrdnerweg& weg);
    int IndexVon(const TOrdnerweg& weg) const;

    TShellListView* liste_ = nullptr;
    QStandardItemModel* modell_;
    std::vector<TOrdnerweg> wege_;  // per item
    bool baut_ = false;
    bool tasteImPopup_ = false;
};

// The entry list: a details view of the shown folder's entries.
class TShellListView : public QTreeView {
    Q_OBJECT
public:
    explicit TShellListView(QWidget* eltern = nullptr);

    void SetzeComboBox(TShellComboBox* combo) { combo_ = combo; }

    // Moves the list to a folder: nothing when it is shown already, unless
    // auffrischen (F5) asks to read it again.
    void ZeigeOrdner(const TOrdnerweg& weg, bool auffrischen = false);
    void Auffrischen() { ZeigeOrdner(weg_, true); }
    const TOrdnerweg& Ordner() const { return weg_; }

    int32_t EntryCount() const;
    std::string EntryPath(int32_t index) const;
    const TEintragsModell& Modell() const { return *modell_; }
    // Row of the first selected entry, -1 when none is selected.
    int ErsteAuswahl() const;

    // Actions of the keys, the double click and the context menu, on a row.
    void Ausfuehren(int zeile);
    void Eigenschaften(int zeile);
    void InPapierkorb(int zeile);
    // Renames an entry; "Umbenennen nach %s ist fehlgeschlagen" on failure.
    void Umbenennen(int zeile, const QString& neu);
    // The parent of the shown folder (Backspace); nothing at the root.
    void NachOben();

    // Opens a file with the desktop's default application.
    std::function<bool(const QString& pfad)> Oeffne;

    // For tests: how often the list was filled, and how many change reports
    // of the watched folder arrived.
    int Fuellungen() const { return fuellungen_; }
    int Wachmeldungen() const { return wachmeldungen_; }
    bool Bewacht() const;

signals:
    // OnDblClick: every double click, after its own action.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Fuelle(std::vector<TEintrag> eintraege);
    void StarteWaechter();
    void StoppeWaechter();
    void OrdnerGeaendert();
    void ZeigeKontextmenue(const QPoint& ort);

    TEintragsModell* modell_;
    TShellComboBox* combo_ = nullptr;
    TOrdnerweg weg_;
    bool gezeigt_ = false;
    bool bewegt_ = false;  // a move is running
    QFileSystemWatcher* waechter_;
    QString bewachterPfad_;  // empty when nothing is watched
    int fuellungen_ = 0;
    int wachmeldungen_ = 0;
    // A click on the already selected entry's name starts renaming once the
    // double-click time has passed without a second click.
    QTimer umbenennTimer_;
    bool klickAufAuswahl_ = false;
};

}  // namespace quendrix::ui
