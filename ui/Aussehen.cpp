#include "Aussehen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace quendrix::ui {

QColor clBtnFace() { return QApplication::palette().color(QPalette::Button); }

QFont Fensterschrift(const QString& familie, int pixelHoehe, bool serif) {
    QFont f;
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
    f.setPixelSize(pixelHoehe);
    return f;
}

void SetzeHintergrund(QWidget* w, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace quendrix::ui
