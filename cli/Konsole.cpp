#include "cli/Konsole.h"

#include <iostream>

#include "platform/Terminal.h"
#include "platform/Texte.h"

namespace quendrix {

Konsole::Konsole(const Optionen& optionen, std::vector<Ordnereintrag> eintraege)
    : optionen_(optionen),
      eintraege_(std::move(eintraege)),
      terminal_(!optionen.leise && AusgabeIstTerminal()),
      beginn_(std::chrono::steady_clock::now()) {}

void Konsole::ZeigeStatus(const std::string& text, Statusfarbe farbe, bool) {
    // The run's counter (red, like the window shows it) is written with the
    // name of its file; every other status is a line of its own.
    if (farbe == Statusfarbe::Rot && text != texte::kAbbruch) {
        zaehler_ = text;
        return;
    }
    LoescheFortschrittszeile();
    if (!optionen_.leise) std::cout << text << std::endl;
}

void Konsole::Information(const std::string& text) {
    LoescheFortschrittszeile();
    // The one information that reports a failure goes where errors go, also
    // in quiet mode.
    if (text == texte::kOrdnerProblem)
        std::cerr << text << std::endl;
    else if (!optionen_.leise)
        std::cout << text << std::endl;
}

Antwort Konsole::Warnfrage(const std::string& text) {
    LoescheFortschrittszeile();
    if (optionen_.leise) return Antwort::Nein;
    const auto antwort = FrageAmTerminal(text + texte::kJaNein);
    if (!antwort) return Antwort::Abbrechen;
    return *antwort == "j" || *antwort == "J" || *antwort == "ja" || *antwort == "Ja" ? Antwort::Ja : Antwort::Nein;
}

void Konsole::DateiBeginnt(std::size_t, const std::string& name) {
    aktuell_ = name;
    if (terminal_)
        ZeigeFortschrittszeile();
    else if (!optionen_.leise)
        std::cout << zaehler_ << " " << name << std::endl;
}

void Konsole::DateiFertig(std::size_t, const Ergebnis&) {
    ++fertig_;
    if (terminal_) ZeigeFortschrittszeile();
}

void Konsole::ZeigeFortschrittszeile() {
    constexpr std::size_t kBreite = 24;
    const std::size_t voll = dateien_ ? fertig_ * kBreite / dateien_ : kBreite;
    std::string zeile = "[" + std::string(voll, '#') + std::string(kBreite - voll, '.') + "] " + zaehler_;
    if (fertig_ > 0 && fertig_ < dateien_) {
        const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn_).count();
        const double rest = sekunden / static_cast<double>(fertig_) * static_cast<double>(dateien_ - fertig_);
        zeile += "  " + texte::Restzeit(static_cast<long>(rest + 0.5));
    }
    zeile += "  " + aktuell_;
    const auto spalten = static_cast<std::size_t>(Terminalbreite());
    if (zeile.size() >= spalten) zeile.resize(spalten - 1);
    std::cout << "\r\033[K" << zeile << std::flush;
    zeileOffen_ = true;
}

void Konsole::LoescheFortschrittszeile() {
    if (!zeileOffen_) return;
    std::cout << "\r\033[K" << std::flush;
    zeileOffen_ = false;
}

}  // namespace quendrix
