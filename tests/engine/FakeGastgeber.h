// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host for the batch run that records what the run shows and answers
// the boxes as a test says.
#include <functional>
#include <string>
#include <vector>

#include "engine/Gastgeber.h"
#include "platform/Ordnerliste.h"

namespace quendrix::test {

struct FakeGastgeber : IGastgeber {
    std::string ordner;
    std::vector<std::string> eintraege;  // full paths, in list order
    int32_t pixel = 600;
    int32_t kB = 60;
    Antwort antwort = Antwort::Nein;
    // Runs inside VerarbeiteEreignisse, with the number of the call (from 1).
    std::function<void(int)> beiEreignissen;

    // What the run did, in order.
    std::vector<std::string> status;        // "text|farbe"
    std::vector<int> fortschritt;
    std::vector<std::string> protokoll;     // stop button, boxes, events
    int ereignisse = 0;
    bool stopSichtbar = false;

    // Lists a real folder with the shared enumeration.
    void Zeige(const std::string& pfad) {
        ordner = pfad;
        eintraege.clear();
        for (const auto& e : LiesOrdner(pfad)) eintraege.push_back(e.pfad);
    }

    std::string SelectedFolderPath() override { return ordner; }
    int32_t EntryCount() override { return static_cast<int32_t>(eintraege.size()); }
    std::string EntryPath(int32_t i) override { return eintraege.at(static_cast<std::size_t>(i)); }
    // The fields of a window: read for every file.
    Vorgaben VorgabenFuerDatei(const Vorgaben& lauf) override {
        Vorgaben v = lauf;
        v.pixel = pixel;
        v.kB = kB;
        return v;
    }
    void ZeigeStatus(const std::string& text, Statusfarbe farbe, bool) override {
        static const char* namen[] = {"silber", "rot", "knopf"};
        status.push_back(text + "|" + namen[static_cast<int>(farbe)]);
    }
    void SetzeFortschritt(int p) override { fortschritt.push_back(p); }
    void ZeigeStopKnopf(bool s) override {
        stopSichtbar = s;
        protokoll.push_back(s ? "stop+" : "stop-");
    }
    void VerarbeiteEreignisse() override {
        ++ereignisse;
        protokoll.push_back("events");
        if (beiEreignissen) beiEreignissen(ereignisse);
    }
    void Information(const std::string& text) override { protokoll.push_back("info:" + text); }
    Antwort Warnfrage(const std::string& text) override {
        protokoll.push_back("frage:" + text);
        return antwort;
    }
    void DateiFehlgeschlagen(const Fehlschlag& f) override { protokoll.push_back("fehlgeschlagen:" + f.name); }
};

}  // namespace quendrix::test
