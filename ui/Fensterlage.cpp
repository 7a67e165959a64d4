// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fensterlage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>

namespace quendrix::ui {

namespace {

// Places its window each time it is shown, and again once a window
// manager has framed it: that happens only after the window was placed and
// need not move the window (the frame's bottom then hangs below the area),
// and Qt learns the frame without an event the window sees. So the frame
// is looked at a few times in the first moments after the window is shown.
class Schirmhalter : public QObject {
public:
    explicit Schirmhalter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
        fenster->installEventFilter(this);
        nachsehen_.setSingleShot(true);
        connect(&nachsehen_, &QTimer::timeout, this, [this] {
            if (!fenster_->isVisible()) return;
            if (Rand() != rand_) Lege();
            if (++mal_ < std::size(kNachMs)) nachsehen_.start(kNachMs[mal_]);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == fenster_ && fenster_->isWindow() && e->type() == QEvent::Show) {
            Lege();
            mal_ = 0;
            nachsehen_.start(kNachMs[0]);
        }
        return QObject::eventFilter(o, e);
    }

private:
    // The frame as the window system has it now: the widget's own copy
    // (frameGeometry()) is taken once and can stay from before the window
    // was framed. A frame not known yet counts as none.
    QMargins Rand() const {
        const QWindow* w = fenster_->windowHandle();
        const QMargins r = w ? w->frameMargins() : QMargins();
        if (r.left() < 0 || r.top() < 0 || r.right() < 0 || r.bottom() < 0) return {};
        return r;
    }

    void Lege() {
        rand_ = Rand();
        const QRect rahmen = fenster_->geometry().marginsAdded(rand_);
        // The screen under the window's place, else the one it is on.
        const QScreen* schirm = QGuiApplication::screenAt(rahmen.center());
        if (!schirm) schirm = fenster_->screen();
        if (!schirm) return;
        const QRect ziel = AufDerFlaeche(rahmen, schirm->availableGeometry());
        if (ziel.size() != rahmen.size()) fenster_->resize(fenster_->size() - (rahmen.size() - ziel.size()));
        // A window's position is that of its frame.
        if (ziel.topLeft() != rahmen.topLeft()) fenster_->move(ziel.topLeft());
    }

    static constexpr int kNachMs[] = {100, 400, 1500};
    QWidget* fenster_;
    QMargins rand_;
    QTimer nachsehen_;
    std::size_t mal_ = 0;
};

}  // namespace

QRect AufDerFlaeche(const QRect& rahmen, const QRect& flaeche) {
    const int breite = std::min(rahmen.width(), flaeche.width());
    const int hoehe = std::min(rahmen.height(), flaeche.height());
    const int x = std::clamp(rahmen.x(), flaeche.x(), flaeche.x() + flaeche.width() - breite);
    const int y = std::clamp(rahmen.y(), flaeche.y(), flaeche.y() + flaeche.height() - hoehe);
    return {x, y, breite, hoehe};
}

void HalteAufDemSchirm(QWidget* fenster) { new Schirmhalter(fenster); }

}  // namespace quendrix::ui
