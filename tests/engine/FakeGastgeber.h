// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host for the batch run that records the run's events and answers the
// clean-up question as a test says.
#include <functional>
#include <string>
#include <vector>

#include "engine/Gastgeber.h"
#include "platform/Ordnerliste.h"

namespace quendrix::test {

struct FakeGastgeber : IGastgeber {
    std::string ordner;
    std::vector<std::string> eintraege;  // full paths, in list order
    bool loeschen = false;  // the answer to the question after a stop
    // Runs at each file's turn, before the stop request is looked at, with
    // the number of the turn (from 1).
    std::function<void(int)> beiEreignissen;
    // Runs inside DateiBeginnt, with the file's index: the file is in work.
    std::function<void(std::size_t)> beiDateibeginn;

    // What the run told, in order: "beginnt:N", "ordner:<grund>",
    // "belegt:<folder>",
    // "an:k", "datei:k", "fertig:k", "fehlgeschlagen:<name>",
    // "lauf-fertig", "gestoppt", "frage:<folder>", "nach-stopp",
    // "lauf-fehler:<name>".
    std::vector<std::string> protokoll;
    std::vector<Ergebnis> ergebnisse;  // of DateiFertig, in order
    Bilanz bilanz;                     // of the run's end
    int ereignisse = 0;

    // Lists a real folder with the shared enumeration.
    void Zeige(const std::string& pfad) {
        ordner = pfad;
        eintraege.clear();
        for (const auto& e : LiesOrdner(pfad)) eintraege.push_back(e.pfad);
    }

    Laufdateien Dateien() override { return {ordner, eintraege}; }
    bool AusgabenLoeschen(const std::string& ziel) override {
        protokoll.push_back("frage:" + ziel);
        return loeschen;
    }
    void LaufBeginnt(int32_t n) override { protokoll.push_back("beginnt:" + std::to_string(n)); }
    void OrdnerProblem(const std::string& grund) override { protokoll.push_back("ordner:" + grund); }
    void OrdnerBelegt(const std::string& o) override { protokoll.push_back("belegt:" + o); }
    void DateiAnDerReihe(std::size_t k) override {
        protokoll.push_back("an:" + std::to_string(k));
        ++ereignisse;
        if (beiEreignissen) beiEreignissen(ereignisse);
    }
    void DateiBeginnt(std::size_t k, const std::string&) override {
        protokoll.push_back("datei:" + std::to_string(k));
        if (beiDateibeginn) beiDateibeginn(k);
    }
    void DateiFertig(std::size_t k, const Ergebnis& e) override {
        protokoll.push_back("fertig:" + std::to_string(k));
        ergebnisse.push_back(e);
    }
    void DateiFehlgeschlagen(const Fehlschlag& f) override { protokoll.push_back("fehlgeschlagen:" + f.name); }
    void LaufFertig(const Bilanz& b) override {
        protokoll.push_back("lauf-fertig");
        bilanz = b;
    }
    void LaufGestoppt() override { protokoll.push_back("gestoppt"); }
    void NachDemStopp(const Bilanz& b) override {
        protokoll.push_back("nach-stopp");
        bilanz = b;
    }
    void LaufFehlgeschlagen(const Fehlschlag& f, const Bilanz& b) override {
        protokoll.push_back("lauf-fehler:" + f.name);
        bilanz = b;
    }
};

// The events of files k treated one after the other without a stop.
inline std::vector<std::string> Dateiereignisse(std::size_t von, std::size_t bis) {
    std::vector<std::string> p;
    for (std::size_t k = von; k < bis; ++k)
        for (const char* art : {"an:", "datei:", "fertig:"}) p.push_back(art + std::to_string(k));
    return p;
}

}  // namespace quendrix::test
