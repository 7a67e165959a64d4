// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the windows share: the colours of the status and count labels,
// the window font, and a label's own background.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace quendrix::ui {

inline const QColor kRot{255, 0, 0};
inline const QColor kSilber{192, 192, 192};
inline const QColor kBlassgruen{192, 220, 192};
QColor Knopfgrund();

// The window font: the system's general sans-serif family, pixelHoehe
// pixels high (pixels, so the fixed control sizes hold at every dpi).
QFont Fensterschrift(int pixelHoehe);

// The font narrowed until probe is at most breite pixels wide: first
// condensed (down to 85 %), then smaller (down to 9 pixels). The controls
// have fixed sizes, and families differ in width.
QFont HoechstensSoBreit(QFont schrift, const QString& probe, int breite);

// A control's background, drawn by the control itself.
void SetzeHintergrund(QWidget* w, const QColor& farbe);

}  // namespace quendrix::ui
