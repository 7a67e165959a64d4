// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bildknopf.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

#include "Aussehen.h"

namespace quendrix::ui {

QPixmap Stoppschild() {
    constexpr int n = 41;
    const QColor grund(250, 250, 250);
    QImage bild(n, n, QImage::Format_RGB32);
    bild.fill(grund);
    {
        QPainter p(&bild);
        // No smoothing at the edge: every ground pixel keeps exactly the
        // ground colour and so becomes transparent below.
        p.setRenderHint(QPainter::Antialiasing, false);
        const double a = n / (2.0 + std::sqrt(2.0));  // corner cut of a regular octagon
        QPolygonF achteck;
        achteck << QPointF(a, 0) << QPointF(n - a, 0) << QPointF(n, a) << QPointF(n, n - a)
                << QPointF(n - a, n) << QPointF(a, n) << QPointF(0, n - a) << QPointF(0, a);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawPolygon(achteck);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont f = Fensterschrift(11);
        f.setBold(true);
        f.setStretch(QFont::SemiCondensed);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, n, n), Qt::AlignCenter, QStringLiteral("STOP"));
    }
    const QRgb ecke = bild.pixel(0, n - 1);
    QImage mitAlpha = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (bild.pixel(x, y) == ecke) mitAlpha.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(mitAlpha);
}

// Reached by Tab (Space presses it), not by a click: a click leaves the
// focus where it was.
Bildknopf::Bildknopf(QWidget* eltern) : QAbstractButton(eltern) { setFocusPolicy(Qt::TabFocus); }

void Bildknopf::SetzeBild(const QPixmap& bild) {
    bild_ = bild;
    update();
}

void Bildknopf::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    const bool unten = isDown();
    o.state |= unten ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawPrimitive(QStyle::PE_PanelButtonCommand, o);
    if (bild_.isNull()) return;
    const QPoint ort((width() - bild_.width()) / 2 + (unten ? 1 : 0), (height() - bild_.height()) / 2 + (unten ? 1 : 0));
    p.drawPixmap(ort, bild_);
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, f);
    }
}

}  // namespace quendrix::ui
