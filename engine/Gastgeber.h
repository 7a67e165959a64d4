// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the batch run needs of the program that hosts it: the main window
// (ui/Laufbruecke), the console of quendrix-batch (cli/Konsole), or a fake in
// the tests. The host gives the run's files and the answer to the clean-up
// question; the run tells it what happens as
// events, which each host shows in its own way. All of them are called on
// the thread the run goes on. The engine knows nothing else of its host: no
// texts, colours or widgets.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/Vorgaben.h"

namespace quendrix {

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
    Auslassung grund = Auslassung::Keine;  // why a skipped one was left out
};

// A file that could not be treated, with its error.
struct Fehlschlag {
    std::size_t index = 0;  // in the run's name list
    std::string name;
    std::exception_ptr fehler;
};

// What a run has to tell beside its outputs, each list in list order: the
// files that stayed above the target, those left out (with the reason),
// those decoded with corrupt or missing data, and (in a run that goes on
// after errors) those that failed.
struct Bilanz {
    std::vector<UeberZiel> ueberZiel;
    std::vector<Vermerkt> uebersprungen;
    std::vector<Vermerkt> beschaedigt;
    std::vector<Fehlschlag> fehlgeschlagen;
    // The outputs made by shrinking and by copying, the bytes of their
    // sources and their own bytes.
    int64_t verkleinert = 0;
    int64_t kopiert = 0;
    int64_t quellBytes = 0;
    int64_t ausgabeBytes = 0;

    // Adds the balance of a later run (a further folder of a tree): its
    // lists after these, its numbers to these.
    Bilanz& operator+=(const Bilanz& spaeter) {
        ueberZiel.insert(ueberZiel.end(), spaeter.ueberZiel.begin(), spaeter.ueberZiel.end());
        uebersprungen.insert(uebersprungen.end(), spaeter.uebersprungen.begin(), spaeter.uebersprungen.end());
        beschaedigt.insert(beschaedigt.end(), spaeter.beschaedigt.begin(), spaeter.beschaedigt.end());
        fehlgeschlagen.insert(fehlgeschlagen.end(), spaeter.fehlgeschlagen.begin(), spaeter.fehlgeschlagen.end());
        verkleinert += spaeter.verkleinert;
        kopiert += spaeter.kopiert;
        quellBytes += spaeter.quellBytes;
        ausgabeBytes += spaeter.ausgabeBytes;
        return *this;
    }
};

// The files of a run as its front end lists them: the folder and its
// entries (full paths, in list order). Entries that are no JPG name (other
// files, folders) are not treated, but the progress counts them.
struct Laufdateien {
    std::string ordner;
    std::vector<std::string> eintraege;
    // The folder already held open by the front end (a subfolder opened
    // through its parent), which the run reads from instead of opening
    // `ordner` by its path; it takes a descriptor of its own at its start.
    // nullptr: the run opens `ordner`.
    const Quellordner* geoeffnet = nullptr;
};

class IGastgeber {
public:
    virtual ~IGastgeber() = default;

    // The run's files, asked for once at its start.
    virtual Laufdateien Dateien() = 0;

    // The question after a stop: true when the outputs this run put in
    // place in zielOrdner are to be deleted (and the folder, when nothing
    // else is left in it).
    virtual bool AusgabenLoeschen(const std::string& zielOrdner) = 0;

    // The run's events, in this order: LaufBeginnt; then OrdnerProblem or
    // OrdnerBelegt (the end), or NamenslisteGeaendert and for each file DateiAnDerReihe and,
    // unless a stop is taken up there, DateiBeginnt followed by DateiFertig
    // or DateiFehlgeschlagen; the end is LaufFertig, LaufGestoppt with the
    // question and NachDemStopp, or LaufFehlgeschlagen. Every end but
    // OrdnerProblem and OrdnerBelegt carries the balance of the files
    // treated until then. A folder without a JPG name gets no target
    // folder: an empty name list, then LaufFertig.

    // A run over `eintraege` entries starts.
    virtual void LaufBeginnt(int32_t /*eintraege*/) {}
    // The target folder cannot be made or used: the run ends before any
    // file. grund says why.
    virtual void OrdnerProblem(const std::string& /*grund*/) {}
    // Another run is working on the chosen folder `ordner`: this one ends
    // before any file, with nothing touched.
    virtual void OrdnerBelegt(const std::string& /*ordner*/) {}
    // The run's name list (the entries with a JPG name), in list order.
    virtual void NamenslisteGeaendert(const std::vector<std::string>& /*namen*/) {}
    // It is the turn of the file with this index of the name list; the stop
    // request is looked at right after.
    virtual void DateiAnDerReihe(std::size_t /*index*/) {}
    // The file is treated now, and has been.
    virtual void DateiBeginnt(std::size_t /*index*/, const std::string& /*name*/) {}
    virtual void DateiFertig(std::size_t /*index*/, const Ergebnis& /*ergebnis*/) {}
    // In a run that goes on after errors: the file could not be treated.
    virtual void DateiFehlgeschlagen(const Fehlschlag& /*fehlschlag*/) {}
    // Every file was treated.
    virtual void LaufFertig(const Bilanz& /*bilanz*/) {}
    // The stop request was taken up; the question follows, then
    // NachDemStopp once the clean-up (if any) is done.
    virtual void LaufGestoppt() {}
    virtual void NachDemStopp(const Bilanz& /*bilanz*/) {}
    // The file could not be treated and ended the run.
    virtual void LaufFehlgeschlagen(const Fehlschlag& /*fehlschlag*/, const Bilanz& /*bilanz*/) {}

    // A run over a folder and every folder below it (engine/Baumlauf.h)
    // tells these around the runs of its folders, whose events come in
    // between as above; folders are named relative to the chosen one, "."
    // for itself.
    // Before the first folder: the JPG files of every folder, named so too,
    // in the order they are treated.
    virtual void BaumBeginnt(const std::vector<std::string>& /*namen*/) {}
    // The run over this folder with these files comes next.
    virtual void OrdnerBeginnt(const std::string& /*relativ*/, const Laufdateien& /*dateien*/) {}
    // The folder cannot be treated: it cannot be read, or lies too deep.
    virtual void OrdnerFehlgeschlagen(const std::string& /*relativ*/, std::exception_ptr /*fehler*/) {}
    // After the last folder; `behandelt` folders' runs went to their end.
    virtual void BaumFertig(std::size_t /*behandelt*/) {}
    // After a stop, the question and the clean-up of every folder.
    virtual void BaumGestoppt() {}
};

}  // namespace quendrix
