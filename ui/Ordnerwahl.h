// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder chooser: an editable drop-down box whose items are the root,
// its folders, the computer folder's volumes and the levels of the shown
// folder's path, indented by depth.
#include <QComboBox>
#include <string>
#include <vector>

#include "Namensraum.h"

class QStandardItemModel;

namespace quendrix::ui {

class Eintragsliste;

class Ordnerwahl : public QComboBox {
    Q_OBJECT
public:
    explicit Ordnerwahl(QWidget* eltern = nullptr);

    void SetzeListe(Eintragsliste* liste) { liste_ = liste; }
    // Parsing name of the selected item's folder; "" when none is selected.
    std::string GewaehlterOrdnerpfad() const;
    const Ordnerweg* GewaehlterWeg() const;
    const Ordnerweg& WegVon(int index) const { return wege_.at(static_cast<std::size_t>(index)); }
    int Einzug(int index) const;

    // A pick of item index: the items are rebuilt, the list moves, then Gewechselt.
    void Waehle(int index);
    void WaehleOrdner(const Ordnerweg& weg);
    // Follows the list: rebuilds along weg and selects it, no notification.
    void Folge(const Ordnerweg& weg);

    void hidePopup() override;

signals:
    // The chosen folder may have changed: after a pick, on a key move in the open drop-down list, and
    // on every change of the edit field's text by the user.
    void Gewechselt();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BaueAuf(const Ordnerweg& weg);
    int IndexVon(const Ordnerweg& weg) const;

    Eintragsliste* liste_ = nullptr;
    QStandardItemModel* modell_;
    std::vector<Ordnerweg> wege_;  // per item
    bool baut_ = false;
    bool tasteImPopup_ = false;
};

}  // namespace quendrix::ui
