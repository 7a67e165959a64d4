#pragma once
// Small controls the windows are built from: panels that align their
// children, the glyph button, the push button whose caption wraps, and the
// stop-sign glyph.
#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPushButton>

class QLabel;

namespace quendrix::ui {

// How a control fills its parent. Controls without one keep their place and
// size relative to the parent's top-left corner.
enum class Align { alNone, alTop, alLeft, alClient };

void SetzeAlign(QWidget* w, Align a);
// Places the aligned children of eltern inside innen: alTop, then alLeft,
// then alClient, each kind in creation order.
void RichteAus(QWidget* eltern, QRect innen);

// Colours the layout names.
inline const QColor clRed{255, 0, 0};
inline const QColor clSilver{192, 192, 192};
inline const QColor clMoneyGreen{192, 220, 192};
QColor clBtnFace();

// The window font: the named family where it exists, else the system's
// sans family; pixelHoehe pixels high.
QFont Fensterschrift(const QString& familie, int pixelHoehe, bool serif = false);

// A label's background, drawn by the label itself.
void SetzeHintergrund(QWidget* w, const QColor& farbe);

// A panel with a raised bevel one pixel wide; its aligned children fill
// the area inside the bevel.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* eltern);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The red octagon with a white STOP on a transparent ground, 41 x 41.
QPixmap StopGlyph();

// A plain raised button showing a glyph; it never takes the focus.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* eltern);
    void SetzeGlyph(const QPixmap& glyph);
    const QPixmap& Glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap glyph_;
};

// A push button whose caption breaks into lines inside it.
class TUmbruchKnopf : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace quendrix::ui
