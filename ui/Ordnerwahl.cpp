// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ordnerwahl.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "Anwendung.h"
#include "Eintragsliste.h"
#include "Symbole.h"
#include "Umwandlung.h"
#include "platform/Dateisystem.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

constexpr int kEinzugRolle = Qt::UserRole + 1;
constexpr int kEinzugPixel = 10;

bool IstPraefix(const Ordnerweg& teil, const Ordnerweg& ganz) {
    return teil.size() <= ganz.size() && std::equal(teil.begin(), teil.end(), ganz.begin());
}

// Draws the drop-down list's items indented by their depth.
class Einzugsdelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem eingerueckt(option);
        eingerueckt.rect.setLeft(option.rect.left() + index.data(kEinzugRolle).toInt() * kEinzugPixel);
        QStyledItemDelegate::paint(maler, eingerueckt, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize groesse = QStyledItemDelegate::sizeHint(option, index);
        groesse.rwidth() += index.data(kEinzugRolle).toInt() * kEinzugPixel;
        return groesse;
    }
};

}  // namespace

Ordnerwahl::Ordnerwahl(QWidget* eltern) : QComboBox(eltern), modell_(new QStandardItemModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setIconSize(QSize(16, 16));
    setModel(modell_);
    setItemDelegate(new Einzugsdelegat(this));
    if (QCompleter* c = lineEdit()->completer()) {
        c->setCompletionMode(QCompleter::InlineCompletion);
        c->setCaseSensitivity(Qt::CaseInsensitive);
    }
    connect(this, &QComboBox::activated, this, [this](int index) { Behandle([&] { Waehle(index); }); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!baut_) emit Gewechselt();
    });
    view()->installEventFilter(this);
}

int Ordnerwahl::IndexVon(const Ordnerweg& weg) const {
    const auto treffer = std::find(wege_.begin(), wege_.end(), weg);
    return treffer == wege_.end() ? -1 : static_cast<int>(treffer - wege_.begin());
}

const Ordnerweg* Ordnerwahl::GewaehlterWeg() const {
    const int i = currentIndex();
    return i >= 0 && static_cast<std::size_t>(i) < wege_.size() ? &wege_[static_cast<std::size_t>(i)] : nullptr;
}

std::string Ordnerwahl::GewaehlterOrdnerpfad() const {
    const Ordnerweg* weg = GewaehlterWeg();
    return weg ? Namensraum::Pfad(*weg) : std::string();
}

int Ordnerwahl::Einzug(int index) const { return itemData(index, kEinzugRolle).toInt(); }

void Ordnerwahl::BaueAuf(const Ordnerweg& ziel) {
    struct Item {
        Ordnerweg weg;
        int einzug;
        QString name;  // empty: asked of the namespace
    };
    std::vector<Item> items{{{}, 0, {}}};
    // The levels of the target below the item at depth ab.
    auto stufen = [&](std::size_t ab) {
        for (std::size_t j = ab; j < ziel.size(); ++j)
            items.push_back({Ordnerweg(ziel.begin(), ziel.begin() + static_cast<std::ptrdiff_t>(j) + 1), static_cast<int>(j) + 1, {}});
    };
    bool zielGefunden = ziel.empty();
    for (const Eintrag& e : Namensraum::Eintraege({})) {
        if (!e.IstOrdner()) continue;
        const Ordnerweg weg1{e.pfad};
        items.push_back({weg1, 1, AlsText(e.name)});
        if (e.art == Eintragsart::Computer) {
            bool laufwerkGefunden = false;
            for (const Eintrag& l : Namensraum::Laufwerke()) {
                const Ordnerweg weg2{std::string(texte::kComputer), l.pfad};
                items.push_back({weg2, 2, AlsText(l.name)});
                if (IstPraefix(weg2, ziel)) {
                    stufen(2);
                    laufwerkGefunden = true;
                }
            }
            if (IstPraefix(weg1, ziel)) {
                zielGefunden = true;
                if (!laufwerkGefunden) stufen(1);
            }
        } else if (!zielGefunden && IstPraefix(weg1, ziel)) {
            stufen(1);
            zielGefunden = true;
        }
    }
    if (!zielGefunden) stufen(0);

    const bool warBauend = baut_;
    baut_ = true;
    {
        const QSignalBlocker sperre(this);
        modell_->clear();
        wege_.clear();
        for (const Item& item : items) {
            auto* zeile = new QStandardItem(OrdnerSymbol(item.weg),
                                            item.name.isEmpty() ? Namensraum::Anzeigename(item.weg) : item.name);
            zeile->setData(item.einzug, kEinzugRolle);
            zeile->setEditable(false);
            modell_->appendRow(zeile);
            wege_.push_back(item.weg);
        }
        setCurrentIndex(IndexVon(ziel));
    }
    baut_ = warBauend;
}

