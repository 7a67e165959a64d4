/*
 * Presents the file system as a tree rooted at the desktop and shows it in two linked widgets, a
 * folder chooser and an entry list. A choice in the chooser rebuilds its items and calls
 * ZeigeOrdner on the list, which reads the entries through Namensraum, fills the model and tells
 * the chooser to follow; the chooser stops there if it already shows that way. The list also
 * watches its folder and refills when names change. The flags bewegt_ and baut_ keep these mutual
 * calls from re-entering, and Behandle wraps many of the actions started by the user.
 */
#include "Ordneransicht.h"

#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>

#include "Anwendung.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"

namespace quendrix::ui {

namespace {

// Holds an item's depth in the chooser's tree. BaueAuf stores it, TEinzugDelegate and Einzug read
// it.
constexpr int kEinzugRolle = Qt::UserRole + 1;
constexpr int kEinzugPixel = 10;

// Paths are kept as bytes and turned into text for Qt with the file-name encoding; B is the way
// back.
QString Q(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string B(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Built on first use and then shared, so the chooser and the list take their icons from one
// provider.
QFileIconProvider& Symbole() {
    static QFileIconProvider anbieter;
    return anbieter;
}

bool IstComputer(const TOrdnerweg& weg) { return weg.size() == 1 && weg[0] == kComputer; }

// The size test comes first, since std::equal would otherwise read past the end of ganz. A way is
// a prefix of itself, and the empty way is a prefix of every way.
bool IstPraefix(const TOrdnerweg& teil, const TOrdnerweg& ganz) {
    return teil.size() <= ganz.size() && std::equal(teil.begin(), teil.end(), ganz.begin());
}

// Whether pfad lies inside the folder basis.
bool Unter(const std::string& pfad, const std::string& basis) {
    // A longer pfad is required, which excludes basis itself and makes the index below valid.
    if (pfad.size() <= basis.size() || pfad.compare(0, basis.size(), basis) != 0) return false;
    // Stops at level borders: "/data2" starts with "/data" but has '2' where a slash is needed. A
    // basis ending in a slash has had that border compared already.
    return basis.back() == '/' || pfad[basis.size()] == '/';
}

// The levels of pfad below basis, appended to weg.
void HaengeStufenAn(TOrdnerweg& weg, const std::string& basis, const std::string& pfad) {
    std::string aktuell = basis;
    std::size_t pos = basis.size();
    while (pos < pfad.size()) {
        while (pos < pfad.size() && pfad[pos] == '/') ++pos;
        if (pos >= pfad.size()) break;
        // The last level has no slash after it; min then replaces npos by the length, so pos
        // reaches the end and the loop stops. From "/" the path "/a/b" yields "/a" and "/a/b".
        const std::size_t ende = std::min(pfad.find('/', pos), pfad.size());
        aktuell = Namensraum::KindPfad(aktuell, pfad.substr(pos, ende - pos));
        weg.push_back(aktuell);
        pos = ende;
    }
}

TEintrag AusOrdnerliste(const Ordnereintrag& o, const std::string& ordner) {
    TEintrag e;
    e.name = o.name;
    e.pfad = Namensraum::KindPfad(ordner, o.name);
    e.art = o.istOrdner ? Eintragsart::Ordner : Eintragsart::Datei;
    e.groesse = o.groesse;
    e.geaendert = o.geaendert;
    return e;
}

// File systems that hold no user data and are no volumes to pick.
bool IstPseudoDateisystem(const QByteArray& typ) {
    static const QSet<QByteArray> typen = {
        "proc",     "sysfs",     "devtmpfs",  "devpts",  "tmpfs",       "cgroup",      "cgroup2",
        "securityfs", "pstore",  "bpf",       "debugfs", "tracefs",     "configfs",    "fusectl",
        "hugetlbfs", "mqueue",   "binfmt_misc", "autofs", "efivarfs",   "ramfs",       "rpc_pipefs",
        "nsfs",     "squashfs",  "overlay",   "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "nfsd"};
    return typen.contains(typ);
}

bool IstSystemort(const QString& wurzel) {
    // An exception to "/run" in the list below, so it has to be tested first.
    if (wurzel.startsWith(QLatin1String("/run/media/"))) return false;
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib/docker", "/etc"})
        if (wurzel == QLatin1String(p) || wurzel.startsWith(QLatin1String(p) + QLatin1Char('/'))) return true;
    return false;
}

// Item indentation of the chooser's drop-down list.
class TEinzugDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The option is const, so a copy is shifted. An item at depth 2 starts 2 * 10 = 20 pixels
        // further right, while its right edge stays.
        QStyleOptionViewItem eingerueckt(o);
        eingerueckt.rect.setLeft(o.rect.left() + i.data(kEinzugRolle).toInt() * kEinzugPixel);
        QStyledItemDelegate::paint(p, eingerueckt, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        // Adds the same shift to the wanted width, so that deep items are not measured too narrow.
        s.rwidth() += i.data(kEinzugRolle).toInt() * kEinzugPixel;
        return s;
    }
};

// Ties the wait cursor to a scope: the destructor restores the previous one even when reading a
// folder throws. Qt stacks override cursors, so each set needs its restore.
struct Wartezeiger {
    Wartezeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartezeiger() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---------------------------------------------------------------------------

namespace Namensraum {

std::string Heimordner() { return B(QDir::cleanPath(QDir::homePath())); }

std::string Schreibtisch() {
    // The location can be configured but absent on disk, hence the directory test. Home then takes
    // the desktop's place as the folder behind the root.
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!d.isEmpty() && QFileInfo(d).isDir()) return B(QDir::cleanPath(d));
    return Heimordner();
}

std::string KindPfad(const std::string& ordner, const std::string& name) {
    if (!ordner.empty() && ordner.back() == '/') return ordner + name;
    return ordner + '/' + name;
}

std::vector<TEintrag> Laufwerke() {
    std::vector<TEintrag> laufwerke;
    QSet<QString> gesehen;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        const QString wurzel = s.rootPath();
        // The root is exempt from the filters below, because its own type can be among the
        // excluded ones, for example "overlay" inside a container.
        const bool istWurzel = wurzel == QLatin1String("/");
        if (!istWurzel && (IstPseudoDateisystem(s.fileSystemType()) || IstSystemort(wurzel) || !QFileInfo(wurzel).isDir()))
            continue;
        // One mount point can be reported several times when file systems are stacked on it; the
        // first that passes the tests is kept.
        if (gesehen.contains(wurzel)) continue;
        gesehen.insert(wurzel);
        QString name = istWurzel ? QStringLiteral("Dateisystem") : s.name();
        if (name.isEmpty()) name = QFileInfo(wurzel).fileName();
        TEintrag e;
        e.art = Eintragsart::Laufwerk;
        // The label carries the mount point too, as in "Daten (/mnt/daten)", which tells apart
        // volumes of the same name.
        e.name = B(name + QStringLiteral(" (") + wurzel + QLatin1Char(')'));
        // Like a drive root, the parsing name ends with the delimiter, so its
        // file-name part is empty.
        e.pfad = B(wurzel.endsWith(QLatin1Char('/')) ? wurzel : wurzel + QLatin1Char('/'));
        laufwerke.push_back(std::move(e));
    }
    std::sort(laufwerke.begin(), laufwerke.end(), [](const TEintrag& a, const TEintrag& b) {
        // When just one of the two is "/", that one goes first; otherwise the names decide.
        // Comparing the two tests for inequality keeps the order consistent when both sides are
        // the same volume.
        if ((a.pfad == "/") != (b.pfad == "/")) return a.pfad == "/";
        return NatuerlichVor(a.name, b.name);
    });
    return laufwerke;
}

std::vector<TEintrag> Eintraege(const TOrdnerweg& weg) {
    std::vector<TEintrag> eintraege;
    if (weg.empty()) {
        TEintrag computer;
        computer.name = kComputer;
        computer.pfad = kComputer;
        computer.art = Eintragsart::Computer;
        eintraege.push_back(computer);
        TEintrag heim;
        heim.name = B(QStringLiteral("Persönlicher Ordner"));
        heim.pfad = Heimordner();
        heim.art = Eintragsart::Heim;
        eintraege.push_back(heim);
        const std::string schreibtisch = Schreibtisch();
        try {
            // LiesOrdner has to return before the loop can append, so an unreadable desktop leaves
            // the two fixed entries alone.
            for (const Ordnereintrag& o : LiesOrdner(schreibtisch)) eintraege.push_back(AusOrdnerliste(o, schreibtisch));
        } catch (const EInOutError&) {
            // The root still offers the computer and the home folder.
        }
        return eintraege;
    }
    // Has to precede the directory read: the last level here is the virtual name and not a path.
    if (IstComputer(weg)) return Laufwerke();
    const std::string& ordner = weg.back();
    for (const Ordnereintrag& o : LiesOrdner(ordner)) eintraege.push_back(AusOrdnerliste(o, ordner));
    return eintraege;
}

std::string Pfad(const TOrdnerweg& weg) { return weg.empty() ? Schreibtisch() : weg.back(); }

QString Anzeigename(const TOrdnerweg& weg) {
    if (weg.empty()) return QStringLiteral("Schreibtisch");
    if (IstComputer(weg)) return QString::fromLatin1(kComputer);
    if (weg.size() == 1 && weg[0] == Heimordner()) return QStringLiteral("Persönlicher Ordner");
    if (weg.size() == 2 && weg[0] == kComputer) {
        // The label is not part of the way, so the volumes are enumerated again to find it. If the
        // volume is gone, its path is shown.
        for (const TEintrag& l : Laufwerke())
            if (l.pfad == weg[1]) return Q(l.name);
        return Q(weg[1]);
    }
    // A parsing name ending in a slash has an empty file-name part; the whole path then serves as
    // the name.
    const std::string name = Dateiname(weg.back());
    return Q(name.empty() ? weg.back() : name);
}

QIcon Symbol(const TOrdnerweg& weg) {
    if (weg.empty()) return Symbole().icon(QFileIconProvider::Desktop);
    if (IstComputer(weg)) return Symbole().icon(QFileIconProvider::Computer);
    // A volume is recognised by its position, the second level below the computer, and gets the
    // drive icon rather than that of its directory.
    if (weg.size() == 2 && weg[0] == kComputer) return Symbole().icon(QFileIconProvider::Drive);
    const QIcon symbol = Symbole().icon(QFileInfo(Q(weg.back())));
    return symbol.isNull() ? Symbole().icon(QFileIconProvider::Folder) : symbol;
}

std::optional<TOrdnerweg> WegFuer(const std::string& eingabe) {
    if (eingabe == kComputer) return TOrdnerweg{kComputer};
    if (eingabe.empty() || eingabe[0] != '/') return std::nullopt;
    // Removes "." and ".." levels, doubled slashes and a trailing slash, so the comparisons below
    // work on one spelling: "/a//b/../c/" becomes "/a/c".
    const std::string pfad = B(QDir::cleanPath(Q(eingabe)));
    const std::string schreibtisch = Schreibtisch();
    const std::string heim = Heimordner();
    TOrdnerweg weg;
    // The desktop is tested before home, which commonly contains it. The reverse order would give
    // desktop folders a way through home and leave the root unreachable by its path.
    if (pfad == schreibtisch) return weg;
    if (Unter(pfad, schreibtisch)) {
        HaengeStufenAn(weg, schreibtisch, pfad);
        return weg;
    }
    if (pfad == heim || Unter(pfad, heim)) {
        weg.push_back(heim);
        HaengeStufenAn(weg, heim, pfad);
        return weg;
    }
    // The volume with the longest root holding the path; "/" holds them all.
    std::string volume = "/";
    for (const TEintrag& l : Laufwerke()) {
        // The trailing slash is cut so that the mount point itself matches too; "/" is kept whole,
        // as it would become empty.
        const std::string wurzel = l.pfad.size() > 1 ? l.pfad.substr(0, l.pfad.size() - 1) : l.pfad;
        // The longest match wins: for "/mnt/usb/a" the volume "/mnt/usb/" replaces "/", and the
        // way becomes "Computer", "/mnt/usb/", "/mnt/usb/a".
        if ((pfad == wurzel || Unter(pfad, wurzel)) && l.pfad.size() > volume.size()) volume = l.pfad;
    }
    weg.push_back(kComputer);
    weg.push_back(volume);
    HaengeStufenAn(weg, volume, pfad);
    return weg;
}

}  // namespace Namensraum

// Folders and home get a fixed text whatever groesse holds; a file shows its plain byte count
// without grouping.
QString GroessenText(const TEintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk:
        return {};
    case Eintragsart::Ordner:
    case Eintragsart::Heim:
        return QStringLiteral("-1");
    case Eintragsart::Datei:
        break;
    }
    return QString::number(e.groesse);
}

QString TypText(const TEintrag& e) {
    if (!e.IstDateisystemeintrag() && e.art != Eintragsart::Heim) return {};
    // Takes the part from the last dot on: "a.tar.gz" gives ".gz", ".profile" gives the whole
    // name, and a name without a dot gives an empty text. Folder names are treated alike.
    const std::size_t punkt = e.name.rfind('.');
    return punkt == std::string::npos ? QString() : Q(e.name.substr(punkt));
}

QString DatumText(const TEintrag& e) {
    static const QString form = QStringLiteral("dd.MM.yyyy hh:mm");
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk:
        return {};
    case Eintragsart::Ordner:
    case Eintragsart::Heim:
        // A folder's directory record gives the day count -1.
        return QDateTime(QDate(1899, 12, 29), QTime(0, 0)).toString(form);
    case Eintragsart::Datei:
        break;
    }
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(e.geaendert)).toString(form);
}

