// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the windows share: the colours the layout names, the window
// font, and a label's own background.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace quendrix::ui {

inline const QColor clRed{255, 0, 0};
inline const QColor clSilver{192, 192, 192};
inline const QColor clMoneyGreen{192, 220, 192};
QColor clBtnFace();

// The window font: the named family where it exists, else the system's
// sans family; pixelHoehe pixels high.
QFont Fensterschrift(const QString& familie, int pixelHoehe, bool serif = false);

// The font narrowed until probe is at most breite pixels wide: first
// condensed (down to 85 %), then smaller (down to 9 pixels). A stand-in for
// the designed font is often wider, and the layout's sizes were made for
// the designed one.
QFont HoechstensSoBreit(QFont schrift, const QString& probe, int breite);

// A control's background, drawn by the control itself.
void SetzeHintergrund(QWidget* w, const QColor& farbe);

}  // namespace quendrix::ui
