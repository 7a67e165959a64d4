// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture button, and the stop sign it shows.
#include <QAbstractButton>
#include <QPixmap>

namespace quendrix::ui {

// The red octagon with a white STOP on a transparent ground, 41 x 41.
QPixmap Stoppschild();

// A plain raised button showing a picture; Tab reaches it.
class Bildknopf : public QAbstractButton {
    Q_OBJECT
public:
    explicit Bildknopf(QWidget* eltern);
    void SetzeBild(const QPixmap& bild);
    const QPixmap& Bild() const { return bild_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap bild_;
};

}  // namespace quendrix::ui