// ---------------------------------------------------------------------------

TEintragsModell::TEintragsModell(QObject* eltern) : QAbstractTableModel(eltern) {}

void TEintragsModell::Setze(std::vector<TEintrag> eintraege, int spalten) {
    beginResetModel();
    eintraege_ = std::move(eintraege);
    spalten_ = spalten;
    // One empty icon per entry, since data() indexes this list by row. Both lists change inside
    // the reset, so that views drop their old indexes and selection along with them.
    symbole_.assign(eintraege_.size(), QIcon());
    endResetModel();
}

void TEintragsModell::Ersetze(int zeile, const std::string& name, const std::string& pfad) {
    // at() throws for a row out of range, before anything is changed.
    TEintrag& e = eintraege_.at(static_cast<std::size_t>(zeile));
    e.name = name;
    e.pfad = pfad;
    // The icon may depend on the new name, so it is dropped and fetched again when the row is next
    // painted. The row keeps its place, even if the new name would sort elsewhere.
    symbole_[static_cast<std::size_t>(zeile)] = QIcon();
    emit dataChanged(index(zeile, 0), index(zeile, spalten_ - 1));
}

int TEintragsModell::rowCount(const QModelIndex& p) const {
    // A valid parent is a table cell, which has no children; without the 0 a tree view could take
    // the rows as nested.
    return p.isValid() ? 0 : static_cast<int>(eintraege_.size());
}

