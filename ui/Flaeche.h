// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel with a raised bevel, and the alignment by which panels and
// windows place their aligned children.
#include <QFrame>
#include <QRect>

namespace quendrix::ui {

// How a control fills its parent. Controls without one keep their place and
// size relative to the parent's top-left corner.
enum class Fuellart { Keine, Oben, Links, Rest };

void SetzeFuellart(QWidget* w, Fuellart a);
// Places the aligned children of eltern inside innen: Oben, then Links,
// then Rest, each kind in the order the children were made.
void RichteAus(QWidget* eltern, QRect innen);

// A panel with a raised bevel one pixel wide; its aligned children fill
// the area inside the bevel.
class Flaeche : public QFrame {
    Q_OBJECT
public:
    explicit Flaeche(QWidget* eltern);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quendrix::ui
