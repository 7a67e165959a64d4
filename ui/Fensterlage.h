// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the windows lie on the screen. They open at fixed places (the main
// window at 570, 125); on a small screen, or at a scale of 200 % where
// those places count twice, a window would lie partly off the screen, its
// close box out of reach.
#include <QRect>

class QWidget;

namespace quendrix::ui {

// The frame of a window placed on a screen's available area: where it lies
// wholly on the area, unchanged; else moved just far enough onto it, and a
// frame larger than the area is cut to the area's size (its top left
// corner, with the title bar, goes to the area's).
QRect AufDerFlaeche(const QRect& rahmen, const QRect& flaeche);

// Keeps a top-level window wholly on the available area of its screen:
// each time it is shown, and once more when the window manager's frame
// becomes known (a frame drawn around the window after it was placed).
void HalteAufDemSchirm(QWidget* fenster);

}  // namespace quendrix::ui
