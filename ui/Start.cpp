// SPDX-License-Identifier: GPL-3.0-or-later
#include "Start.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Anwendung.h"
#include "Fenstergedaechtnis.h"
#include "Umwandlung.h"
#include "Hauptfenster.h"
#include "Infofenster.h"
#include "cli/Optionen.h"
#include "cli/Optionsliste.h"
#include "engine/Vorgaben.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Sprache.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

// Whether the process was given a way to a screen: an X11 or Wayland
// display, or a platform named for Qt.
bool HatBildschirmangabe(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return false;
}

// --help and --version (by the words the list of options gives them),
// answered before anything needs a screen. Qt's own options are not known
// yet here, so every word is looked at.
bool BeantworteAufruf(int argc, char** argv) {
    const Option* const hilfe = FindeOption("--help");
    const Option* const version = FindeOption("--version");
    for (int i = 1; i < argc; ++i) {
        const Option* option = FindeOption(argv[i]);
        if (option == hilfe) {
            std::printf("%s\n%s", texte::kProgrammAufruf.c_str(), texte::kProgrammHilfe.c_str());
            return true;
        }
        if (option == version) {
            std::printf("%s", texte::ProgrammVersion(QUENDRIX_VERSION).c_str());
            return true;
        }
    }
    return false;
}

// Says on stderr why a folder given at start is not shown.
void MeldeStartordner(const std::string& pfad) {
    std::string meldung;
    if (pfad.empty()) {
        meldung = texte::kOrdnerLeer.str();
    } else {
        const std::string absolut = Absolut(pfad);
        if (!Existiert(absolut))
            meldung = texte::OrdnerExistiertNicht(absolut);
        else if (!IstOrdner(absolut))
            meldung = texte::KeinOrdner(absolut);
        else
            return;
    }
    std::fprintf(stderr, "%s\n", texte::Programmzeile(meldung).c_str());
}

