#include "Start.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <memory>

#include "Anwendung.h"
#include "Umwandlung.h"
#include "Unit1.h"
#include "Unit2.h"
#include "image/Bild.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::ui {

bool ErzeugeFenster(Anwendung& anwendung, const QString& modul, const std::function<void()>& erzeuge) {
    try {
        erzeuge();
        return true;
    } catch (const Exception& e) {
        anwendung.ZeigeAnwendungsfehler(Anwendungsfehlertext(AlsText(e.Klasse()), modul, &e, AlsText(e.what())));
    } catch (const std::exception& e) {
        anwendung.ZeigeAnwendungsfehler(Anwendungsfehlertext(QStringLiteral("Exception"), modul, &e, AlsText(e.what())));
    } catch (...) {
        anwendung.ZeigeAnwendungsfehler(
            Anwendungsfehlertext(QStringLiteral("Exception"), modul, nullptr, AlsText(texte::kUnbekannterFehler)));
    }
    return false;
}

int Hauptroutine(int argc, char** argv) {
    QApplication app(argc, argv);
    // Only the main window's closing ends the program (through the quit request).
    app.setQuitOnLastWindowClosed(false);
    const QString programm = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    Anwendung anwendung(TitelAusProgrammname(programm));

    if (const QScreen* schirm = QGuiApplication::primaryScreen()) SetzeAchtBitVorgabe(schirm->depth() <= 8);

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    if (!ErzeugeFenster(anwendung, programm, [&] {
            form1 = std::make_unique<TForm1>();
            form2 = std::make_unique<TForm2>();
            form1->SetzeInfoFenster(form2.get());
        }))
        return 1;

    form1->show();
    const int code = app.exec();
    form1.reset();
    form2.reset();
    return code;
}

}  // namespace quendrix::ui
