// SPDX-License-Identifier: GPL-3.0-or-later
#include "Flaeche.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QVariant>
#include <algorithm>

#include "Aussehen.h"

namespace quendrix::ui {

namespace {
constexpr const char* kFuellart = "quendrixFuellart";

// A widget that never got the property yields an invalid QVariant and counts as Keine, so
// RichteAus leaves it where it is.
Fuellart FuellartVon(const QObject* o) {
    const QVariant v = o->property(kFuellart);
    return v.isValid() ? static_cast<Fuellart>(v.toInt()) : Fuellart::Keine;
}
}  // namespace

void SetzeFuellart(QWidget* w, Fuellart a) {
    w->setProperty(kFuellart, static_cast<int>(a));
    if (QWidget* eltern = w->parentWidget()) {
        // Aligned children follow the parent's size from now on.
        QResizeEvent e(eltern->size(), eltern->size());
        // sendEvent delivers before it returns, so the event may live on the stack and the parent
        // has placed its children when SetzeFuellart is done.
        QCoreApplication::sendEvent(eltern, &e);
    }
}

// innen is a copy that shrinks to the area still free. With 680x431 and a Links child 233 wide,
// its left edge moves to 233 and Rest gets 447x431.
void RichteAus(QWidget* eltern, QRect innen) {
    for (Fuellart art : {Fuellart::Oben, Fuellart::Links, Fuellart::Rest}) {
        for (QObject* o : eltern->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Child dialogs are windows with a position of their own and must not be laid out.
            if (!w || w->isWindow() || FuellartVon(w) != art) continue;
            switch (art) {
            case Fuellart::Oben:
                w->setGeometry(innen.left(), innen.top(), innen.width(), w->height());
                // setTop keeps the bottom edge, so the free height shrinks too.
                innen.setTop(innen.top() + w->height());
                break;
            case Fuellart::Links:
                w->setGeometry(innen.left(), innen.top(), w->width(), std::max(0, innen.height()));
                innen.setLeft(innen.left() + w->width());
                break;
            case Fuellart::Rest:
                w->setGeometry(innen.left(), innen.top(), std::max(0, innen.width()), std::max(0, innen.height()));
                break;
            case Fuellart::Keine: break;
            }
        }
    }
}

Flaeche::Flaeche(QWidget* eltern) : QFrame(eltern) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SetzeHintergrund(this, Knopfgrund());
}

void Flaeche::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    RichteAus(this, rect().adjusted(1, 1, -1, -1));
}

}  // namespace quendrix::ui