int TEintragsModell::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : spalten_; }

QVariant TEintragsModell::data(const QModelIndex& i, int rolle) const {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const TEintrag& e = eintraege_[static_cast<std::size_t>(i.row())];
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (i.column()) {
        case 0: return Q(e.name);
        case 1: return GroessenText(e);
        case 2: return TypText(e);
        case 3: return DatumText(e);
        default: return {};
        }
    case Qt::DecorationRole: {
        if (i.column() != 0) return {};
        // The icon is fetched on the first request for the row and kept, so filling a large folder
        // does not look up icons for rows that are not shown.
        QIcon& symbol = symbole_[static_cast<std::size_t>(i.row())];
        if (symbol.isNull()) {
            switch (e.art) {
            case Eintragsart::Computer: symbol = Symbole().icon(QFileIconProvider::Computer); break;
            case Eintragsart::Laufwerk: symbol = Symbole().icon(QFileIconProvider::Drive); break;
            default: symbol = Symbole().icon(QFileInfo(Q(e.pfad))); break;
            }
        }
        return symbol;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(i.column() == 1 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TEintragsModell::headerData(int abschnitt, Qt::Orientation o, int rolle) const {
    if (o != Qt::Horizontal) return {};
    if (rolle == Qt::DisplayRole) {
        static const char* const titel[] = {"Name", "Größe", "Typ", "Geändert"};
        return abschnitt >= 0 && abschnitt < 4 ? QString::fromUtf8(titel[abschnitt]) : QString();
    }
    if (rolle == Qt::TextAlignmentRole)
        return QVariant::fromValue(abschnitt == 1 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TEintragsModell::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is offered in the name column alone, and not for the computer, the volumes or home,
    // whose names are no file names.
    if (i.column() == 0 && Eintrag(i.row()).IstDateisystemeintrag()) f |= Qt::ItemIsEditable;
    return f;
}

bool TEintragsModell::setData(const QModelIndex& i, const QVariant& wert, int rolle) {
    if (!i.isValid() || i.column() != 0 || rolle != Qt::EditRole || !Umbenenne) return false;
    // The row is not changed here. The callback leads to TShellListView::Umbenennen, which calls
    // Ersetze once the rename on disk has succeeded.
    Umbenenne(i.row(), wert.toString());
    return true;
}

// ---------------------------------------------------------------------------

TShellComboBox::TShellComboBox(QWidget* eltern) : QComboBox(eltern), modell_(new QStandardItemModel(this)) {
    // Comes first because lineEdit() is null until the box is editable, and the code below uses
    // it.
    setEditable(true);
    // Typed text must not become an item: it would have no entry in wege_, which runs parallel to
    // the rows.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setIconSize(QSize(16, 16));
    setModel(modell_);
    setItemDelegate(new TEinzugDelegate(this));
    if (QCompleter* c = lineEdit()->completer()) {
        c->setCompletionMode(QCompleter::InlineCompletion);
        c->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // activated reports a user's choice and not setCurrentIndex, so rebuilding the items does not
    // lead back to here.
    connect(this, &QComboBox::activated, this, [this](int index) { Behandle([&] { Waehle(index); }); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!baut_) emit Change();
    });
    view()->installEventFilter(this);
}

int TShellComboBox::IndexVon(const TOrdnerweg& weg) const {
    for (std::size_t i = 0; i < wege_.size(); ++i)
        if (wege_[i] == weg) return static_cast<int>(i);
    return -1;
}

// The pointer refers into wege_ and is valid until BaueAuf clears that list; callers that rebuild
// need a copy. Null means that no item is selected.
const TOrdnerweg* TShellComboBox::GewaehlterWeg() const {
    const int i = currentIndex();
    return i >= 0 && static_cast<std::size_t>(i) < wege_.size() ? &wege_[static_cast<std::size_t>(i)] : nullptr;
}

std::string TShellComboBox::SelectedFolderPath() const {
    const TOrdnerweg* weg = GewaehlterWeg();
    return weg ? Namensraum::Pfad(*weg) : std::string();
}

int TShellComboBox::Einzug(int index) const { return itemData(index, kEinzugRolle).toInt(); }

void TShellComboBox::BaueAuf(const TOrdnerweg& ziel) {
    struct Item {
        TOrdnerweg weg;
        int einzug;
        QString name;  // empty: asked of the namespace
    };
    std::vector<Item> items{{{}, 0, {}}};
    // The levels of the target below the item at depth ab.
    auto stufen = [&](std::size_t ab) {
        // Each item holds the way up to and including its level. With the target "Computer", "/",
        // "/etc" and ab 2, one item is added for "/etc" at depth 3.
        for (std::size_t j = ab; j < ziel.size(); ++j)
            items.push_back({TOrdnerweg(ziel.begin(), ziel.begin() + static_cast<std::ptrdiff_t>(j) + 1), static_cast<int>(j) + 1, {}});
    };
    std::vector<TEintrag> wurzel;
    // If the root cannot be listed, wurzel stays empty and the code after the loop still adds
    // every level of the target.
    try {
        wurzel = Namensraum::Eintraege({});
    } catch (const Exception&) {
    }
    bool zielGefunden = ziel.empty();
    for (const TEintrag& e : wurzel) {
        if (!e.IstOrdner()) continue;
        const TOrdnerweg weg1{e.pfad};
        items.push_back({weg1, 1, Q(e.name)});
        if (e.art == Eintragsart::Computer) {
            bool laufwerkGefunden = false;
            for (const TEintrag& l : Namensraum::Laufwerke()) {
                const TOrdnerweg weg2{kComputer, l.pfad};
                items.push_back({weg2, 2, Q(l.name)});
                // The target's deeper levels go directly after their volume, because the drop-down
                // list shows the tree by row order and indentation alone.
                if (IstPraefix(weg2, ziel)) {
                    stufen(2);
                    laufwerkGefunden = true;
                }
            }
            if (IstPraefix(weg1, ziel)) {
                zielGefunden = true;
                // The target's volume is no longer listed, so its level is added from the way
                // itself. For the target "Computer" there is no level left to add.
                if (!laufwerkGefunden) stufen(1);
            }
        } else if (!zielGefunden && IstPraefix(weg1, ziel)) {
            stufen(1);
            zielGefunden = true;
        }
    }
    // The first level is not among the root's folders, for example because it was deleted; the
    // target gets its own branch so that it can still be selected.
    if (!zielGefunden) stufen(0);

    // The earlier value is put back at the end, so an inner call does not clear the flag for an
    // outer one.
    const bool warBauend = baut_;
    baut_ = true;
    {
        // Silences the box itself while its rows are replaced. The line edit is an object of its
        // own, whose handler tests baut_ instead.
        const QSignalBlocker sperre(this);
        modell_->clear();
        wege_.clear();
        for (const Item& item : items) {
            auto* zeile = new QStandardItem(Namensraum::Symbol(item.weg),
                                            item.name.isEmpty() ? Namensraum::Anzeigename(item.weg) : item.name);
            zeile->setData(item.einzug, kEinzugRolle);
            zeile->setEditable(false);
            modell_->appendRow(zeile);
            // Rows and ways are appended in step: a row number is also the index into wege_, on
            // which Waehle and GewaehlterWeg rely.
            wege_.push_back(item.weg);
        }
        setCurrentIndex(IndexVon(ziel));
    }
    baut_ = warBauend;
}

void TShellComboBox::Waehle(int index) {
    // Covers -1 for no item as well as an index beyond the list.
    if (index < 0 || static_cast<std::size_t>(index) >= wege_.size()) return;
    WaehleOrdner(TOrdnerweg(wege_[static_cast<std::size_t>(index)]));
}

void TShellComboBox::WaehleOrdner(const TOrdnerweg& weg) {
    const TOrdnerweg ziel = weg;  // weg may be one of the items about to go
    // The rebuild comes before the list moves: ZeigeOrdner calls Folge, which finds the way
    // already selected and returns. Change goes out last, when both widgets show the new folder.
    BaueAuf(ziel);
    if (liste_) liste_->ZeigeOrdner(ziel);
    emit Change();
}

// Called by the list when it moves by itself. No Change is emitted here, and an item that is
// already right is left alone.
void TShellComboBox::Folge(const TOrdnerweg& weg) {
    const TOrdnerweg* gewaehlt = GewaehlterWeg();
    if (gewaehlt && *gewaehlt == weg) return;
    BaueAuf(weg);
}

void TShellComboBox::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // With the drop-down list open, Enter belongs to it and picks the marked item.
    if (!enter || view()->isVisible()) {
        QComboBox::keyPressEvent(e);
        return;
    }
    // Keeps Enter from travelling on to the parent, where it could trigger a default button.
    e->accept();
    // Enter on a typed name picks its item; on a typed folder path, that folder.
    Behandle([&] {
        const QString text = currentText().trimmed();
        // Compares whole names without regard to case, so "computer" finds "Computer". Item names
        // take precedence over paths.
        const int index = findText(text, Qt::MatchFixedString);
        if (index >= 0) {
            Waehle(index);
            return;
        }
        const std::optional<TOrdnerweg> weg = Namensraum::WegFuer(B(text));
        // The root and the computer pass without a look at the disk; other ways need an existing
        // directory, so a path to a file is refused.
        if (weg && (weg->empty() || IstComputer(*weg) || QFileInfo(text).isDir())) {
            WaehleOrdner(*weg);
            return;
        }
        if (TAnwendung* a = TAnwendung::Instanz()) a->Piep();
    });
}

bool TShellComboBox::eventFilter(QObject* o, QEvent* e) {
    // The flag lets the event sent again below pass through to the list; without it the filter
    // would catch its own event endlessly.
    if (o == view() && e->type() == QEvent::KeyPress && !tasteImPopup_) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down || taste == Qt::Key_PageUp || taste == Qt::Key_PageDown ||
            taste == Qt::Key_Home || taste == Qt::Key_End) {
            // Let the list handle the key, then report a moved selection.
            const QModelIndex vorher = view()->currentIndex();
            tasteImPopup_ = true;
            QCoreApplication::sendEvent(view(), e);
            tasteImPopup_ = false;
            if (view()->currentIndex() != vorher) emit Change();
            // The key has been handled by the nested send; passing it on would move the selection
            // twice.
            return true;
        }
    }
    return QComboBox::eventFilter(o, e);
}

// ---------------------------------------------------------------------------

TShellListView::TShellListView(QWidget* eltern)
    : QTreeView(eltern), modell_(new TEintragsModell(this)), waechter_(new QFileSystemWatcher(this)) {
    setModel(modell_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view may measure one row for all of them, which keeps large folders quick to lay out.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // Leaves the edit key as the view's own trigger. A slow second click and the menu call edit()
    // themselves.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ort) { Behandle([&] { ZeigeKontextmenue(ort); }); });
    connect(waechter_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& pfad) {
        // A notice can still arrive for a folder that has been left, so its path is compared with
        // the one watched now.
        if (pfad == bewachterPfad_) OrdnerGeaendert();
    });

    // The model calls this from inside the editor's commit, where an exception would pass through
    // Qt's event code; therefore all are caught here.
    modell_->Umbenenne = [this](int zeile, const QString& neu) {
        try {
            Umbenennen(zeile, neu);
        } catch (...) {
            // Shown once the editor has closed, not from inside its commit.
            const QString text = TextDesAktuellenFehlers();
            // The text was taken beforehand, since no exception is current any more when the timer
            // fires. With the view as context, the call is dropped if the view is destroyed first.
            QTimer::singleShot(0, this, [text] {
                Behandle([&] {
                    if (TAnwendung* a = TAnwendung::Instanz()) a->ZeigeFehler(text);
                });
            });
        }
    };
    Oeffne = [](const QString& pfad) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad)); };

    umbenennTimer_.setSingleShot(true);
    connect(&umbenennTimer_, &QTimer::timeout, this, [this] {
        const QModelIndex i = currentIndex();
        // Checked anew when the time is up, because the selection may have changed meanwhile: the
        // current row must be the one selected row, and no editor may be open.
        if (i.isValid() && state() != EditingState && selectionModel()->selectedRows().size() == 1 &&
            selectionModel()->isRowSelected(i.row(), {}))
            edit(modell_->index(i.row(), 0));
    });
}