[[noreturn]] void EndeOhneBildschirm() {
    std::fprintf(stderr, "%s\n", texte::kKeinBildschirm.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

QtMessageHandler vorigerHandler = nullptr;

// Messages while the application object is made, passed on once it stands.
struct Startmeldung {
    QtMsgType art;
    QByteArray kategorie;
    QString text;
};
std::vector<Startmeldung> startmeldungen;

// While the application object is made: Qt gives up with a fatal message
// (and would abort) when no platform can be initialised, for a display that
// is named but cannot be reached. The program then ends with its own line
// alone; the platform's English warnings that led there are not shown.
void BeimAnlegen(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (art == QtFatalMsg) EndeOhneBildschirm();
    startmeldungen.push_back({art, QByteArray(ort.category), text});
}

void GibStartmeldungenWeiter() {
    for (const Startmeldung& m : startmeldungen)
        vorigerHandler(m.art, QMessageLogContext(nullptr, 0, nullptr, m.kategorie.constData()), m.text);
    startmeldungen.clear();
}

}  // namespace

bool ErzeugeFenster(Anwendung& anwendung, const QString& modul, const std::function<void()>& erzeuge) {
    try {
        erzeuge();
        return true;
    } catch (const Fehler& e) {
        anwendung.ZeigeAnwendungsfehler(Anwendungsfehlertext(AlsText(e.Klasse()), modul, &e, AlsText(e.what())));
    } catch (const std::exception& e) {
        anwendung.ZeigeAnwendungsfehler(Anwendungsfehlertext(QStringLiteral("Exception"), modul, &e, AlsText(e.what())));
    } catch (...) {
        anwendung.ZeigeAnwendungsfehler(
            Anwendungsfehlertext(QStringLiteral("Exception"), modul, nullptr, AlsText(texte::kUnbekannterFehler)));
    }
    return false;
}

Startangaben LiesStartangaben(int argc, char** argv) {
    Startangaben angaben;
    Optionen gelesen;
    bool nurNoch = false;  // after "--" every word is a folder
    for (int i = 1; i < argc; ++i) {
        const char* wort = argv[i];
        if (nurNoch || wort[0] != '-' || wort[1] == '\0') {
            if (!angaben.ordner) angaben.ordner = wort;
            continue;
        }
        const auto [option, wert] = LiesOptionswort(argc, argv, i);
        // The list says which options the window takes; the command's others
        // have no control here.
        if (!option->fenster) throw Nutzungsfehler{texte::UnbekannteOption(wort)};
        const std::string name = option->name;
        if (name == "--") {
            nurNoch = true;
        } else if (name == "--rekursiv") {
            angaben.mitUnterordnern = true;
        } else if (*option->wert) {
            SetzeWert(*option, wert, gelesen);
            if (name == "--pixel") angaben.pixel = gelesen.vorgaben.pixel;
            if (name == "--kb") angaben.kB = gelesen.vorgaben.kB;
            if (name == "--metadaten") angaben.metadaten = gelesen.vorgaben.metadaten;
        }
    }
    return angaben;
}

void StelleVor(Hauptfenster& haupt, const Startangaben& angaben) {
    haupt.StelleVor(angaben.pixel, angaben.kB, angaben.metadaten, angaben.mitUnterordnern);
}

bool LadeQtTexte(QTranslator& uebersetzer, sprache::Sprache sprache) {
    // Qt's own texts are English.
    if (sprache != sprache::Sprache::Deutsch) return false;
    return uebersetzer.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void RichteStartEin(Hauptfenster& haupt, Fenstergedaechtnis& gedaechtnis, const char* startordner) {
    bool gezeigt = false;
    if (startordner) {
        gezeigt = haupt.ZeigeStartordner(startordner);
        if (!gezeigt) MeldeStartordner(startordner);
    }
    haupt.Erinnere(gedaechtnis, !gezeigt);
}

int Hauptroutine(int argc, char** argv) {
    sprache::WaehleSpracheDerUmgebung();
    if (BeantworteAufruf(argc, argv)) return 0;
    if (!HatBildschirmangabe(argc, argv)) EndeOhneBildschirm();
    vorigerHandler = qInstallMessageHandler(BeimAnlegen);
    QApplication app(argc, argv);
    qInstallMessageHandler(vorigerHandler);
    GibStartmeldungenWeiter();
    // Qt has taken its own options out of argv: what is left is ours (a
    // folder whose name starts with "-" is given as ./-name or after "--").
    Startangaben angaben;
    try {
        angaben = LiesStartangaben(argc, argv);
    } catch (const Nutzungsfehler& f) {
        std::fprintf(stderr, "%s\n%s%s", texte::Programmzeile(f.text).c_str(), texte::kProgrammAufruf.c_str(),
                     texte::kMehrMitHilfe.c_str());
        return 2;
    }
    // Qt's own texts in the language of ours.
    QTranslator qtTexte;
    if (LadeQtTexte(qtTexte, sprache::GewaehlteSprache())) QCoreApplication::installTranslator(&qtTexte);
    // Only the main window's closing ends the program (through the quit request).
    app.setQuitOnLastWindowClosed(false);
    // The desktop entry and icon the package installs, for docks and window lists.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quendrix.Quendrix"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("quendrix")));
    const QString programm = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    Anwendung anwendung;

    // The settings the window has no field for.
    Vorgaben vorgaben;
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) vorgaben.achtBit = schirm->depth() <= 8;

    // Outlives the window, which writes to it until it goes.
    Fenstergedaechtnis gedaechtnis;
    std::unique_ptr<Hauptfenster> haupt;
    std::unique_ptr<Infofenster> info;
    if (!ErzeugeFenster(anwendung, programm, [&] {
            haupt = std::make_unique<Hauptfenster>(vorgaben);
            info = std::make_unique<Infofenster>();
            haupt->SetzeInfoFenster(info.get());
        }))
        return 1;

    Behandle([&] {
        RichteStartEin(*haupt, gedaechtnis, angaben.ordner);
        StelleVor(*haupt, angaben);
    });
    haupt->show();
    const int code = app.exec();
    haupt.reset();
    info.reset();
    return code;
}

}  // namespace quendrix::ui
