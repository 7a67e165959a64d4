// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the entry list: the entries of the shown folder, and the one
// table of its columns that the model, the header and the widths read.
#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <functional>
#include <vector>

#include "Namensraum.h"
#include "platform/Sprache.h"

class QFontMetrics;

namespace quendrix::ui {

// Details texts of an entry, as the list's columns show them.
QString GroessenText(const Eintrag& e);
QString TypText(const Eintrag& e);
QString DatumText(const Eintrag& e);

// One column of the details view.
struct Spalte {
    sprache::Text titel;        // heading, from platform/Texte.h
    int zeichen;                // width in characters (times the width of "X")
    Qt::Alignment ausrichtung;  // of the heading and the texts
    QString (*text)(const Eintrag&);
    // The widest text it must show whole in the chosen language, however
    // wide "X" is; none when its width in characters suffices.
    QString (*breitester)() = nullptr;
};

// The fixed columns, in order. A file-system folder shows all of them, any
// other folder (the computer folder) only the first.
extern const std::array<Spalte, 4> kSpalten;
int SpaltenzahlFuer(const Ordnerweg& ordner);
// A column's width in pixels for the list's font; rand: what the view
// keeps free beside a cell's text.
int Spaltenbreite(const Spalte& spalte, const QFontMetrics& schrift, int rand);

class Eintragsmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Eintragsmodell(QObject* eltern);

    // The entries in the order the list shows (see Ordne).
    void Setze(std::vector<Eintrag> eintraege, int spalten);
    // Puts entries into the list's order: as the folder listed them until a
    // column is sorted; then by that column (names in German natural order,
    // ties by name), either way, within each group: the computer's places
    // first, then the folders, then the files.
    void Ordne(std::vector<Eintrag>& eintraege) const;
    void sort(int spalte, Qt::SortOrder ordnung = Qt::AscendingOrder) override;
    const std::vector<Eintrag>& Eintraege() const { return eintraege_; }
    const Eintrag& EintragBei(int zeile) const { return eintraege_.at(static_cast<std::size_t>(zeile)); }
    // After a successful rename: the entry's names are replaced in place.
    void Ersetze(int zeile, const std::string& name, const std::string& pfad);

    // The rename of the in-place editor; may throw.
    std::function<void(int zeile, const QString& neu)> Umbenenne;

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle) override;

private:
    bool Vor(const Eintrag& a, const Eintrag& b) const;

    std::vector<Eintrag> eintraege_;
    int spalten_ = static_cast<int>(kSpalten.size());
    int sortierspalte_ = -1;  // none: the folder's own order
    Qt::SortOrder ordnung_ = Qt::AscendingOrder;
    mutable std::vector<QIcon> symbole_;  // asked for when a row is drawn
};

}  // namespace quendrix::ui
