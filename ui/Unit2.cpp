// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtMath>
#include <QTextEdit>

#include "Anwendung.h"
#include "Aussehen.h"
#include "Fensterlage.h"
#include "Panel.h"
#include "Umwandlung.h"
#include "platform/Texte.h"

namespace quendrix::ui {

// Builds a window wholly covered by one text area with a fixed German help text, which a mouse
// press on that text closes again. The same list of lines feeds both the display and the choice of
// font: the constructor creates the text area, measures the hand-broken lines against the window's
// width, and only then sets the text. Later resizes go through the alignment helper and leave the
// font as it was chosen.
QStringList TForm2::Infotext() {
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

// Lines 3 to 11 of the text (two paragraphs) were broken by hand to fit the
// text area in the designed font.
constexpr int kHandgebrochenVon = 3;
// Both bounds count from one and are inclusive. They must follow if lines are added or removed
// above the second paragraph, or the wrong lines get measured.
constexpr int kHandgebrochenBis = 11;

}  // namespace

// Finds the widest hand-broken line in the wished font and passes it, with the room there is, to
// HoechstensSoBreit, whose font is returned. Reads frame, scroll bar and margin from RichEdit1, so
// that must already exist.
QFont TForm2::Infoschrift(int fensterbreite) const {
    const QFont schrift = Fensterschrift(QStringLiteral("Times New Roman"), 16, true);
    const QStringList zeilen = Infotext();
    const QFontMetrics m(schrift);
    QString breiteste;
    for (int n = kHandgebrochenVon; n <= kHandgebrochenBis; ++n) {
        const QString zeile = zeilen[n - 1].trimmed();  // a trailing blank never breaks a line
        // The empty start value has width 0, so the blank line between the two paragraphs can
        // never win.
        if (m.horizontalAdvance(zeile) > m.horizontalAdvance(breiteste)) breiteste = zeile;
    }
    // The text area: the window's width less the frame, the scroll bar that
    // is always shown and the document's margin on both sides; one pixel
    // less, as the layout adds up the characters' widths in fractions.
    const int platz = fensterbreite - 2 * RichEdit1->frameWidth() - RichEdit1->verticalScrollBar()->sizeHint().width() -
                      2 * qCeil(RichEdit1->document()->documentMargin()) - 1;
    // With a frame of 1, a scroll bar of 17 and a margin of 4, a window 651 wide leaves 651 - 2 -
    // 17 - 8 - 1 = 623 pixels.
    return HoechstensSoBreit(schrift, breiteste, platz);
}

TForm2::TForm2(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Informationen zum Programm"));
    setFont(Fensterschrift(QStringLiteral("MS Sans Serif"), 11));
    SetzeHintergrund(this, clBtnFace());
    move(807, 355);
    resize(651, 438);
    // Comes after move and resize because the designed place reaches to 807 + 651 = 1458 and 355 +
    // 438 = 793, more than a small screen offers.
    HalteAufDemSchirm(this);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(AlsText(texte::kNameInfotext));
    RichEdit1->setGeometry(0, 0, 651, 438);
    // Takes the window's present width, not the designed 651, in case the call above changed it.
    RichEdit1->setFont(Infoschrift(width()));
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setReadOnly(false);
    // A line wider than the area would wrap and leave a short remainder below it, which is what
    // the measured font is meant to prevent.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Keeps the text's width independent of its length; Infoschrift subtracts the bar
    // unconditionally.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setContextMenuPolicy(Qt::NoContextMenu);
    RichEdit1->setTabStopDistance(48);  // every half inch
    RichEdit1->setPlainText(Infotext().join(QLatin1Char('\n')));
    // A QTextEdit receives its mouse events on the viewport, so a filter on RichEdit1 itself would
    // miss the presses.
    RichEdit1->viewport()->installEventFilter(this);
    SetzeAlign(RichEdit1, Align::alClient);
    FormCreate();
}

void TForm2::RichEdit1MouseDown() { close(); }

// Reacts to every mouse button. Returning true consumes the press, so the text area neither moves
// its cursor nor starts a selection.
bool TForm2::eventFilter(QObject* o, QEvent* e) {
    // Presses on the text area only: the scroll bar lies outside the viewport.
    if (o == RichEdit1->viewport() && e->type() == QEvent::MouseButtonPress) {
        Behandle([this] { RichEdit1MouseDown(); });
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Qt delivers a resize made while hidden when the window is first shown, so the text area is also
// aligned then.
void TForm2::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RichteAus(this, rect());
}

}  // namespace quendrix::ui
