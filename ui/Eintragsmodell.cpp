// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eintragsmodell.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "Symbole.h"
#include "Umwandlung.h"
#include "platform/Ordnerliste.h"
#include "platform/Sprache.h"
#include "platform/Texte.h"

namespace quendrix::ui {

// Turns folder entries into the cells of a table with up to four columns and keeps them in the
// chosen order. kSpalten gives each column its title, width, alignment and text function, and its
// index is the column number used for display and comparison alike. Setze takes over a new folder
// and sorts it, sort reorders the present rows, and both use the comparison in Vor. Icons lie in a
// second list beside the entries, row for row, and are fetched only when a view asks. Edited names
// are not stored here but passed to the Umbenenne callback, which answers through Ersetze.
QString GroessenText(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk: return {};
    case Eintragsart::Ordner:
    case Eintragsart::Heim: return {};  // a folder has no size of its own to show
    case Eintragsart::Datei: break;
    }
    // Grouped as in the properties box: 1.234.567, in English 1,234,567.
    return AlsText(sprache::Zahl(static_cast<int64_t>(e.groesse)));
}

// The ending from the last dot on: "a.tar.gz" gives ".gz", "README" nothing. A name like
// ".profile" counts as ending entirely.
QString TypText(const Eintrag& e) {
    if (!e.IstDateisystemeintrag() && e.art != Eintragsart::Heim) return {};
    const std::size_t punkt = e.name.rfind('.');
    return punkt == std::string::npos ? QString() : AlsText(e.name.substr(punkt));
}

QString DatumText(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk:
    case Eintragsart::Ordner:
    case Eintragsart::Heim: return {};
    case Eintragsart::Datei: break;
    }
    const QDateTime zeit = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(e.geaendert));
    // German uses a fixed pattern with a four-digit year; otherwise the locale's short format
    // decides.
    if (sprache::GewaehlteSprache() == sprache::Sprache::Deutsch) return zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    return Schreibweise().toString(zeit, QLocale::ShortFormat);
}