void Ordnerwahl::Waehle(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= wege_.size()) return;
    WaehleOrdner(Ordnerweg(wege_[static_cast<std::size_t>(index)]));
}

void Ordnerwahl::WaehleOrdner(const Ordnerweg& weg) {
    if (liste_ && liste_->HaeltOrdner()) return;  // the list keeps its folder
    const Ordnerweg ziel = weg;  // weg may be one of the items about to go
    BaueAuf(ziel);
    if (liste_) liste_->ZeigeOrdner(ziel);
    emit Gewechselt();
}

void Ordnerwahl::Folge(const Ordnerweg& weg) {
    const Ordnerweg* gewaehlt = GewaehlterWeg();
    if (gewaehlt && *gewaehlt == weg) return;
    BaueAuf(weg);
}

void Ordnerwahl::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter || view()->isVisible()) {
        QComboBox::keyPressEvent(e);
        return;
    }
    e->accept();
    // Enter on a typed name picks its item; on a typed folder path, that folder.
    Behandle([&] {
        const QString text = currentText().trimmed();
        const int index = findText(text, Qt::MatchFixedString);
        if (index >= 0) {
            Waehle(index);
            return;
        }
        const std::optional<Ordnerweg> weg = Namensraum::WegFuer(AlsBytes(text));
        if (weg && (weg->empty() || Namensraum::IstComputer(*weg) || IstOrdner(AlsBytes(text)))) {
            WaehleOrdner(*weg);
            return;
        }
        // No folder by that name: the edit field shows the selected item
        // again, so it never names what is not selected.
        Piep();
        lineEdit()->setText(itemText(currentIndex()));
    });
}

void Ordnerwahl::hidePopup() {
    QComboBox::hidePopup();
    // A selection moved with the keys and not picked goes back to the list's
    // folder: a run takes the path from the chooser and the entries from
    // the list, so both must show the same folder. Later, because a pick
    // that closes the list is still being delivered with the old items.
    QTimer::singleShot(0, this, [this] {
        if (liste_ && !view()->isVisible()) Folge(liste_->Ordner());
    });
}

bool Ordnerwahl::eventFilter(QObject* o, QEvent* e) {
    if (o == view() && e->type() == QEvent::KeyPress && !tasteImPopup_) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down || taste == Qt::Key_PageUp || taste == Qt::Key_PageDown ||
            taste == Qt::Key_Home || taste == Qt::Key_End) {
            // Let the list handle the key, then report a moved selection.
            const QModelIndex vorher = view()->currentIndex();
            tasteImPopup_ = true;
            QCoreApplication::sendEvent(view(), e);
            tasteImPopup_ = false;
            if (view()->currentIndex() != vorher) {
                // The selection, and with it the edit field, follows the
                // highlight; the list stays where it is.
                {
                    const QSignalBlocker sperre(this);
                    setCurrentIndex(view()->currentIndex().row());
                }
                emit Gewechselt();
            }
            return true;
        }
    }
    return QComboBox::eventFilter(o, e);
}

}  // namespace quendrix::ui
