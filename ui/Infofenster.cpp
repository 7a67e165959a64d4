// SPDX-License-Identifier: GPL-3.0-or-later
#include "Infofenster.h"

#include <QKeyEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtMath>
#include <QTextEdit>

#include "Anwendung.h"
#include "Aussehen.h"
#include "Fensterlage.h"
#include "Flaeche.h"
#include "Umwandlung.h"
#include "Fenstertexte.h"

namespace quendrix::ui {

QStringList Infofenster::Infotext() {
    QStringList bloecke;
    for (sprache::Text block : texte::kInfotext) bloecke << AlsText(block);
    return bloecke.join(QStringLiteral("\n\n")).split(QLatin1Char('\n'));
}

namespace {

// Lines 3 to 11 of the text (two paragraphs) are broken by hand; the font
// is chosen so the text area holds each of them on one line.
constexpr int kHandgebrochenVon = 3;
constexpr int kHandgebrochenBis = 11;

}  // namespace

QFont Infofenster::Infoschrift(int fensterbreite) const {
    const QFont schrift = Fensterschrift(16);
    const QStringList zeilen = Infotext();
    const QFontMetrics m(schrift);
    QString breiteste;
    for (int n = kHandgebrochenVon; n <= kHandgebrochenBis; ++n) {
        const QString zeile = zeilen[n - 1].trimmed();  // a trailing blank never breaks a line
        if (m.horizontalAdvance(zeile) > m.horizontalAdvance(breiteste)) breiteste = zeile;
    }
    // The text area: the window's width less the frame, the scroll bar that
    // is always shown and the document's margin on both sides; one pixel
    // less, as the layout adds up the characters' widths in fractions.
    const int platz = fensterbreite - 2 * Textfeld->frameWidth() - Textfeld->verticalScrollBar()->sizeHint().width() -
                      2 * qCeil(Textfeld->document()->documentMargin()) - 1;
    return HoechstensSoBreit(schrift, breiteste, platz);
}

Infofenster::Infofenster(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("infofenster_"));
    setWindowTitle(AlsText(texte::kInfofensterTitel));
    setFont(Fensterschrift(11));
    SetzeHintergrund(this, Knopfgrund());
    move(807, 355);
    resize(651, 438);
    HalteAufDemSchirm(this);

    Textfeld = new QTextEdit(this);
    Textfeld->setObjectName(QStringLiteral("Textfeld"));
    Textfeld->setAccessibleName(AlsText(texte::kNameInfotext));
    Textfeld->setGeometry(0, 0, 651, 438);
    Textfeld->setFont(Infoschrift(width()));
    Textfeld->setAcceptRichText(false);
    Textfeld->setReadOnly(true);
    Textfeld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Textfeld->setLineWrapMode(QTextEdit::WidgetWidth);
    Textfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Textfeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Textfeld->setContextMenuPolicy(Qt::NoContextMenu);
    Textfeld->setTabStopDistance(48);  // every half inch
    Textfeld->setPlainText(Infotext().join(QLatin1Char('\n')));
    SetzeFuellart(Textfeld, Fuellart::Rest);
}

void Infofenster::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Infofenster::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RichteAus(this, rect());
}

}  // namespace quendrix::ui
