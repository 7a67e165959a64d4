// SPDX-License-Identifier: GPL-3.0-or-later
#include "Aussehen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace quendrix::ui {

// Takes the button colour and font family from the running system, narrows fonts to a given width,
// and recolours one widget's background through its own palette.
QColor Knopfgrund() { return QApplication::palette().color(QPalette::Button); }

QFont Fensterschrift(int pixelHoehe) {
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), QStringLiteral("Sans Serif")});
    f.setPixelSize(pixelHoehe);
    return f;
}

// Needs a font sized in pixels: one sized in points reports -1, skips the loop and returns
// unchanged.
QFont HoechstensSoBreit(QFont schrift, const QString& probe, int breite) {
    constexpr int kKleinsteHoehe = 9;
    constexpr int kSchmalste = 85;
    for (int pixel = schrift.pixelSize(); pixel >= kKleinsteHoehe; --pixel) {
        // From 12 pixels, stretches 100 down to 85 are tried before 11 pixels starts again at 100.
        for (int stretch = QFont::Unstretched; stretch >= kSchmalste; --stretch) {
            schrift.setPixelSize(pixel);
            schrift.setStretch(stretch);
            if (QFontMetrics(schrift).horizontalAdvance(probe) <= breite) return schrift;
        }
    }
    // If even 9 pixels at 85 is too wide, that last try is returned.
    return schrift;
}

void SetzeHintergrund(QWidget* w, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    // Without this, a plain child widget would not paint the Window colour.
    w->setAutoFillBackground(true);
}

}  // namespace quendrix::ui