int32_t TShellListView::EntryCount() const { return modell_->rowCount(); }

std::string TShellListView::EntryPath(int32_t index) const { return modell_->Eintrag(index).pfad; }

int TShellListView::ErsteAuswahl() const {
    int erste = -1;
    // The order of selectedRows is not defined, so the topmost row is searched for. Without a
    // selection the result is -1.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (erste < 0 || i.row() < erste) erste = i.row();
    return erste;
}

bool TShellListView::Bewacht() const { return !bewachterPfad_.isEmpty(); }

void TShellListView::ZeigeOrdner(const TOrdnerweg& weg, bool auffrischen) {
    if (bewegt_) return;  // a move asked for during a move is ignored
    if (!auffrischen && gezeigt_ && weg == weg_) return;
    bewegt_ = true;
    // Clears the flag on every way out; left set after an exception, it would block all later
    // moves.
    struct Ende {
        bool& b;
        ~Ende() { b = false; }
    } ende{bewegt_};

    const TOrdnerweg ziel = weg;  // weg may be weg_ itself
    // Watching ends before weg_ changes, so bewachterPfad_ does not name the old folder while the
    // new one is being read.
    StoppeWaechter();
    weg_ = ziel;
    gezeigt_ = true;
    // The chooser follows before the entries are read, so it names the new folder even if that
    // turns out unreadable.
    if (combo_) combo_->Folge(weg_);
    std::vector<TEintrag> eintraege;
    {
        Wartezeiger zeiger;
        try {
            eintraege = Namensraum::Eintraege(weg_);
        } catch (const EInOutError&) {
            // An unreadable folder shows empty, without a message.
        }
    }
    Fuelle(std::move(eintraege));
    StarteWaechter();
}

