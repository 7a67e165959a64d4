// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eintragsmodell.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <algorithm>

#include "Symbole.h"
#include "Umwandlung.h"
#include "platform/Texte.h"

namespace quendrix::ui {

QString GroessenText(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk: return {};
    case Eintragsart::Ordner:
    case Eintragsart::Heim: return {};  // a folder has no size of its own to show
    case Eintragsart::Datei: break;
    }
    // Grouped as in the properties box: 1.234.567.
    return QLocale(QLocale::German).toString(static_cast<qlonglong>(e.groesse));
}

QString TypText(const Eintrag& e) {
    if (!e.IstDateisystemeintrag() && e.art != Eintragsart::Heim) return {};
    const std::size_t punkt = e.name.rfind('.');
    return punkt == std::string::npos ? QString() : AlsText(e.name.substr(punkt));
}

QString DatumText(const Eintrag& e) {
    static const QString form = QStringLiteral("dd.MM.yyyy hh:mm");
    switch (e.art) {
    case Eintragsart::Computer:
    case Eintragsart::Laufwerk:
    case Eintragsart::Ordner:
    case Eintragsart::Heim: return {};
    case Eintragsart::Datei: break;
    }
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(e.geaendert)).toString(form);
}

namespace {
QString NameText(const Eintrag& e) { return AlsText(e.name); }
constexpr Qt::Alignment kLinks = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRechts = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

const std::array<Spalte, 4> kSpalten{{
    {texte::kSpalteName, 25, kLinks, &NameText},
    // Sizes up to 999 GB whole.
    {texte::kSpalteGroesse, 10, kRechts, &GroessenText, "999.999.999.999"},
    {texte::kSpalteTyp, 10, kLinks, &TypText},
    {texte::kSpalteGeaendert, 14, kLinks, &DatumText},
}};

int SpaltenzahlFuer(const Ordnerweg& ordner) { return Namensraum::IstComputer(ordner) ? 1 : static_cast<int>(kSpalten.size()); }

int Spaltenbreite(const Spalte& spalte, const QFontMetrics& schrift, int rand) {
    const int breite = spalte.zeichen * schrift.horizontalAdvance(QLatin1Char('X'));
    if (!spalte.breitester) return breite;
    return std::max(breite, schrift.horizontalAdvance(QString::fromLatin1(spalte.breitester)) + rand);
}

// ---------------------------------------------------------------------------

Eintragsmodell::Eintragsmodell(QObject* eltern) : QAbstractTableModel(eltern) {}

void Eintragsmodell::Setze(std::vector<Eintrag> eintraege, int spalten) {
    beginResetModel();
    eintraege_ = std::move(eintraege);
    spalten_ = std::clamp(spalten, 1, static_cast<int>(kSpalten.size()));
    symbole_.assign(eintraege_.size(), QIcon());
    endResetModel();
}

void Eintragsmodell::Ersetze(int zeile, const std::string& name, const std::string& pfad) {
    Eintrag& e = eintraege_.at(static_cast<std::size_t>(zeile));
    e.name = name;
    e.pfad = pfad;
    symbole_[static_cast<std::size_t>(zeile)] = QIcon();
    emit dataChanged(index(zeile, 0), index(zeile, spalten_ - 1));
}

int Eintragsmodell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : static_cast<int>(eintraege_.size());
}

int Eintragsmodell::columnCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : spalten_; }

QVariant Eintragsmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= spalten_) return {};
    const Eintrag& e = eintraege_[static_cast<std::size_t>(index.row())];
    const Spalte& spalte = kSpalten[static_cast<std::size_t>(index.column())];
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::EditRole: return spalte.text(e);
    // The whole name, for a column too narrow to show it.
    case Qt::ToolTipRole: return index.column() == 0 ? spalte.text(e) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(spalte.ausrichtung);
    case Qt::DecorationRole: {
        if (index.column() != 0) return {};
        QIcon& symbol = symbole_[static_cast<std::size_t>(index.row())];
        if (symbol.isNull()) symbol = EintragsSymbol(e);
        return symbol;
    }
    default: return {};
    }
}

QVariant Eintragsmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung != Qt::Horizontal || abschnitt < 0 || abschnitt >= spalten_) return {};
    const Spalte& spalte = kSpalten[static_cast<std::size_t>(abschnitt)];
    if (rolle == Qt::DisplayRole) return QString::fromUtf8(spalte.titel);
    if (rolle == Qt::TextAlignmentRole) return QVariant::fromValue(spalte.ausrichtung);
    return {};
}

Qt::ItemFlags Eintragsmodell::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && EintragBei(index.row()).IstDateisystemeintrag()) f |= Qt::ItemIsEditable;
    return f;
}

bool Eintragsmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle) {
    if (!index.isValid() || index.column() != 0 || rolle != Qt::EditRole || !Umbenenne) return false;
    Umbenenne(index.row(), wert.toString());
    return true;
}

}  // namespace quendrix::ui
