// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of a run in quendrix-batch: the folder comes from the command
// line and the shared enumeration, the field values from the options, and
// what the main window shows is written to the console. On a terminal the
// counter is a progress line with the file and the time left; otherwise
// each file gets a line of its own.
#include <chrono>
#include <string>
#include <vector>

#include "cli/Optionen.h"
#include "engine/Gastgeber.h"
#include "platform/Ordnerliste.h"

namespace quendrix {


// The text with every control character written as \xNN, so a file name
// cannot move the cursor or change the terminal: bytes below 32 and 127,
// the C1 controls U+0080 to U+009F (both bytes of their UTF-8 form), and
// bytes 0x80 to 0x9F that are not part of valid UTF-8 (a terminal in an
// 8-bit mode takes them as C1 controls).
std::string Druckbar(const std::string& text);

// The longest start of a printable text (as Druckbar makes it) that fills
// at most `spalten` terminal columns: cut between characters, never inside
// a UTF-8 sequence; a wide character counts two columns.
std::string AufSpalten(const std::string& text, std::size_t spalten);

class Konsole : public IGastgeber {
public:
    // The console is the command's one host, made once before the run.
    Konsole(const Optionen& optionen, std::vector<Ordnereintrag> eintraege);
    // With --timings, the time shares of the files treated, on the error
    // output: the very end of the run, whichever way it ended.
    ~Konsole() override;

    Laufdateien Dateien() override;

    // Asked on the terminal itself, only after a Ctrl+C; no in quiet mode,
    // after SIGTERM or SIGHUP, without a terminal, and when the answer is
    // anything but yes.
    bool AusgabenLoeschen(const std::string& zielOrdner) override;

    // On the error output, also in quiet mode.
    void OrdnerProblem(const std::string& grund) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override { namen_ = namen; }
    void DateiAnDerReihe(std::size_t index) override;
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    // "name: Fehlertext" on the error output, also in quiet mode.
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    // The end lines, then the balance (ZeigeBilanz).
    void LaufFertig(const Bilanz& bilanz) override;
    void LaufGestoppt() override;
    // "Fertig!" (the run is over, not complete), then the balance.
    void NachDemStopp(const Bilanz& bilanz) override;
    // "name: Fehlertext" on the error output, also in quiet mode, then the
    // balance of the files before it.
    void LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) override;

private:
    void ZeigeFortschrittszeile();
    void LoescheFortschrittszeile();
    void ZeigeZeitanteile() const;
    // One line per file above the target, skipped or damaged on the error
    // output, then the files that failed.
    void ZeigeBilanz(const Bilanz& bilanz);
    // A line of the run's own on standard output (none in quiet mode).
    void Zeile(const std::string& text);

    const Optionen& optionen_;
    std::vector<Ordnereintrag> eintraege_;
    const bool terminal_;  // a person watches standard output
    bool zeileOffen_ = false;
    std::string zaehler_;  // the run's counter text, shown with the file
    std::string aktuell_;  // the file begun last
    std::vector<std::string> namen_;  // the run's name list
    std::size_t fertig_ = 0;
    Zeitanteile zeiten_;  // summed over the files finished
    std::chrono::steady_clock::time_point beginn_;
};

}  // namespace quendrix
