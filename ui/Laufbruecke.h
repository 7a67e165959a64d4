// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's host in the desktop program. The run goes on a thread of its
// own, so the window's thread only renders and never waits for a file. The
// bridge answers the run on its thread from the files the window published
// at the start (the settings, the metadata choice among them, travel with
// the run) and passes every event on to the window's thread, queued and in
// the order told. The one question, the
// clean-up after a stop, is asked on the window's thread; the run's thread
// waits for the answer.
#include <QObject>
#include <deque>
#include <functional>
#include <future>
#include <mutex>

#include "engine/Gastgeber.h"

namespace quendrix::ui {

class Laufbruecke : public IGastgeber {
public:
    // fenster renders the events, on the thread of empfaenger (an object of
    // the window's thread that outlives the bridge's runs).
    Laufbruecke(IGastgeber& fenster, QObject& empfaenger);

    // On the window's thread: the files of the next run.
    void SetzeDateien(Laufdateien dateien);
    // Runs aufgabe on the window's thread after every event told before it,
    // inside the handler boundary. From any thread.
    void ReiheEin(std::function<void()> aufgabe);
    // The window goes: the question, open now or asked later, is answered no.
    void Schliesse();

    // Seams for tests and the screenshot tool: run on the run's thread once
    // the event has been queued (BeiDateiAnDerReihe before the stop request
    // is looked at).
    std::function<void(std::size_t)> BeiDateiAnDerReihe;
    std::function<void(std::size_t)> BeiDateiBeginnt;

    // IGastgeber, on the run's thread.
    Laufdateien Dateien() override;
    bool AusgabenLoeschen(const std::string& zielOrdner) override;
    void LaufBeginnt(int32_t eintraege) override;
    void OrdnerProblem(const std::string& grund) override;
    void OrdnerBelegt(const std::string& ordner) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override;
    void DateiAnDerReihe(std::size_t index) override;
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    void LaufFertig(const Bilanz& bilanz) override;
    void LaufGestoppt() override;
    void NachDemStopp(const Bilanz& bilanz) override;
    void LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) override;

private:
    // On the window's thread: tells the queued events in order. A box
    // opened by one of them runs an event loop; a call from there returns
    // at once, and the outer call goes on once the box has closed.
    void ArbeiteAb();

    IGastgeber& fenster_;
    QObject& empfaenger_;

    std::mutex sperre_;
    Laufdateien dateien_;
    std::deque<std::function<void()>> warteschlange_;
    bool geplant_ = false;  // a call of ArbeiteAb is posted or running
    bool geschlossen_ = false;
    std::promise<bool>* offeneFrage_ = nullptr;
    bool arbeitet_ = false;  // window's thread only
};

}  // namespace quendrix::ui
