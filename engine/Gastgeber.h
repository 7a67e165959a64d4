// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the batch run needs of the program that hosts it: the main window
// (ui/Unit1), the console of quendrix-batch (cli/Konsole), or a fake in the
// tests. The engine knows nothing else of its host.
#include <cstdint>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "engine/Verkleinern.h"

namespace quendrix {

// Background colours of the status label.
enum class Statusfarbe { Silber, Rot, Knopfflaeche };

// A file whose smallest encoding stayed above the target size.
struct UeberZiel {
    std::size_t index = 0;  // in the run's name list
    std::string name;
    int64_t bytes = 0;
    int32_t kB = 0;  // the target it missed
};

// A file of the run named in a list after it (skipped, damaged).
struct Vermerkt {
    std::size_t index = 0;  // in the run's name list
    std::string name;
};

// A file that could not be treated, in a run that goes on after errors.
struct Fehlschlag {
    std::size_t index = 0;  // in the run's name list
    std::string name;
    std::exception_ptr fehler;
};

// Result of the warning question.
enum class Antwort { Ja, Nein, Abbrechen };

class IGastgeber {
public:
    virtual ~IGastgeber() = default;

    // The folder view.
    virtual std::string SelectedFolderPath() = 0;
    virtual int32_t EntryCount() = 0;
    virtual std::string EntryPath(int32_t index) = 0;

    // The settings for the next file: the run's settings with what the user
    // may change during a run read anew (the main window's pixel size and
    // target size fields, 0 for unreadable text). A host without such
    // fields hands the run's settings back.
    virtual Vorgaben VorgabenFuerDatei(const Vorgaben& lauf) { return lauf; }

    // Status label; sofortZeichnen asks for a redraw before returning.
    virtual void ZeigeStatus(const std::string& text, Statusfarbe farbe, bool sofortZeichnen) = 0;
    virtual void SetzeFortschritt(int position) = 0;  // 0 to 100
    virtual void ZeigeStopKnopf(bool sichtbar) = 0;

    // Lets the host handle all pending events (the only moment other
    // handlers run during a run).
    virtual void VerarbeiteEreignisse() = 0;

    // The information box and the warning question (Ja default, Nein on
    // Esc, Abbrechen on the close box).
    virtual void Information(const std::string& text) = 0;
    virtual Antwort Warnfrage(const std::string& text) = 0;

    // The run's name list was refilled (the main window mirrors it in its
    // hidden list box).
    virtual void NamenslisteGeaendert(const std::vector<std::string>& /*namen*/) {}

    // After the completion message, each list in list order and only when
    // not empty: the files that stayed above the target, those not copied
    // because their content is no JPEG, and those decoded with corrupt or
    // missing data. The window tells each in an information box of its own.
    virtual void MeldeUeberZiel(const std::vector<UeberZiel>& dateien);
    virtual void MeldeUebersprungen(const std::vector<Vermerkt>& dateien);
    virtual void MeldeBeschaedigt(const std::vector<Vermerkt>& dateien);

    // The target folder cannot be made or used: the run does not start.
    // The window shows the message with the reason on a line below it.
    virtual void MeldeOrdnerProblem(const std::string& grund);

    // A file of the name list (by index) is about to be treated, and has
    // been. For hosts that report per file; a parallel run calls them one
    // at a time, from its worker threads.
    virtual void DateiBeginnt(std::size_t /*index*/, const std::string& /*name*/) {}
    virtual void DateiFertig(std::size_t /*index*/, const Ergebnis& /*ergebnis*/) {}
    // In a run that goes on after errors: a file could not be treated (in
    // place of DateiFertig).
    virtual void DateiFehlgeschlagen(const Fehlschlag& /*fehlschlag*/) {}
};

}  // namespace quendrix
