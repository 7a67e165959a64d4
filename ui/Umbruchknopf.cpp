// SPDX-License-Identifier: GPL-3.0-or-later
#include "Umbruchknopf.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quendrix::ui {

// The style decides how much its frame takes; two more pixels on each side keep the caption off
// it.
QRect Umbruchknopf::Beschriftungsflaeche() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &o, this).adjusted(2, 2, -2, -2);
}

void Umbruchknopf::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // The style must not draw the caption itself, or it would stand on one line beneath the
    // wrapped text drawn below.
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(Beschriftungsflaeche(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace quendrix::ui
