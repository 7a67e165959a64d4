// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button whose caption breaks into lines inside it.
#include <QPushButton>

namespace quendrix::ui {

class Umbruchknopf : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The area the caption is drawn in.
    QRect Beschriftungsflaeche() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace quendrix::ui
