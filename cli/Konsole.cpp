#include "cli/Konsole.h"

#include <cstdio>
#include <iostream>

#include "engine/Qualitaetssuche.h"
#include "platform/Signale.h"
#include "platform/Terminal.h"
#include "platform/Texte.h"

namespace quendrix {

std::string Druckbar(const std::string& text) {
    static const char ziffern[] = "0123456789abcdef";
    std::string aus;
    aus.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            aus += "\\x";
            aus += ziffern[b >> 4];
            aus += ziffern[b & 15];
        } else {
            aus += c;
        }
    }
    return aus;
}

Konsole::Konsole(const Optionen& optionen, std::vector<Ordnereintrag> eintraege)
    : optionen_(optionen),
      eintraege_(std::move(eintraege)),
      terminal_(!optionen.leise && AusgabeIstTerminal()),
      beginn_(std::chrono::steady_clock::now()) {
    SetzeSuchweiseVorgabe(optionen.besteQualitaet ? Suchweise::BesteQualitaet : Suchweise::Stufen);
}

Konsole::~Konsole() {
    if (optionen_.zeitanteile) ZeigeZeitanteile();
}

void Konsole::ZeigeStatus(const std::string& text, Statusfarbe farbe, bool) {
    // The run's counter (red, like the window shows it) is written with the
    // name of its file; every other status is a line of its own.
    if (farbe == Statusfarbe::Rot && text != texte::kAbbruch) {
        zaehler_ = text;
        return;
    }
    LoescheFortschrittszeile();
    if (!optionen_.leise) std::cout << Druckbar(text) << std::endl;
}

void Konsole::Information(const std::string& text) {
    LoescheFortschrittszeile();
    // The one information that reports a failure goes where errors go, also
    // in quiet mode.
    if (text == texte::kOrdnerProblem)
        std::cerr << Druckbar(text) << std::endl;
    else if (!optionen_.leise)
        std::cout << Druckbar(text) << std::endl;
}

Antwort Konsole::Warnfrage(const std::string& text) {
    LoescheFortschrittszeile();
    if (optionen_.leise || !StopVomBenutzer()) return Antwort::Nein;
    const auto antwort = FrageAmTerminal(Druckbar(text) + texte::kJaNein);
    if (!antwort) return Antwort::Abbrechen;
    return *antwort == "j" || *antwort == "J" || *antwort == "ja" || *antwort == "Ja" ? Antwort::Ja : Antwort::Nein;
}

void Konsole::MeldeUeberZiel(const std::vector<UeberZiel>& dateien) {
    LoescheFortschrittszeile();
    for (const UeberZiel& d : dateien) std::cerr << Druckbar(texte::UeberZielZeile(d.name, d.bytes, d.kB)) << std::endl;
}

void Konsole::DateiBeginnt(std::size_t, const std::string& name) {
    aktuell_ = name;
    if (terminal_)
        ZeigeFortschrittszeile();
    else if (!optionen_.leise)
        std::cout << zaehler_ << " " << Druckbar(name) << std::endl;
}

void Konsole::DateiFertig(std::size_t index, const Ergebnis& ergebnis) {
    ++fertig_;
    zeiten_ += ergebnis.zeiten;
    if (optionen_.besteQualitaet && !optionen_.leise && index < namen_.size()) {
        LoescheFortschrittszeile();
        const std::string& name = namen_[index];
        std::cout << Druckbar(ergebnis.kopiert ? texte::UnveraendertKopiert(name)
                                               : texte::GewaehlteQualitaet(name, ergebnis.qualitaet))
                  << std::endl;
    }
    if (terminal_) ZeigeFortschrittszeile();
}

namespace {

// A number with two decimals and the decimal comma.
std::string Dezimal(double wert) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", wert);
    std::string s = text;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

}  // namespace

void Konsole::ZeigeZeitanteile() const {
    const std::pair<const char*, int64_t> schritte[] = {
        {texte::kSchrittDekodieren, zeiten_.dekodieren},
        {texte::kSchrittVerkleinern, zeiten_.verkleinern},
        {texte::kSchrittKodieren, zeiten_.kodieren},
        {texte::kSchrittEinAusgabe, zeiten_.einAusgabe},
    };
    int64_t summe = 0;
    for (const auto& s : schritte) summe += s.second;
    std::cerr << texte::ZeitanteileKopf(static_cast<int64_t>(fertig_), Dezimal(summe / 1e9)) << "\n";
    for (const auto& [name, nanos] : schritte) {
        char zeile[96];
        std::snprintf(zeile, sizeof zeile, "  %-14s %10s s %7s %%\n", name, Dezimal(nanos / 1e9).c_str(),
                      Dezimal(summe > 0 ? 100.0 * static_cast<double>(nanos) / static_cast<double>(summe) : 0.0).c_str());
        std::cerr << zeile;
    }
    std::cerr << std::flush;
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
    zeile += "  " + Druckbar(aktuell_);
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
