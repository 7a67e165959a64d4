#include "cli/Befehl.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/JpgName.h"
#include "engine/Lauf.h"
#include "engine/Parallel.h"
#include "platform/Texte.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"

#ifndef QUENDRIX_VERSION
#define QUENDRIX_VERSION "?"
#endif

namespace quendrix {

namespace {

const char* const kAufruf = "Aufruf: quendrix-batch [--pixel N] [--kb N] [--jobs N] [--quiet] ORDNER\n";

const char* const kHilfe =
    "Verkleinert alle JPG-Dateien in ORDNER und legt sie als \"klein_\" + Name im\n"
    "Unterordner \"Komprimiert\" ab. Kleine Dateien werden kopiert, größere auf die\n"
    "Pixelgröße verkleinert und so lange stärker komprimiert, bis sie unter der\n"
    "Zielgröße liegen.\n"
    "\n"
    "  --pixel N   längere Bildseite in Pixeln (Vorgabe 600)\n"
    "  --kb N      Zielgröße der Dateien in kB, 1 kB = 1000 Bytes (Vorgabe 60)\n"
    "  --jobs N    so viele Dateien gleichzeitig bearbeiten (Vorgabe: Anzahl der Kerne)\n"
    "  --quiet     nur Fehler ausgeben\n"
    "  --help      diese Hilfe zeigen\n"
    "  --version   die Version zeigen\n"
    "\n"
    "Strg+C hält den Lauf nach den Dateien an, die gerade bearbeitet werden.\n"
    "Rückgabewerte: 0 fertig, 1 Fehler, 2 falscher Aufruf, 130 angehalten.\n";

struct Optionen {
    Vorgaben vorgaben;
    int jobs = 1;
    bool leise = false;
    std::string ordner;
};

struct Nutzungsfehler {
    std::string text;
};

// A whole number above 0 that fits in 32 bits, or nothing.
std::optional<int32_t> PositiveZahl(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t wert = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        wert = wert * 10 + (c - '0');
    }
    if (wert < 1 || wert > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(wert);
}

// Parses the arguments; nullopt when --help or --version was answered.
std::optional<Optionen> LiesOptionen(int argc, char** argv) {
    Optionen o;
    unsigned kerne = std::thread::hardware_concurrency();
    o.jobs = kerne > 0 ? static_cast<int>(kerne) : 1;
    std::vector<std::string> ordner;
    bool nurNoch = false;  // after "--" everything is a folder

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (nurNoch || arg.empty() || arg[0] != '-' || arg == "-") {
            ordner.push_back(arg);
            continue;
        }
        if (arg == "--") {
            nurNoch = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << kAufruf << "\n" << kHilfe;
            return std::nullopt;
        }
        if (arg == "--version") {
            std::cout << "quendrix-batch " << QUENDRIX_VERSION << "\n";
            return std::nullopt;
        }
        if (arg == "--quiet" || arg == "-q") {
            o.leise = true;
            continue;
        }
        std::string name = arg, wert;
        bool mitWert = false;
        if (auto gleich = arg.find('='); gleich != std::string::npos) {
            name = arg.substr(0, gleich);
            wert = arg.substr(gleich + 1);
            mitWert = true;
        }
        if (name != "--pixel" && name != "--kb" && name != "--jobs")
            throw Nutzungsfehler{"Unbekannte Option: " + arg};
        if (!mitWert) {
            if (i + 1 >= argc) throw Nutzungsfehler{"Der Option " + name + " fehlt ihr Wert."};
            wert = argv[++i];
        }
        auto zahl = PositiveZahl(wert);
        if (!zahl) throw Nutzungsfehler{"Der Wert von " + name + " muss eine ganze Zahl größer als 0 sein: " + wert};
        if (name == "--pixel") o.vorgaben.pixel = *zahl;
        else if (name == "--kb") o.vorgaben.kB = *zahl;
        else o.jobs = *zahl;
    }
    if (ordner.empty()) throw Nutzungsfehler{"Es fehlt der Ordner."};
    if (ordner.size() > 1) throw Nutzungsfehler{"Bitte nur einen Ordner angeben."};
    o.ordner = Absolut(ordner[0]);
    struct stat st {};
    if (::stat(o.ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Nutzungsfehler{"Der Ordner " + o.ordner + " existiert nicht."};
    return o;
}

// The progress line on a terminal: bar, counter, current file, time left.
class Fortschrittsanzeige {
public:
    explicit Fortschrittsanzeige(std::size_t dateien) : dateien_(dateien), beginn_(std::chrono::steady_clock::now()) {}

    void Zeige(const std::string& zaehler, const std::string& name, std::size_t fertig) {
        constexpr int kBreite = 24;
        const std::size_t voll = dateien_ ? fertig * kBreite / dateien_ : kBreite;
        std::string zeile = "[" + std::string(voll, '#') + std::string(kBreite - voll, '.') + "] " + zaehler;
        if (fertig > 0 && fertig < dateien_) {
            const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn_).count();
            const long rest = static_cast<long>(sekunden / static_cast<double>(fertig) *
                                                static_cast<double>(dateien_ - fertig) + 0.5);
            char zeit[32];
            std::snprintf(zeit, sizeof zeit, "  noch %ld:%02ld", rest / 60, rest % 60);
            zeile += zeit;
        }
        zeile += "  " + name;
        winsize fenster {};
        std::size_t spalten = 80;
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &fenster) == 0 && fenster.ws_col > 0) spalten = fenster.ws_col;
        if (zeile.size() >= spalten) zeile.resize(spalten - 1);
        std::cout << "\r\033[K" << zeile << std::flush;
    }

