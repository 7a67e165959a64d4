// SPDX-License-Identifier: GPL-3.0-or-later
#include "Infofenster.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtMath>
#include <QTextEdit>

#include "Anwendung.h"
#include "Aussehen.h"
#include "Fensterlage.h"
#include "Flaeche.h"
#include "Umwandlung.h"
#include "platform/Texte.h"

namespace quendrix::ui {

QStringList Infofenster::Infotext() {
    const QString tab = QStringLiteral("\t");
    return {
        QStringLiteral("Informationen zum JPG - Dateiformat"),
        QString(),
        QStringLiteral("JPG ist ein Bildformat, das im Internet weit verbreitet ist, weil es bei guter "),
        QStringLiteral("Bildqualität verhältnismäßig wenig Speicherplatz braucht. JPG-Dateien sind "),
        QStringLiteral("komprimierte Bilddateien und deshalb recht klein - anders als beim BMP-Format, bei "),
        QStringLiteral("dem jeder einzelne Farbpunkt (Pixel) in einem oder mehreren Bytes gespeichert wird, "),
        QStringLiteral("so dass solche Dateien schnell auf mehrere Megabyte anwachsen ..."),
        QString(),
        QStringLiteral("Die Kompressionsrate einer JPG-Datei lässt sich erhöhen, um noch kleinere Dateien zu "),
        QStringLiteral("erhalten, allerdings auf Kosten der Bildqualität. Im Internet macht das meist wenig aus, "),
        QStringLiteral("anders als bei einem Foto oder Ausdruck; lange Ladezeiten beim Surfen wären lästiger ..."),
        QString(),
        QStringLiteral("Was macht das aufgerufene Programm?"),
        QString(),
        QStringLiteral("Das Programm verkleinert - wenn nötig - JPG-Dateien auf eine vorgewählte Bild- und Dateigröße."),
        QString(),
        QStringLiteral("Wie wird das Programm bedient?"),
        QStringLiteral("1.") + tab + QStringLiteral("Man wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt."),
        QStringLiteral("2.") + tab + QStringLiteral("Man klickt auf den Schalter 'Erstelle komprimierte JPGs'"),
        QStringLiteral("3.") + tab + QStringLiteral("Das Programm erzeugt nun im gewählten Ordner den Unterordner 'Komprimiert' und speichert "),
        QStringLiteral("dort alle JPG-Dateien - eventuell verkleinert - unter fast demselben Namen - mit vorangestelltem 'klein_' "),
        QStringLiteral("ab. "),
        QStringLiteral("Das kann ein bischen Zeit dauern ..."),
        QStringLiteral("4.") + tab + QStringLiteral("FERTIG"),
        QString(),
        QStringLiteral("KEINE GARANTIE FÜR DIE KORREKTHEIT DES PROGRAMMS - "),
    };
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
    setWindowTitle(QStringLiteral("Informationen zum Programm"));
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
    Textfeld->setReadOnly(false);
    Textfeld->setLineWrapMode(QTextEdit::WidgetWidth);
    Textfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Textfeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Textfeld->setContextMenuPolicy(Qt::NoContextMenu);
    Textfeld->setTabStopDistance(48);  // every half inch
    Textfeld->setPlainText(Infotext().join(QLatin1Char('\n')));
    Textfeld->viewport()->installEventFilter(this);
    SetzeFuellart(Textfeld, Fuellart::Rest);
    FormCreate();
}

void Infofenster::TextGeklickt() { close(); }

bool Infofenster::eventFilter(QObject* o, QEvent* e) {
    // Presses on the text area only: the scroll bar lies outside the viewport.
    if (o == Textfeld->viewport() && e->type() == QEvent::MouseButtonPress) {
        Behandle([this] { TextGeklickt(); });
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Infofenster::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RichteAus(this, rect());
}

}  // namespace quendrix::ui