namespace {
QString NameText(const Eintrag& e) { return AlsText(e.name); }
// Sizes up to 999 GB whole.
QString BreitesteGroesse() { return AlsText(sprache::Zahl(999'999'999'999)); }
// A date with two digits wherever a date can have one, in the afternoon
// (English writes "PM").
QString BreitestesDatum() {
    // DatumText gives text for files only, so this relies on a new Eintrag having the kind Datei.
    Eintrag e;
    e.geaendert = QDateTime(QDate(2000, 12, 28), QTime(22, 58)).toSecsSinceEpoch();
    return DatumText(e);
}
constexpr Qt::Alignment kLinks = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRechts = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

// The order is binding: VergleicheInSpalte picks its comparison by the same numbers 0 to 3.
// Columns without a last member get their width from the character count alone.
const std::array<Spalte, 4> kSpalten{{
    {texte::kSpalteName, 25, kLinks, &NameText},
    {texte::kSpalteGroesse, 10, kRechts, &GroessenText, &BreitesteGroesse},
    {texte::kSpalteTyp, 10, kLinks, &TypText},
    {texte::kSpalteGeaendert, 14, kLinks, &DatumText, &BreitestesDatum},
}};

// The computer view shows names only.
int SpaltenzahlFuer(const Ordnerweg& ordner) { return Namensraum::IstComputer(ordner) ? 1 : static_cast<int>(kSpalten.size()); }

int Spaltenbreite(const Spalte& spalte, const QFontMetrics& schrift, int rand) {
    const int breite = spalte.zeichen * schrift.horizontalAdvance(QLatin1Char('X'));
    if (!spalte.breitester) return breite;
    // If an X is 8 wide, ten characters give 80; a widest text of 98 with a margin of 8 gives 106,
    // and the larger value wins.
    return std::max(breite, schrift.horizontalAdvance(spalte.breitester()) + rand);
}

// ---------------------------------------------------------------------------

Eintragsmodell::Eintragsmodell(QObject* eltern) : QAbstractTableModel(eltern) {}

namespace {

// The computer's places (computer, drives, home) before the folders, the
// folders before the files, whichever way a column is sorted.
int Rang(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk:
    case Eintragsart::Heim: return 0;
    case Eintragsart::Ordner: return 1;
    case Eintragsart::Datei: break;
    }
    return 2;
}

// -1, 0 or 1 as a comes before, beside or after b.
template <class T>
int Vergleiche(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
int VergleicheNamen(const std::string& a, const std::string& b) {
    // Names of which neither comes before the other count as equal.
    return NatuerlichVor(a, b) ? -1 : (NatuerlichVor(b, a) ? 1 : 0);
}

// Compares by the column's value; entries without one (folders) compare
// equal there.
int VergleicheInSpalte(int spalte, const Eintrag& a, const Eintrag& b) {
    // Size and date are compared only between two files; any other pair is equal there and left to
    // the name.
    const bool dateien = a.art == Eintragsart::Datei && b.art == Eintragsart::Datei;
    switch (spalte) {
    case 0: return VergleicheNamen(a.name, b.name);
    case 1: return dateien ? Vergleiche(a.groesse, b.groesse) : 0;
    // Lower case puts ".JPG" and ".jpg" together, so that the name decides between them.
    case 2: return VergleicheNamen(AlsBytes(TypText(a).toLower()), AlsBytes(TypText(b).toLower()));
    case 3: return dateien ? Vergleiche(a.geaendert, b.geaendert) : 0;
    default: return 0;
    }
}

}  // namespace

// Whether a comes before b in the list's order, sorted by spalte.
bool Eintragsmodell::Vor(const Eintrag& a, const Eintrag& b) const {
    // The rank is settled before the direction is looked at, so folders stay above files in
    // descending order too.
    if (Rang(a) != Rang(b)) return Rang(a) < Rang(b);
    int c = VergleicheInSpalte(sortierspalte_, a, b);
    if (c == 0 && sortierspalte_ != 0) c = VergleicheNamen(a.name, b.name);
    // Descending order turns the tie-break by name around as well. Equal entries give false both
    // ways, as stable_sort requires; a negated ascending result would break that.
    return ordnung_ == Qt::DescendingOrder ? c > 0 : c < 0;
}

void Eintragsmodell::Ordne(std::vector<Eintrag>& eintraege) const {
    // Without a chosen column the entries stay in the order they were delivered in.
    if (sortierspalte_ < 0) return;
    std::stable_sort(eintraege.begin(), eintraege.end(), [this](const Eintrag& a, const Eintrag& b) { return Vor(a, b); });
}

void Eintragsmodell::sort(int spalte, Qt::SortOrder ordnung) {
    // The limit is the full set of columns, not those shown now. A sort by size thus outlasts a
    // visit to the computer view, where names decide.
    if (spalte >= static_cast<int>(kSpalten.size())) return;
    sortierspalte_ = spalte;
    ordnung_ = ordnung;
    if (spalte < 0) return;  // the order stays as it is until the next folder
    // Has to be sent before any row moves, so that views can secure the positions they hold.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers are sorted instead of the entries, because the way from old to new row is needed
    // below.
    std::vector<std::size_t> reihe(eintraege_.size());
    std::iota(reihe.begin(), reihe.end(), std::size_t{0});
    std::stable_sort(reihe.begin(), reihe.end(),
                     [this](std::size_t a, std::size_t b) { return Vor(eintraege_[a], eintraege_[b]); });
    // The rows the view holds (selection, current row) follow their entries.
    std::vector<int> neueZeile(reihe.size());
    std::vector<Eintrag> geordnet;
    geordnet.reserve(reihe.size());
    for (std::size_t neu = 0; neu < reihe.size(); ++neu) {
        // With reihe 2, 0, 1 the old row 2 becomes 0, row 0 becomes 1 and row 1 becomes 2.
        neueZeile[reihe[neu]] = static_cast<int>(neu);
        // The entries are moved out, but eintraege_ keeps its length until it is replaced, so
        // index() still accepts the rows.
        geordnet.push_back(std::move(eintraege_[reihe[neu]]));
    }
    const QModelIndexList vorher = persistentIndexList();
    QModelIndexList nachher;
    for (const QModelIndex& i : vorher) nachher << index(neueZeile[static_cast<std::size_t>(i.row())], i.column());
    changePersistentIndexList(vorher, nachher);
    eintraege_ = std::move(geordnet);
    // The icons belong to rows, so they are dropped with the old order and fetched anew on demand.
    symbole_.assign(eintraege_.size(), QIcon());
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void Eintragsmodell::Setze(std::vector<Eintrag> eintraege, int spalten) {
    beginResetModel();
    // Sorting here carries the chosen column over to each new folder.
    Ordne(eintraege);
    eintraege_ = std::move(eintraege);
    // Keeps the count between 1 and 4: 0 becomes 1, 9 becomes 4.
    spalten_ = std::clamp(spalten, 1, static_cast<int>(kSpalten.size()));
    symbole_.assign(eintraege_.size(), QIcon());
    endResetModel();
}

void Eintragsmodell::Ersetze(int zeile, const std::string& name, const std::string& pfad) {
    // at() throws for a row outside the list before anything has changed.
    Eintrag& e = eintraege_.at(static_cast<std::size_t>(zeile));
    e.name = name;
    e.pfad = pfad;
    symbole_[static_cast<std::size_t>(zeile)] = QIcon();
    // The whole row is reported, since the type column is derived from the name as well.
    emit dataChanged(index(zeile, 0), index(zeile, spalten_ - 1));
}

int Eintragsmodell::rowCount(const QModelIndex& eltern) const {
    // Rows have no children; a valid parent therefore gives 0, as a flat table must.
    return eltern.isValid() ? 0 : static_cast<int>(eintraege_.size());
}

int Eintragsmodell::columnCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : spalten_; }

QVariant Eintragsmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= spalten_) return {};
    const Eintrag& e = eintraege_[static_cast<std::size_t>(index.row())];
    const Spalte& spalte = kSpalten[static_cast<std::size_t>(index.column())];
    switch (rolle) {
    case Qt::DisplayRole:
    // The editor starts with the same text the cell shows.
    case Qt::EditRole: return spalte.text(e);
    // The whole name, for a column too narrow to show it.
    case Qt::ToolTipRole: return index.column() == 0 ? spalte.text(e) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(spalte.ausrichtung);
    case Qt::DecorationRole: {
        if (index.column() != 0) return {};
        QIcon& symbol = symbole_[static_cast<std::size_t>(index.row())];
        // Fetched on first display and kept, so a large folder costs icons only for rows that were
        // drawn.
        if (symbol.isNull()) symbol = EintragsSymbol(e);
        return symbol;
    }
    default: return {};
    }
}

QVariant Eintragsmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung != Qt::Horizontal || abschnitt < 0 || abschnitt >= spalten_) return {};
    const Spalte& spalte = kSpalten[static_cast<std::size_t>(abschnitt)];
    if (rolle == Qt::DisplayRole) return AlsText(spalte.titel);
    if (rolle == Qt::TextAlignmentRole) return QVariant::fromValue(spalte.ausrichtung);
    return {};
}

Qt::ItemFlags Eintragsmodell::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the name of a file system entry can be edited; other cells and places offer no editor.
    if (index.column() == 0 && EintragBei(index.row()).IstDateisystemeintrag()) f |= Qt::ItemIsEditable;
    return f;
}

bool Eintragsmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle) {
    if (!index.isValid() || index.column() != 0 || rolle != Qt::EditRole || !Umbenenne) return false;
    // The entry itself is left alone here; the new name appears only once Ersetze reports the
    // rename. The result is true in any case, as the list shows a failure itself.
    Umbenenne(index.row(), wert.toString());
    return true;
}

}  // namespace quendrix::ui
