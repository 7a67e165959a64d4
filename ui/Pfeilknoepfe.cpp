// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pfeilknoepfe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "Anwendung.h"
#include "Ganzzahlfeld.h"
#include "Umwandlung.h"
#include "Fenstertexte.h"
#include "platform/Texte.h"

namespace quendrix::ui {

// The field is the parent as well as the target of the steps, so it owns this widget and feld_
// needs no deletion here.
Pfeilknoepfe::Pfeilknoepfe(Ganzzahlfeld* feld) : QWidget(feld), feld_(feld) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(AlsText(texte::kNamePfeilknoepfe));
    wiederholung_.setSingleShot(false);
    connect(&wiederholung_, &QTimer::timeout, this, [this] { Takt(); });
}

Pfeilknoepfe::Teil Pfeilknoepfe::TeilBei(const QPoint& p) const {
    // Halves meet at height() / 2, rounded down: at height 25 rows 0 to 11 are Auf and 12 to 24
    // are Ab.
    if (!rect().contains(p)) return Teil::Keiner;
    return p.y() < height() / 2 ? Teil::Auf : Teil::Ab;
}

void Pfeilknoepfe::Takt() {
    // The first tick comes after the long delay; from here on the short interval holds.
    wiederholung_.setInterval(kWiederholung);
    // The timer keeps running while the pointer is off the arrow, so stepping resumes when it
    // returns.
    if (gedrueckt_ != Teil::Keiner && ueber_)
        Behandle([&] { feld_->Schritt(gedrueckt_ == Teil::Auf ? 1 : -1); });
}

void Pfeilknoepfe::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int oben = height() / 2;
    // The lower part takes the odd row, in line with TeilBei: height 25 gives 12 and 13.
    const QRect teile[2] = {QRect(0, 0, width(), oben), QRect(0, oben, width(), height() - oben)};
    for (int k = 0; k < 2; ++k) {
        const Teil teil = k == 0 ? Teil::Auf : Teil::Ab;
        QStyleOptionButton knopf;
        knopf.initFrom(this);
        knopf.rect = teile[k];
        const bool unten = gedrueckt_ == teil && ueber_;
        knopf.state |= unten ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &knopf, &p, this);
        QStyleOption pfeil;
        pfeil.initFrom(this);
        // The arrow moves one pixel right and down with the sunken button.
        pfeil.rect = teile[k].adjusted(3, 2, -3, -2).translated(unten ? 1 : 0, unten ? 1 : 0);
        style()->drawPrimitive(k == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &pfeil, &p, this);
    }
}

void Pfeilknoepfe::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const Teil teil = TeilBei(e->position().toPoint());
    if (teil == Teil::Keiner) return;
    feld_->setFocus(Qt::OtherFocusReason);
    gedrueckt_ = teil;
    ueber_ = true;
    // start also sets the interval back to the long delay after an earlier hold shortened it.
    wiederholung_.start(kErsteVerzoegerung);
    update();
}

void Pfeilknoepfe::mouseMoveEvent(QMouseEvent* e) {
    if (gedrueckt_ == Teil::Keiner) return;
    const bool ueber = TeilBei(e->position().toPoint()) == gedrueckt_;
    if (ueber != ueber_) {
        ueber_ = ueber;
        update();
    }
}

void Pfeilknoepfe::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || gedrueckt_ == Teil::Keiner) return;
    wiederholung_.stop();
    // Kept in a local because the member is cleared before the step runs; an error in the step
    // then leaves no arrow pressed. After a 650 ms hold the ticks at 400, 500 and 600 have stepped
    // three times, and the release adds a fourth.
    const Teil teil = gedrueckt_;
    const bool ueber = TeilBei(e->position().toPoint()) == teil;
    gedrueckt_ = Teil::Keiner;
    ueber_ = false;
    update();
    if (ueber) Behandle([&] { feld_->Schritt(teil == Teil::Auf ? 1 : -1); });
}

}  // namespace quendrix::ui