void TShellListView::Fuelle(std::vector<TEintrag> eintraege) {
    // A refresh of the same folder keeps the selection where the entries stay.
    QSet<QString> gewaehlt;
    // Paths are noted before Setze, whose model reset discards the selection. Rows cannot serve as
    // the key, since entries may shift.
    for (const QModelIndex& i : selectionModel()->selectedRows()) gewaehlt.insert(Q(modell_->Eintrag(i.row()).pfad));
    const QString aktuell = currentIndex().isValid() ? Q(modell_->Eintrag(currentIndex().row()).pfad) : QString();

    umbenennTimer_.stop();
    // The volumes have no size, type or date to show, so the computer gets the name column alone.
    modell_->Setze(std::move(eintraege), IstComputer(weg_) ? 1 : 4);

    static const int zeichen[] = {25, 10, 10, 14};
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    // Widths are counted in the letter X: at 8 pixels each, the name column gets 25 * 8 = 200.
    for (int s = 0; s < modell_->columnCount(); ++s) setColumnWidth(s, zeichen[s] * x);

    if (!gewaehlt.isEmpty() || !aktuell.isEmpty()) {
        QItemSelection auswahl;
        for (int z = 0; z < modell_->rowCount(); ++z) {
            const QString pfad = Q(modell_->Eintrag(z).pfad);
            if (gewaehlt.contains(pfad)) auswahl.select(modell_->index(z, 0), modell_->index(z, modell_->columnCount() - 1));
            // NoUpdate moves just the current row. The selection is gathered first and then set in
            // one step, so it is reported once and not row by row.
            if (pfad == aktuell) selectionModel()->setCurrentIndex(modell_->index(z, 0), QItemSelectionModel::NoUpdate);
        }
        selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
    }
    ++fuellungen_;
}

