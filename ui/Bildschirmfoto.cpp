// SPDX-License-Identifier: GPL-3.0-or-later
// quendrix-bildschirmfoto ZIELORDNER BEISPIELORDNER: writes PNG pictures of
// the main window before, during and after a run over the sample folder, and
// of the info window. Under another scale than 100 % (QT_SCALE_FACTOR=2) it
// writes the main window before the run, as hauptfenster-200.png, and the
// whole screen with both windows where they were placed, as
// bildschirm-<width>x<height>-200.png (the screen's size in pixels). Needs
// no display (QT_QPA_PLATFORM=offscreen); every box is answered with its
// default button.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <vector>

#include "Anwendung.h"
#include "Namensraum.h"
#include "Ordnerwahl.h"
#include "Umwandlung.h"
#include "Hauptfenster.h"
#include "Infofenster.h"
#include "Fenstertexte.h"
#include "platform/Texte.h"

namespace {

using namespace quendrix::ui;

void Warte(int ms) {
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Speichere(QWidget& w, const QString& datei) {
    if (w.grab().save(datei, "PNG")) {
        std::printf("%s\n", AlsBytes(datei).c_str());
        return true;
    }
    std::fprintf(stderr, "%s\n", quendrix::texte::BildKannNichtGeschriebenWerden(AlsBytes(datei)).c_str());
    return false;
}

// The screen as the user sees it: a plain desktop with the windows drawn
// where they lie, in the order given (the last one on top), each inside a
// thin frame.
bool SpeichereSchirm(const QScreen& schirm, const std::vector<QWidget*>& fenster, const QString& datei) {
    const qreal dpr = schirm.devicePixelRatio();
    QPixmap bild(schirm.geometry().size() * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(QColor(58, 110, 165));
    {
        QPainter maler(&bild);
        for (QWidget* w : fenster) {
            const QRect ort = w->geometry().translated(-schirm.geometry().topLeft());
            maler.fillRect(w->frameGeometry().translated(-schirm.geometry().topLeft()), QColor(40, 40, 40));
            maler.drawPixmap(ort.topLeft(), w->grab());
        }
    }
    if (bild.save(datei, "PNG")) {
        std::printf("%s\n", AlsBytes(datei).c_str());
        return true;
    }
    std::fprintf(stderr, "%s\n", quendrix::texte::BildKannNichtGeschriebenWerden(AlsBytes(datei)).c_str());
    return false;
}

// A click on the window's button of that name, as a user gives it.
void Klicke(QWidget& fenster, const char* name) {
    if (auto* knopf = fenster.findChild<QAbstractButton*>(QString::fromLatin1(name))) knopf->click();
}

}  // namespace

int main(int argc, char** argv) {
    quendrix::sprache::WaehleSpracheDerUmgebung();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() != 3) {
        std::fprintf(stderr, "%s\n", quendrix::texte::kBildschirmfotoAufruf.c_str());
        return 2;
    }
    const QDir ziel(argumente[1]);
    const QString beispiel = QDir(argumente[2]).absolutePath();

    Anwendung anwendung;
    anwendung.BeiMeldung = [](QMessageBox& box) {
        if (QAbstractButton* k = box.defaultButton())
            k->click();
        else if (!box.buttons().isEmpty())
            box.buttons().first()->click();
    };

    Hauptfenster haupt;
    Infofenster info;
    haupt.SetzeInfoFenster(&info);
    haupt.show();
    const auto weg = Namensraum::WegFuer(AlsBytes(beispiel));
    if (!weg) {
        std::fprintf(stderr, "%s\n", quendrix::texte::kBeispielordnerNichtAbsolut.c_str());
        return 2;
    }
    haupt.ZeigeStartordner(AlsBytes(beispiel));
    Warte(300);
    const int prozent = qRound(haupt.devicePixelRatioF() * 100);
    if (prozent != 100) {
        bool ok = Speichere(haupt, ziel.filePath(QStringLiteral("hauptfenster-%1.png").arg(prozent)));
        Klicke(haupt, "Infoknopf");
        Warte(300);
        const QScreen& schirm = *haupt.screen();
        const QSize pixel = schirm.geometry().size() * schirm.devicePixelRatio();
        const QString name = QStringLiteral("bildschirm-%1x%2-%3.png").arg(pixel.width()).arg(pixel.height()).arg(prozent);
        return SpeichereSchirm(schirm, {&haupt, &info}, ziel.filePath(name)) && ok ? 0 : 1;
    }
    bool ok = Speichere(haupt, ziel.filePath(QStringLiteral("hauptfenster.png")));

    // At the fourth file's turn the run waits until the window, having shown
    // what the run told it, is saved.
    haupt.Bruecke().BeiDateiAnDerReihe = [&](std::size_t index) {
        if (index != 3) return;
        QMetaObject::invokeMethod(
            &haupt, [&] { ok = Speichere(haupt, ziel.filePath(QStringLiteral("hauptfenster-lauf.png"))) && ok; },
            Qt::BlockingQueuedConnection);
    };
    Klicke(haupt, "Startknopf");
    while (haupt.LaeuftEinLauf()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    haupt.Bruecke().BeiDateiAnDerReihe = nullptr;
    // The watcher shows the new folder "Komprimiert".
    Warte(1000);
    ok = Speichere(haupt, ziel.filePath(QStringLiteral("hauptfenster-fertig.png"))) && ok;

    Klicke(haupt, "Infoknopf");
    Warte(300);
    ok = Speichere(info, ziel.filePath(QStringLiteral("infofenster.png"))) && ok;
    return ok ? 0 : 1;
}
