// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyph button, and the stop-sign glyph it shows.
#include <QAbstractButton>
#include <QPixmap>

namespace quendrix::ui {

// The red octagon with a white STOP on a transparent ground, 41 x 41.
QPixmap StopGlyph();

// A plain raised button showing a glyph; Tab reaches it.
class Bildknopf : public QAbstractButton {
    Q_OBJECT
public:
    explicit Bildknopf(QWidget* eltern);
    void SetzeGlyph(const QPixmap& glyph);
    const QPixmap& Glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap glyph_;
};

}  // namespace quendrix::ui
