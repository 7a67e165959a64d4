// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of a run in quendrix-batch: the folder comes from the command
// line and the shared enumeration, the field values from the options, and
// what the main window shows is written to the console. On a terminal the
// counter is a progress line with the file and the time left; otherwise
// each file gets a line of its own.
#include <chrono>
#include <optional>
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
    // The host of a run over a tree (engine/Baumlauf.h): one counter, one
    // progress line and one time left over the JPG files of all its
    // folders, counted when the tree has been read (BaumBeginnt).
    struct Baum {};
    Konsole(const Optionen& optionen, Baum);
    // With --timings, the time shares of the files treated, on the error
    // output: the very end of the run, whichever way it ended.
    ~Konsole() override;

    Laufdateien Dateien() override;

    // Asked on the terminal itself, only after a Ctrl+C; no in quiet mode,
    // after SIGTERM or SIGHUP, without a terminal, and when the answer is
    // anything but yes. Asked once: in a run over a tree, for all its
    // folders.
    bool AusgabenLoeschen(const std::string& zielOrdner) override;

    // A run over a tree: the number of its files.
    void BaumBeginnt(const std::vector<std::string>& namen) override;
    // A run over a tree: the next folder's run, the folder named relative
    // to ORDNER. Its files count on after those of the folders before it,
    // and its names are shown with that folder in front.
    void OrdnerBeginnt(const std::string& relativ, const Laufdateien& dateien) override;
    // A run over a tree: a folder that cannot be treated, "relativ:
    // Fehlertext" on the error output, also in quiet mode.
    void OrdnerFehlgeschlagen(const std::string& relativ, std::exception_ptr fehler) override;
    // A run over a tree, after its last folder: "Fertig!", the number of
    // folders treated (or how many files could not be compressed, or that
    // there was no JPG file), then with --keep-going the folders that failed.
    void BaumFertig(std::size_t behandelt) override;
    // A run over a tree after a stop and its clean-up: "Fertig!", then the
    // folders that failed before it.
    void BaumGestoppt() override;

    // On the error output, also in quiet mode.
    void OrdnerProblem(const std::string& grund) override;
    void OrdnerBelegt(const std::string& ordner) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override { namen_ = namen; }
    void DateiAnDerReihe(std::size_t index) override;
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    // "name: Fehlertext" on the error output, also in quiet mode.
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    // The end lines (that the files were compressed only when every one
    // was; else how many were not, or that there was none), then the
    // balance (ZeigeBilanz).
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
    // A name of the present folder as the user reads it: in a run over a
    // tree with that folder in front.
    std::string Anzeige(const std::string& name) const;
    std::string Fehlerzeile(const Fehlschlag& f) const;
    void ZeigeOrdnerfehler();
    void ZeigeZeitanteile() const;
    // One line per file above the target, skipped or damaged on the error
    // output, then the files that failed.
    void ZeigeBilanz(const Bilanz& bilanz);
    // A line of the run's own on standard output (none in quiet mode).
    void Zeile(const std::string& text);

    const Optionen& optionen_;
    Laufdateien dateien_;  // of the present run
    std::size_t gesamt_;   // the JPG files of the whole command
    // A run over a tree: the present folder named relative to ORDNER ("."
    // for ORDNER itself), the files of the folders treated before it, and
    // the lines of the folders that could not be treated.
    bool baum_ = false;
    std::string relativ_;
    std::size_t versatz_ = 0;
    std::vector<std::string> ordnerFehler_;
    std::optional<bool> loeschen_;  // the answer to the clean-up question
    const bool terminal_;  // a person watches standard output
    bool zeileOffen_ = false;
    std::string zaehler_;  // the run's counter text, shown with the file
    std::string aktuell_;  // the file begun last
    std::vector<std::string> namen_;  // the run's name list
    std::size_t fertig_ = 0;
    std::size_t fehlgeschlagen_ = 0;  // files that could not be treated (--keep-going)
    Zeitanteile zeiten_;  // summed over the files finished
    std::chrono::steady_clock::time_point beginn_;
};

}  // namespace quendrix