void TShellListView::StarteWaechter() {
    if (IstComputer(weg_)) return;  // a virtual folder has nothing to watch
    const QString pfad = Q(Namensraum::Pfad(weg_));
    // The path is remembered only if the watcher accepted it, so Bewacht tells whether watching
    // really began.
    if (waechter_->addPath(pfad)) bewachterPfad_ = pfad;
}

void TShellListView::StoppeWaechter() {
    if (bewachterPfad_.isEmpty()) return;
    // The watcher drops a directory by itself once it is deleted, so the path may already be
    // missing there.
    if (waechter_->directories().contains(bewachterPfad_)) waechter_->removePath(bewachterPfad_);
    bewachterPfad_.clear();
}

void TShellListView::OrdnerGeaendert() {
    ++wachmeldungen_;
    if (bewegt_) return;
    try {
        std::vector<TEintrag> neu = Namensraum::Eintraege(weg_);
        const std::vector<TEintrag>& alt = modell_->Eintraege();
        // With both ends given, lists of different length are unequal too. A file growing from 10
        // to 20 bytes leaves the rows as they are, while one new name causes a refill.
        const bool gleich = std::equal(neu.begin(), neu.end(), alt.begin(), alt.end(), [](const TEintrag& a, const TEintrag& b) {
            return a.name == b.name && a.art == b.art;
        });
        // Sizes, contents and times do not count: only names coming and going.
        if (gleich) return;
        bewegt_ = true;
        // Declared inside the try block, so the flag is cleared before the handler below runs.
        struct Ende {
            bool& b;
            ~Ende() { b = false; }
        } ende{bewegt_};
        StoppeWaechter();
        Fuelle(std::move(neu));
        StarteWaechter();
    } catch (...) {
        // Not shown; the folder is no longer watched until it is shown anew.
        StoppeWaechter();
    }
}

