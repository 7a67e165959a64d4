// SPDX-License-Identifier: GPL-3.0-or-later
#include "Panel.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QVariant>
#include <algorithm>

#include "Aussehen.h"

namespace quendrix::ui {

namespace {
constexpr const char* kAlign = "quendrixAlign";

Align AlignVon(const QObject* o) {
    const QVariant v = o->property(kAlign);
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::alNone;
}
}  // namespace

void SetzeAlign(QWidget* w, Align a) {
    // A dynamic property needs no subclass, so any widget can carry an alignment; a new value
    // replaces the old one.
    w->setProperty(kAlign, static_cast<int>(a));
    if (QWidget* eltern = w->parentWidget()) {
        // Aligned children follow the parent's size from now on.
        QResizeEvent e(eltern->size(), eltern->size());
        // sendEvent delivers at once, so the event may live on the stack and the children are
        // placed before SetzeAlign returns. The parent must call RichteAus in its resizeEvent, or
        // nothing moves.
        QCoreApplication::sendEvent(eltern, &e);
    }
}

// innen is a copy that shrinks as edges are taken. With 445 x 429 at (1, 1), a 40 high alTop child
// moves the top to 41 and leaves 445 x 389 for the rest.
void RichteAus(QWidget* eltern, QRect innen) {
    for (Align art : {Align::alTop, Align::alLeft, Align::alClient}) {
        for (QObject* o : eltern->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Top-level windows can be children too, but their geometry is in screen coordinates,
            // so they are left out.
            if (!w || w->isWindow() || AlignVon(w) != art) continue;
            switch (art) {
            case Align::alTop:
                w->setGeometry(innen.left(), innen.top(), innen.width(), w->height());
                innen.setTop(innen.top() + w->height());
                break;
            case Align::alLeft:
                w->setGeometry(innen.left(), innen.top(), w->width(), std::max(0, innen.height()));
                innen.setLeft(innen.left() + w->width());
                break;
            case Align::alClient:
                w->setGeometry(innen.left(), innen.top(), std::max(0, innen.width()), std::max(0, innen.height()));
                break;
            case Align::alNone: break;
            }
        }
    }
}

TPanel::TPanel(QWidget* eltern) : QFrame(eltern) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SetzeHintergrund(this, clBtnFace());
}

void TPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // Takes the one-pixel bevel off each side: 447 x 431 becomes 445 x 429 at (1, 1).
    RichteAus(this, rect().adjusted(1, 1, -1, -1));
}

}  // namespace quendrix::ui
