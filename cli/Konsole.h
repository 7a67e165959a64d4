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

class Konsole : public IGastgeber {
public:
    // The console is the command's one host, made once before the run.
    Konsole(const Optionen& optionen, std::vector<Ordnereintrag> eintraege);
    // With --timings, the time shares of the files treated, on the error
    // output: the very end of the run, whichever way it ended.
    ~Konsole() override;

    std::string SelectedFolderPath() override { return optionen_.ordner; }
    int32_t EntryCount() override { return static_cast<int32_t>(eintraege_.size()); }
    std::string EntryPath(int32_t index) override { return eintraege_.at(static_cast<std::size_t>(index)).pfad; }

    void ZeigeStatus(const std::string& text, Statusfarbe farbe, bool sofortZeichnen) override;
    void SetzeFortschritt(int) override {}
    void ZeigeStopKnopf(bool) override {}
    void VerarbeiteEreignisse() override {}
    void Information(const std::string& text) override;
    // Asked on the terminal itself, only after a Ctrl+C; no in quiet mode,
    // after SIGTERM or SIGHUP, and when the answer is anything but yes;
    // cancel when there is no terminal.
    Antwort Warnfrage(const std::string& text) override;
    // One line per file on the error output; the run still counts as done.
    void MeldeUeberZiel(const std::vector<UeberZiel>& dateien) override;
    void MeldeUebersprungen(const std::vector<Vermerkt>& dateien) override;
    void MeldeBeschaedigt(const std::vector<Vermerkt>& dateien) override;
    // On the error output, also in quiet mode.
    void MeldeOrdnerProblem(const std::string& grund) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override {
        namen_ = namen;
        dateien_ = namen.size();
    }
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    // "name: Fehlertext" on the error output, also in quiet mode.
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    // After the run's end lines: the files that failed, on the error output.
    void MeldeFehlgeschlagen(const std::vector<Fehlschlag>& dateien);

private:
    void ZeigeFortschrittszeile();
    void LoescheFortschrittszeile();
    void ZeigeZeitanteile() const;

    const Optionen& optionen_;
    std::vector<Ordnereintrag> eintraege_;
    const bool terminal_;  // a person watches standard output
    bool zeileOffen_ = false;
    std::string zaehler_;  // the run's counter text, shown with the file
    std::string aktuell_;  // the file begun last
    std::vector<std::string> namen_;  // the run's name list
    std::size_t dateien_ = 0, fertig_ = 0;
    Zeitanteile zeiten_;  // summed over the files finished
    std::chrono::steady_clock::time_point beginn_;
};

}  // namespace quendrix
