// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pair of arrow buttons at the right edge of a whole-number field. A
// press steps nothing at once: the step comes on release over the pressed
// arrow, and while the button is held over it the repeat timer steps after
// 400 ms and then every 100 ms.
#include <QTimer>
#include <QWidget>

namespace quendrix::ui {

class Ganzzahlfeld;

class Pfeilknoepfe : public QWidget {
    Q_OBJECT
public:
    enum class Teil { Keiner, Auf, Ab };

    explicit Pfeilknoepfe(Ganzzahlfeld* feld);
    Teil TeilBei(const QPoint& p) const;
    // One tick of the repeat timer.
    void Takt();
    const QTimer& Wiederholung() const { return wiederholung_; }

    static constexpr int kBreite = 15;
    static constexpr int kErsteVerzoegerung = 400;
    static constexpr int kWiederholung = 100;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Ganzzahlfeld* feld_;
    Teil gedrueckt_ = Teil::Keiner;
    bool ueber_ = false;  // pointer over the pressed arrow
    QTimer wiederholung_;
};

}  // namespace quendrix::ui