void TShellListView::NachOben() {
    if (weg_.empty()) return;
    // The parent is that of the way, not of the directory: from home the next step up is the
    // desktop root, and from a volume it is the computer.
    ZeigeOrdner(TOrdnerweg(weg_.begin(), weg_.end() - 1));
}

void TShellListView::Ausfuehren(int zeile) {
    const TEintrag e = modell_->Eintrag(zeile);  // a copy: moving replaces the rows
    if (e.IstOrdner()) {
        TOrdnerweg weg = weg_;
        // Appending the parsing name to the current way keeps the route taken, so NachOben leads
        // back here.
        weg.push_back(e.pfad);
        ZeigeOrdner(weg);
        return;
    }
    // A missing handler and a refusal by the handler end in the same exception.
    if (!Oeffne || !Oeffne(Q(e.pfad)))
        throw Exception("Die Datei \"" + e.pfad + "\" kann nicht geöffnet werden");
}

void TShellListView::Umbenennen(int zeile, const QString& neu) {
    const TEintrag e = modell_->Eintrag(zeile);
    // Closing the editor without a change ends here; the existence test below would otherwise find
    // the entry itself and report a failure.
    if (!e.IstDateisystemeintrag() || neu == Q(e.name)) return;
    const std::string ordner = Namensraum::Pfad(weg_);
    const std::string ziel = Namensraum::KindPfad(ordner, B(neu));
    // exists() follows links and is false for a dangling one, hence the extra link test before the
    // rename.
    const QFileInfo zielInfo(Q(ziel));
    // A slash would move the entry to another folder, and an empty name, "." or ".." would name a
    // folder instead of a new entry.
    const bool gueltig = !neu.isEmpty() && !neu.contains(QLatin1Char('/')) && neu != QLatin1String(".") &&
                         neu != QLatin1String("..");
    // Never over an existing entry: nothing may be lost by a rename.
    if (!gueltig || zielInfo.exists() || zielInfo.isSymLink() || !QDir().rename(Q(e.pfad), Q(ziel)))
        throw Exception("Umbenennen nach " + neu.toStdString() + " ist fehlgeschlagen");
    // Replaces the row in place, which keeps selection and position. The names then match the
    // disk, so the watcher's comparison finds no new name to refill for.
    modell_->Ersetze(zeile, B(neu), ziel);
}

void TShellListView::InPapierkorb(int zeile) {
    const TEintrag e = modell_->Eintrag(zeile);
    if (!e.IstDateisystemeintrag()) return;
    // Without the data folder the trash cannot be set up there, and the file
    // would land beside the working folder instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!QFile::moveToTrash(Q(e.pfad)))
        throw Exception("\"" + e.name + "\" konnte nicht in den Papierkorb verschoben werden");
    // Reads the folder again at once rather than waiting for the watcher, which may not be active.
    Auffrischen();
}

