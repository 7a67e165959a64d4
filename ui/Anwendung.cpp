#include "Anwendung.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <new>

#include "platform/Fehler.h"

namespace quendrix::ui {

namespace {

TAnwendung* instanz = nullptr;

const QEvent::Type kBeendenAnfrage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Tells the close box apart from Esc: QMessageBox maps both to the escape
// button, but the warning question answers Abbrechen for the close box.
class TMeldungsBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool durchSchliessfeld = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        durchSchliessfeld = true;
        QMessageBox::closeEvent(e);
    }
};

}  // namespace

QString TitelAusProgrammname(const QString& pfad) {
    QString name = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype punkt = name.indexOf(QLatin1Char('.'));
    if (punkt >= 0) name.truncate(punkt);
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString Anwendungsfehlertext(const QString& klasse, const QString& modul, const void* adresse,
                             const QString& meldung) {
    const QString adr = QString::number(reinterpret_cast<quintptr>(adresse), 16)
                            .toUpper()
                            .rightJustified(static_cast<int>(sizeof(void*) * 2), QLatin1Char('0'));
    QString zweite = meldung;
    if (!zweite.endsWith(QLatin1Char('.'))) zweite += QLatin1Char('.');
    return QStringLiteral("Exception %1 in Modul %2 bei %3.\n%4").arg(klasse, modul, adr, zweite);
}

QString TextDesAktuellenFehlers() { return QString::fromStdString(Fehlertext(std::current_exception())); }

TAnwendung::TAnwendung(QString titel, QObject* eltern)
    : QObject(eltern), titel_(std::move(titel)), vorige_(instanz) {
    instanz = this;
}

TAnwendung::~TAnwendung() {
    if (instanz == this) instanz = vorige_;
}

TAnwendung* TAnwendung::Instanz() { return instanz; }

void TAnwendung::FordereBeendenAn() { QCoreApplication::postEvent(this, new QEvent(kBeendenAnfrage)); }

bool TAnwendung::event(QEvent* e) {
    if (e->type() != kBeendenAnfrage) return QObject::event(e);
    terminated_ = true;
    // A box whose loop took the request closes with cancel like any later one.
    for (QMessageBox* box : offeneBoxen_) box->done(-1);
    if (tiefe_ == 0) BeendeSchleifeSicher();
    return true;
}

void TAnwendung::BeendeSchleifeSicher() noexcept {
    try {
        if (BeendeSchleife)
            BeendeSchleife();
        else
            QCoreApplication::exit(0);
    } catch (...) {
    }
}

void TAnwendung::ZeigeBox(QMessageBox& box, bool schliesstBeiEnde) {
    box.setTextFormat(Qt::PlainText);
    if (BeiMeldung) {
        auto hook = BeiMeldung;
        QTimer::singleShot(0, &box, [hook, &box] { hook(box); });
    }
    if (schliesstBeiEnde && terminated_) QTimer::singleShot(0, &box, [&box] { box.done(-1); });
    if (schliesstBeiEnde) offeneBoxen_.push_back(&box);
    box.exec();
    if (schliesstBeiEnde) offeneBoxen_.erase(std::find(offeneBoxen_.begin(), offeneBoxen_.end(), &box));
}

void TAnwendung::Information(const QString& text) {
    TMeldungsBox box(QMessageBox::NoIcon, titel_, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ZeigeBox(box, true);
}

Antwort TAnwendung::Warnfrage(const QString& text) {
    TMeldungsBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text, QMessageBox::NoButton);
    // One role for both keeps "&Ja" left of "&Nein" under every button layout.
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::ActionRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::ActionRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    ZeigeBox(box, true);
    if (box.durchSchliessfeld || box.clickedButton() == nullptr) return Antwort::Abbrechen;
    return box.clickedButton() == ja ? Antwort::Ja : Antwort::Nein;
}

void TAnwendung::ZeigeFehler(const QString& text) {
    QMessageBox box(QMessageBox::Critical, titel_, text, QMessageBox::Ok);
    ZeigeBox(box, false);
}

void TAnwendung::ZeigeAnwendungsfehler(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Anwendungsfehler"), text, QMessageBox::Ok);
    ZeigeBox(box, false);
}

void TAnwendung::Piep() {
    if (BeiPiep)
        BeiPiep();
    else
        QApplication::beep();
}

void TAnwendung::ZeigeAktuellenFehler() noexcept {
    try {
        if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
        ZeigeFehler(TextDesAktuellenFehlers());
    } catch (...) {
        // Nothing sensible is left to show it with.
    }
}

}  // namespace quendrix::ui
