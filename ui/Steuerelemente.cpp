/*
 * Arranges child widgets inside their parents and paints the buttons and the stop glyph.
 * SetzeAlign stores an alignment as a dynamic property on the child and sends the parent a resize
 * event; a TPanel answers it by calling RichteAus, which reads the properties back and gives each
 * aligned child its share of the area. Another parent has to call RichteAus from its own resize
 * handling. StopGlyph letters its sign in a font from Fensterschrift and returns a pixmap that
 * TSpeedButton::SetzeGlyph can take. The paint methods leave the button surface to the current
 * style.
 */
#include "Steuerelemente.h"

#include <QApplication>
#include <QResizeEvent>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariant>

namespace quendrix::ui {

namespace {
constexpr const char* kAlign = "quendrixAlign";

// A widget that never went through SetzeAlign has no such property and counts as alNone, so
// RichteAus passes it by.
Align AlignVon(const QObject* o) {
    const QVariant v = o->property(kAlign);
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::alNone;
}
}  // namespace

void SetzeAlign(QWidget* w, Align a) {
    w->setProperty(kAlign, static_cast<int>(a));
    // A widget without a parent just keeps the property; it takes effect at the next layout of a
    // parent it is given.
    if (QWidget* eltern = w->parentWidget()) {
        // Aligned children follow the parent's size from now on.
        QResizeEvent e(eltern->size(), eltern->size());
        QCoreApplication::sendEvent(eltern, &e);
    }
}

// The kinds are handled in three passes, so an alClient child gets what the others leave even if
// it was created first. Several alClient children would all get the same rectangle, since that
// case does not shrink innen.
void RichteAus(QWidget* eltern, QRect innen) {
    for (Align art : {Align::alTop, Align::alLeft, Align::alClient}) {
        for (QObject* o : eltern->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || AlignVon(w) != art) continue;
            switch (art) {
            case Align::alTop:
                w->setGeometry(innen.left(), innen.top(), innen.width(), w->height());
                // setTop moves the upper edge and leaves the bottom where it is, so the height
                // shrinks by the child's height.
                innen.setTop(innen.top() + w->height());
                break;
            case Align::alLeft:
                // Children may need more room than the parent has; the remaining height then turns
                // negative and is held at 0.
                w->setGeometry(innen.left(), innen.top(), w->width(), std::max(0, innen.height()));
                innen.setLeft(innen.left() + w->width());
                break;
            case Align::alClient:
                w->setGeometry(innen.left(), innen.top(), std::max(0, innen.width()), std::max(0, innen.height()));
                break;
            case Align::alNone:
                break;
            }
        }
    }
}

QColor clBtnFace() { return QApplication::palette().color(QPalette::Button); }

QFont Fensterschrift(const QString& familie, int pixelHoehe, bool serif) {
    QFont f;
    // An installed family is used alone; the lists below serve when it is missing, and Qt takes
    // the first name in them that it can find.
    if (QFontDatabase::hasFamily(familie)) {
        f.setFamily(familie);
    } else if (serif) {
        // Stand-ins with the same metrics first, so lines break alike.
        f.setStyleHint(QFont::Serif);
        f.setFamilies({familie, QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                       QStringLiteral("Nimbus Roman"), QStringLiteral("Serif")});
    } else {
        f.setStyleHint(QFont::SansSerif);
        f.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), QStringLiteral("Sans Serif")});
    }
    // A size in pixels does not vary with the screen's resolution setting, which the fixed pixel
    // layout relies on.
    f.setPixelSize(pixelHoehe);
    return f;
}

void SetzeHintergrund(QWidget* w, const QColor& farbe) {
    // Works on a copy of the widget's palette, so its other colours stay as they are.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    // Without this a child widget does not paint its Window colour and the parent shows through.
    w->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------

TPanel::TPanel(QWidget* eltern) : QFrame(eltern) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SetzeHintergrund(this, clBtnFace());
}

void TPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    RichteAus(this, rect().adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------------------

QPixmap StopGlyph() {
    constexpr int n = 41;
    const QColor grund(250, 250, 250);
    QImage bild(n, n, QImage::Format_RGB32);
    bild.fill(grund);
    {
        QPainter p(&bild);
        // No smoothing at the edge: every ground pixel keeps exactly the
        // ground colour and so becomes transparent below.
        p.setRenderHint(QPainter::Antialiasing, false);
        // A cut of a leaves n - 2a of each straight side, which must equal the slanted side, a
        // times the root of 2. For 41 that gives a of about 12.0 and sides of about 17.0.
        const double a = n / (2.0 + std::sqrt(2.0));  // corner cut of a regular octagon
        QPolygonF achteck;
        achteck << QPointF(a, 0) << QPointF(n - a, 0) << QPointF(n, a) << QPointF(n, n - a)
                << QPointF(n - a, n) << QPointF(a, n) << QPointF(0, n - a) << QPointF(0, a);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawPolygon(achteck);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont f = Fensterschrift(QStringLiteral("Arial"), 11);
        f.setBold(true);
        f.setStretch(QFont::SemiCondensed);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, n, n), Qt::AlignCenter, QStringLiteral("STOP"));
    }
    // The bottom left pixel lies in a cut corner and so holds the ground colour. The ground is 250
    // and not 255, so the white letters do not match it and stay opaque.
    const QRgb ecke = bild.pixel(0, n - 1);
    QImage mitAlpha = bild.convertToFormat(QImage::Format_ARGB32);
    // Compares in bild, which stays unchanged, and writes to mitAlpha, whose format can hold the
    // transparency.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (bild.pixel(x, y) == ecke) mitAlpha.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(mitAlpha);
}

TSpeedButton::TSpeedButton(QWidget* eltern) : QAbstractButton(eltern) { setFocusPolicy(Qt::NoFocus); }

void TSpeedButton::SetzeGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    const bool unten = isDown();
    o.state |= unten ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawPrimitive(QStyle::PE_PanelButtonCommand, o);
    if (glyph_.isNull()) return;
    // Centres the glyph and shifts it by one pixel while the button is down. A glyph as large as
    // the button, 41 in 41, starts at 0.
    const QPoint ort((width() - glyph_.width()) / 2 + (unten ? 1 : 0), (height() - glyph_.height()) / 2 + (unten ? 1 : 0));
    p.drawPixmap(ort, glyph_);
}

// ---------------------------------------------------------------------------

void TUmbruchKnopf::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    const QString beschriftung = o.text;
    // The style would draw the caption on one line; with the text taken out it draws the button
    // alone, and the wrapped caption follows on top.
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    const QRect innen = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this).adjusted(2, 2, -2, -2);
    p.setFont(font());
    // Chosen by the enabled state alone, so the caption keeps its Active colour in a window
    // without focus.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(innen, Qt::AlignCenter | Qt::TextWordWrap, beschriftung);
}

}  // namespace quendrix::ui