void TShellListView::Eigenschaften(int zeile) {
    const TEintrag e = modell_->Eintrag(zeile);
    QStringList zeilen;
    zeilen << QStringLiteral("Name: ") + Q(e.name);
    QString art;
    switch (e.art) {
    case Eintragsart::Datei: art = TypText(e).isEmpty() ? QStringLiteral("Datei") : QStringLiteral("Datei (%1)").arg(TypText(e)); break;
    case Eintragsart::Ordner:
    case Eintragsart::Heim: art = QStringLiteral("Ordner"); break;
    case Eintragsart::Computer: art = QStringLiteral("Systemordner"); break;
    case Eintragsart::Laufwerk: art = QStringLiteral("Laufwerk"); break;
    }
    zeilen << QStringLiteral("Art: ") + art;
    // The computer's parsing name is not a location on disk, so no place is given for it.
    if (e.art != Eintragsart::Computer) zeilen << QStringLiteral("Ort: ") + Q(e.pfad);
    if (e.art == Eintragsart::Datei) {
        zeilen << QStringLiteral("Größe: %1 Bytes").arg(QLocale(QLocale::German).toString(static_cast<qlonglong>(e.groesse)));
        zeilen << QStringLiteral("Geändert: ") + DatumText(e);
    }
    if (e.art == Eintragsart::Laufwerk) {
        const QStorageInfo s(Q(e.pfad));
        const QLocale de(QLocale::German);
        zeilen << QStringLiteral("Kapazität: %1").arg(de.formattedDataSize(s.bytesTotal()));
        zeilen << QStringLiteral("Frei: %1").arg(de.formattedDataSize(s.bytesAvailable()));
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Eigenschaften"), zeilen.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    // File names may contain markup characters; as plain text they appear literally.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TShellListView::ZeigeKontextmenue(const QPoint& ort) {
    // The menu acts on the topmost selected row, which with several rows selected need not be the
    // one under the pointer.
    const int zeile = ErsteAuswahl();
    if (zeile < 0) return;
    const TEintrag e = modell_->Eintrag(zeile);
    QMenu menue(this);
    QAction* oeffnen = menue.addAction(QStringLiteral("Ö&ffnen"));
    menue.setDefaultAction(oeffnen);
    QAction* umbenennen = nullptr;
    QAction* papierkorb = nullptr;
    if (e.IstDateisystemeintrag()) {
        umbenennen = menue.addAction(QStringLiteral("&Umbenennen"));
        papierkorb = menue.addAction(QStringLiteral("In den &Papierkorb verschieben"));
    }
    menue.addSeparator();
    QAction* eigenschaften = menue.addAction(QStringLiteral("&Eigenschaften"));
    // exec runs its own event loop, in which the watcher may refill the list. The entry is
    // therefore found again by its path, and nothing happens if it has gone.
    QAction* gewaehlt = menue.exec(viewport()->mapToGlobal(ort));
    if (!gewaehlt) return;
    // The rows may have changed while the menu was open.
    int jetzt = -1;
    for (int z = 0; z < modell_->rowCount(); ++z)
        if (modell_->Eintrag(z).pfad == e.pfad) jetzt = z;
    if (jetzt < 0) return;
    // For virtual entries umbenennen and papierkorb are null; they match nothing, because gewaehlt
    // is not null here.
    if (gewaehlt == oeffnen)
        Ausfuehren(jetzt);
    else if (gewaehlt == umbenennen)
        edit(modell_->index(jetzt, 0));
    else if (gewaehlt == papierkorb)
        InPapierkorb(jetzt);
    else if (gewaehlt == eigenschaften)
        Eigenschaften(jetzt);
}

void TShellListView::keyPressEvent(QKeyEvent* e) {
    // While a name is edited, Enter and Backspace belong to the editor and must not open an entry
    // or leave the folder.
    if (state() == EditingState) {
        QTreeView::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool alt = e->modifiers() & Qt::AltModifier;
        Behandle([&] {
            const int zeile = ErsteAuswahl();
            if (zeile < 0) return;
            if (alt)
                Eigenschaften(zeile);
            else
                Ausfuehren(zeile);
        });
        e->accept();
        return;
    }
    case Qt::Key_Backspace:
        Behandle([&] { NachOben(); });
        e->accept();
        return;
    case Qt::Key_F5:
        Behandle([&] { Auffrischen(); });
        e->accept();
        return;
    default:
        QTreeView::keyPressEvent(e);
    }
}

void TShellListView::mousePressEvent(QMouseEvent* e) {
    umbenennTimer_.stop();
    const QModelIndex i = indexAt(e->position().toPoint());
    // Recorded before the base class handles the press, which itself selects the row. A first
    // click on an unselected row thus gives false, and just a further click on the single selected
    // name counts.
    klickAufAuswahl_ = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && i.isValid() &&
                       i.column() == 0 && selectionModel()->isRowSelected(i.row(), {}) &&
                       selectionModel()->selectedRows().size() == 1;
    QTreeView::mousePressEvent(e);
}

void TShellListView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // The wait is longer than a double-click may take, 400 + 100 = 500 ms for an interval of 400,
    // so a second click stops the timer before the editor opens.
    if (klickAufAuswahl_ && i.isValid() && i.column() == 0 && i.row() == currentIndex().row())
        umbenennTimer_.start(QApplication::doubleClickInterval() + 100);
    klickAufAuswahl_ = false;
}

void TShellListView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Cancels the rename that the first click may have started. The base handler is not called, so
    // the view's own double-click handling does not run as well.
    umbenennTimer_.stop();
    klickAufAuswahl_ = false;
    if (e->button() != Qt::LeftButton) return;
    e->accept();
    Behandle([&] {
        const int zeile = ErsteAuswahl();
        if (zeile >= 0) Ausfuehren(zeile);
        // Sent after the entry was opened and also when no row is selected, but not when
        // Ausfuehren throws.
        emit DblClick();
    });
}

}  // namespace quendrix::ui
