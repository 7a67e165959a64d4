#include "Fensterlage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quendrix::ui {

namespace {

// Places its window each time it is shown, and again when the frame around
// it changes (the window manager adds its title bar only after the window
// was first placed).
class Schirmhalter : public QObject {
public:
    explicit Schirmhalter(QWidget* fenster) : QObject(fenster), fenster_(fenster) { fenster->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == fenster_ && fenster_->isWindow()) {
            if (e->type() == QEvent::Show || ((e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
                                              fenster_->isVisible() && Rand() != rand_))
                Lege();
        }
        return QObject::eventFilter(o, e);
    }

private:
    QMargins Rand() const {
        const QRect r = fenster_->frameGeometry(), g = fenster_->geometry();
        return {g.left() - r.left(), g.top() - r.top(), r.right() - g.right(), r.bottom() - g.bottom()};
    }

    void Lege() {
        rand_ = Rand();
        const QRect rahmen = fenster_->frameGeometry();
        // The screen under the window's place, else the one it is on.
        const QScreen* schirm = QGuiApplication::screenAt(rahmen.center());
        if (!schirm) schirm = fenster_->screen();
        if (!schirm) return;
        const QRect ziel = AufDerFlaeche(rahmen, schirm->availableGeometry());
        if (ziel.size() != rahmen.size()) fenster_->resize(fenster_->size() - (rahmen.size() - ziel.size()));
        // A window's position is that of its frame.
        if (ziel.topLeft() != rahmen.topLeft()) fenster_->move(ziel.topLeft());
    }

    QWidget* fenster_;
    QMargins rand_;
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