    void Loesche() { std::cout << "\r\033[K" << std::flush; }

private:
    std::size_t dateien_;
    std::chrono::steady_clock::time_point beginn_;
};

bool FrageJa(const std::string& frage) {
    std::cout << frage << " [j/N] " << std::flush;
    std::string antwort;
    char c;
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        // End of input or another Ctrl+C: the default, no.
        if (n <= 0) {
            std::cout << "\n";
            return false;
        }
        if (c == '\n') break;
        antwort += c;
    }
    return antwort == "j" || antwort == "J" || antwort == "ja" || antwort == "Ja";
}

}  // namespace

int FuehreBefehlAus(int argc, char** argv, std::atomic<bool>& stop) {
    std::optional<Optionen> optionen;
    try {
        optionen = LiesOptionen(argc, argv);
    } catch (const Nutzungsfehler& f) {
        std::cerr << "quendrix-batch: " << f.text << "\n" << kAufruf << "Mehr mit --help.\n";
        return 2;
    }
    if (!optionen) return 0;
    const Optionen& o = *optionen;

    std::vector<Ordnereintrag> eintraege;
    try {
        eintraege = LiesOrdner(o.ordner);
    } catch (const std::exception& e) {
        std::cerr << o.ordner << ": " << MitPunkt(e.what()) << "\n";
        return 1;
    }
    const int32_t N = static_cast<int32_t>(eintraege.size());
    const std::string zielOrdner = ZielOrdnerFuer(o.ordner);
    if (!ErstelleZielOrdner(o.ordner, zielOrdner)) {
        std::cerr << texte::kOrdnerProblem << "\n";
        return 1;
    }

    std::vector<std::string> namen;
    std::vector<Auftrag> auftraege;
    for (const Ordnereintrag& e : eintraege) {
        if (!IstJPGName(e.pfad)) continue;
        namen.push_back(e.name);
        auftraege.push_back({e.name, Verbinde(o.ordner, e.name), Ausgabepfad(zielOrdner, e.name)});
    }

    const bool terminal = !o.leise && ::isatty(STDOUT_FILENO);
    Fortschrittsanzeige anzeige(auftraege.size());
    std::size_t gestartet = 0, fertig = 0;
    std::string aktuell;
    Rueckmeldung rueckmeldung;
    rueckmeldung.beginnt = [&](std::size_t i) {
        ++gestartet;
        aktuell = auftraege[i].name;
        const std::string zaehler = texte::Arbeitet(static_cast<int64_t>(gestartet), N);
        if (terminal) anzeige.Zeige(zaehler, aktuell, fertig);
        else if (!o.leise) std::cout << zaehler << " " << aktuell << std::endl;
    };
    rueckmeldung.fertig = [&](std::size_t, const Ergebnis&) {
        ++fertig;
        if (terminal) anzeige.Zeige(texte::Arbeitet(static_cast<int64_t>(gestartet), N), aktuell, fertig);
    };

    const Ausgang ausgang = FuehreParallelAus(auftraege, o.vorgaben, o.jobs, stop, rueckmeldung);
    if (terminal) anzeige.Loesche();

    if (ausgang.fehler) {
        std::cerr << auftraege[ausgang.fehlerIndex].name << ": " << Fehlertext(ausgang.fehler) << std::endl;
        return 1;
    }
    if (ausgang.gestoppt) {
        if (o.leise) return 130;
        std::cout << texte::kAbbruch << std::endl;
        if (::isatty(STDIN_FILENO) && FrageJa(texte::LoeschFrage(zielOrdner))) LoescheAusgaben(zielOrdner, namen);
        std::cout << texte::kFertig << std::endl;
        return 130;
    }
    if (!o.leise) std::cout << texte::kFertig << "\n" << texte::kKomprimiert << std::endl;
    return 0;
}

}  // namespace quendrix
