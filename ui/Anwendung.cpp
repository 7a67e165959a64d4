// SPDX-License-Identifier: GPL-3.0-or-later
#include "Anwendung.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "Umwandlung.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

Anwendung* instanz = nullptr;

const QEvent::Type kBeendenAnfrage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Tells the close box apart from Esc: QMessageBox maps both to the escape
// button, but the warning question answers Abbrechen for the close box.
class Meldungsbox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool DurchSchliessfeld() const { return durchSchliessfeld_; }

protected:
    void closeEvent(QCloseEvent* e) override {
        durchSchliessfeld_ = true;
        QMessageBox::closeEvent(e);
    }

private:
    bool durchSchliessfeld_ = false;
};

// The screen a box opens on: that of the active window, else the primary.
const QScreen* SchirmFuerBox() {
    if (const QWidget* w = QApplication::activeWindow())
        if (w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

// The widest a QMessageBox makes itself on a screen's available area: it
// fixes its own size on showing, at most the whole width of a small
// screen, else the width less 480 pixels up to 1000.
int BoxHoechstbreite(const QRect& flaeche) {
    return flaeche.width() <= 1024 ? flaeche.width() : std::min(flaeche.width() - 480, 1000);
}

// Puts the box's text into a read-only field in place of its label. A label
// breaks lines only between words, so a long path ran off the box, and it
// grows with its text, so a long list pushed the buttons off the screen.
// The field is as wide as the widest line up to three fifths of the
// screen's available width, breaking a longer word anywhere, and as high as
// the text up to three fifths of the available height, scrolling beyond;
// the rest of the box (frame, icon, buttons) fits in the two fifths left.
// The label stays, hidden, and still holds the text (QMessageBox::text()).
void SetzeTextfeld(QMessageBox& box) {
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* schirm = SchirmFuerBox();
    if (!raster || !label || !schirm) return;
    const QRect flaeche = schirm->availableGeometry();

    auto* feld = new QTextEdit(&box);
    feld->setObjectName(QStringLiteral("Textfeld"));
    feld->setReadOnly(true);
    feld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    feld->setFrameShape(QFrame::NoFrame);
    feld->viewport()->setAutoFillBackground(false);
    feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    feld->setLineWrapMode(QTextEdit::WidgetWidth);
    feld->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    feld->setContextMenuPolicy(Qt::NoContextMenu);
    feld->setTabChangesFocus(true);
    feld->document()->setDocumentMargin(0);
    feld->setPlainText(label->text());

    // Measured on a copy: the field lays its own document out at its
    // current width. One pixel more than the widest line, as the layout
    // adds up fractions.
    const std::unique_ptr<QTextDocument> probe(feld->document()->clone());
    probe->setDefaultFont(feld->font());
    probe->setTextWidth(-1);
    // The box itself is never wider than BoxHoechstbreite: the field keeps
    // room for what the layout puts beside it (margins, icon, indent), or
    // the box would cut its lines off at the right.
    delete raster->replaceWidget(label, feld);
    label->hide();
    // Measured with a field wider than any row of buttons.
    constexpr int kMessbreite = 100000;
    feld->setFixedSize(kMessbreite, 1);
    raster->invalidate();
    const int daneben = raster->sizeHint().width() - kMessbreite;
    const int hoechstens = std::min(flaeche.width() * 3 / 5, BoxHoechstbreite(flaeche) - daneben);
    int breite = std::min(qCeil(probe->idealWidth()) + 1, hoechstens);
    probe->setTextWidth(breite);
    int hoehe = qCeil(probe->size().height());
    if (hoehe > flaeche.height() * 3 / 5) {
        hoehe = flaeche.height() * 3 / 5;
        // The scroll bar takes its width from the text's.
        const int leiste = feld->verticalScrollBar()->sizeHint().width();
        if (breite + leiste > hoechstens) breite = hoechstens - leiste;
        breite += leiste;
    }
    feld->setFixedSize(breite, hoehe);
}

}  // namespace

QString Anwendungsfehlertext(const QString& klasse, const QString& modul, const void* adresse,
                             const QString& meldung) {
    const QString adr = QString::number(reinterpret_cast<quintptr>(adresse), 16)
                            .toUpper()
                            .rightJustified(static_cast<int>(sizeof(void*) * 2), QLatin1Char('0'));
    QString zweite = meldung;
    if (!zweite.endsWith(QLatin1Char('.'))) zweite += QLatin1Char('.');
    return AlsText(texte::AnwendungsfehlerZeile(AlsBytes(klasse), AlsBytes(modul), AlsBytes(adr))) + QLatin1Char('\n') + zweite;
}

QString TextDesAktuellenFehlers() { return AlsText(Fehlertext(std::current_exception())); }

void MeldeAufStandardfehler(std::exception_ptr fehler) noexcept {
    try {
        std::fprintf(stderr, "%s\n", Fehlertext(fehler).c_str());
    } catch (...) {
        // Not even the text could be formed (no memory): nothing is left to
        // report it with.
    }
}

Anwendung::Anwendung(QObject* eltern) : QObject(eltern), titel_(AlsText(texte::kProgrammname)), vorige_(instanz) {
    instanz = this;
}

Anwendung::~Anwendung() {
    if (instanz == this) instanz = vorige_;
}

Anwendung* Anwendung::Instanz() { return instanz; }

void Anwendung::FordereBeendenAn() { QCoreApplication::postEvent(this, new QEvent(kBeendenAnfrage)); }

bool Anwendung::event(QEvent* e) {
    if (e->type() != kBeendenAnfrage) return QObject::event(e);
    beendenAngenommen_ = true;
    // A box whose loop took the request closes with cancel like any later one.
    for (QMessageBox* box : offeneBoxen_) box->done(-1);
    if (tiefe_ == 0) BeendeSchleifeSicher();
    return true;
}

void Anwendung::BeendeSchleifeSicher() noexcept {
    if (schleifeBeendet_) return;
    schleifeBeendet_ = true;
    try {
        if (BeendeSchleife)
            BeendeSchleife();
        else
            QCoreApplication::exit(0);
    } catch (...) {
        // Only a replaced BeendeSchleife can throw; called where no handler
        // boundary is left to show it, its error goes to stderr.
        MeldeAufStandardfehler(std::current_exception());
    }
}

void Anwendung::ZeigeBox(QMessageBox& box, bool schliesstBeiEnde) {
    box.setTextFormat(Qt::PlainText);
    SetzeTextfeld(box);
    // Enter answers with the default button, not with the text field.
    if (QPushButton* standard = box.defaultButton()) standard->setFocus();
    if (BeiMeldung) {
        auto hook = BeiMeldung;
        QTimer::singleShot(0, &box, [hook, &box] { hook(box); });
    }
    if (schliesstBeiEnde && beendenAngenommen_) QTimer::singleShot(0, &box, [&box] { box.done(-1); });
    if (schliesstBeiEnde) offeneBoxen_.push_back(&box);
    box.exec();
    if (schliesstBeiEnde) offeneBoxen_.erase(std::find(offeneBoxen_.begin(), offeneBoxen_.end(), &box));
}

void Anwendung::Mitteilung(const QString& titel, const QString& text) {
    MitteilungMitKnopf(titel, text, {}, Boxsymbol::Keins);
}

bool Anwendung::MitteilungMitKnopf(const QString& titel, const QString& text, const QString& knopf, Boxsymbol symbol) {
    static const QMessageBox::Icon kSymbole[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                                 QMessageBox::Critical};
    Meldungsbox box(kSymbole[static_cast<int>(symbol)], titel, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(AlsText(texte::kOk), QMessageBox::AcceptRole);
    QPushButton* zweiter = knopf.isEmpty() ? nullptr : box.addButton(knopf, QMessageBox::ActionRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ZeigeBox(box, true);
    return zweiter && box.clickedButton() == zweiter;
}

void Anwendung::Information(const QString& text) { Mitteilung(titel_, text); }

Antwort Anwendung::JaNeinFrage(QMessageBox::Icon symbol, const QString& titel, const QString& text, bool standardJa) {
    Meldungsbox box(symbol, titel, text, QMessageBox::NoButton);
    // One role for both keeps "&Ja" left of "&Nein" under every button layout.
    QPushButton* ja = box.addButton(AlsText(texte::kJa), QMessageBox::ActionRole);
    QPushButton* nein = box.addButton(AlsText(texte::kNein), QMessageBox::ActionRole);
    box.setDefaultButton(standardJa ? ja : nein);
    box.setEscapeButton(nein);
    ZeigeBox(box, true);
    if (box.DurchSchliessfeld() || box.clickedButton() == nullptr) return Antwort::Abbrechen;
    return box.clickedButton() == ja ? Antwort::Ja : Antwort::Nein;
}

// Enter must never delete or end: "Nein" is the default.
Antwort Anwendung::Warnfrage(const QString& text) {
    return JaNeinFrage(QMessageBox::Warning, AlsText(texte::kWarnung), text, false);
}

Antwort Anwendung::Frage(const QString& text) { return JaNeinFrage(QMessageBox::Question, titel_, text, true); }

void Anwendung::SchliesseWarnfragen() {
    for (QMessageBox* box : offeneBoxen_)
        if (box->icon() == QMessageBox::Warning) box->done(-1);
}

void Anwendung::ZeigeFehler(const QString& text) {
    QMessageBox box(QMessageBox::Critical, titel_, text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    ZeigeBox(box, false);
}

void Anwendung::ZeigeAnwendungsfehler(const QString& text) {
    QMessageBox box(QMessageBox::Critical, AlsText(texte::kAnwendungsfehler), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    ZeigeBox(box, false);
}

void Anwendung::Piep() {
    if (BeiPiep)
        BeiPiep();
    else
        QApplication::beep();
}

void Piep() {
    if (Anwendung* a = Anwendung::Instanz())
        a->Piep();
    else
        QApplication::beep();
}

void Anwendung::ZeigeAktuellenFehler(const std::function<std::string()>& datei) noexcept {
    const std::exception_ptr fehler = std::current_exception();
    try {
        if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
        std::string text = Fehlertext(fehler);
        if (datei) {
            const std::string name = datei();
            if (!name.empty()) text = texte::MitDateiname(text, name);
        }
        ZeigeFehler(AlsText(text));
    } catch (...) {
        // The box itself failed (no memory for it): the error still reaches
        // the user, on stderr.
        MeldeAufStandardfehler(fehler);
    }
}

}  // namespace quendrix::ui
