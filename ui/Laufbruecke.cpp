// SPDX-License-Identifier: GPL-3.0-or-later
#include "Laufbruecke.h"

#include <QMetaObject>

#include "Anwendung.h"

namespace quendrix::ui {

// Carries calls between two threads: the run's thread wraps each event in a closure and queues it,
// and one posted call of ArbeiteAb on the window's thread empties the queue. The mutex guards the
// queue, the files, the closing flag and the open question. Events return to the run at once,
// whereas the clean-up question blocks it on a future until the window's thread or Schliesse sets
// the answer.
Laufbruecke::Laufbruecke(IGastgeber& fenster, QObject& empfaenger) : fenster_(fenster), empfaenger_(empfaenger) {}

void Laufbruecke::SetzeDateien(Laufdateien dateien) {
    const std::lock_guard<std::mutex> sperre(sperre_);
    dateien_ = std::move(dateien);
}

void Laufbruecke::ReiheEin(std::function<void()> aufgabe) {
    const std::lock_guard<std::mutex> sperre(sperre_);
    warteschlange_.push_back(std::move(aufgabe));
    // One posted call serves the whole queue: of three events queued before the window's thread
    // gets round to them, the first posts the call and the other two only append.
    if (geplant_) return;
    geplant_ = true;
    QMetaObject::invokeMethod(&empfaenger_, [this] { ArbeiteAb(); }, Qt::QueuedConnection);
}

void Laufbruecke::ArbeiteAb() {
    if (arbeitet_) return;
    arbeitet_ = true;
    for (;;) {
        std::function<void()> aufgabe;
        {
            const std::lock_guard<std::mutex> sperre(sperre_);
            if (warteschlange_.empty()) {
                // Cleared under the same lock that found the queue empty, so a task added
                // afterwards sees false and posts a new call; none is left lying.
                geplant_ = false;
                break;
            }
            aufgabe = std::move(warteschlange_.front());
            warteschlange_.pop_front();
        }
        // The mutex is released here, since a task may lock it itself, as the clean-up question
        // does.
        Behandle(aufgabe);
    }
    arbeitet_ = false;
}

void Laufbruecke::Schliesse() {
    const std::lock_guard<std::mutex> sperre(sperre_);
    geschlossen_ = true;
    // A promise takes only one value, so the pointer is cleared with the answer and the queued
    // question then finds it is no longer open.
    if (offeneFrage_) offeneFrage_->set_value(false);
    offeneFrage_ = nullptr;
}

Laufdateien Laufbruecke::Dateien() {
    const std::lock_guard<std::mutex> sperre(sperre_);
    return dateien_;
}

bool Laufbruecke::AusgabenLoeschen(const std::string& zielOrdner) {
    std::promise<bool> antwort;
    std::future<bool> kommt = antwort.get_future();
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        if (geschlossen_) return false;
        // Points to a local of the waiting call. It is set before the task is queued, because the
        // task gives up unless it finds its own promise here.
        offeneFrage_ = &antwort;
    }
    ReiheEin([this, zielOrdner, frage = &antwort] {
        {
            const std::lock_guard<std::mutex> sperre(sperre_);
            if (offeneFrage_ != frage) return;  // answered no as the window went
        }
        bool ja = false;
        try {
            // Asked without the lock, so Schliesse can answer no meanwhile; the comparison
            // afterwards then drops the late answer.
            ja = fenster_.AusgabenLoeschen(zielOrdner);
        } catch (...) {
            // The run must not wait for ever: it is answered no, the error
            // goes on to the box.
            const std::lock_guard<std::mutex> sperre(sperre_);
            if (offeneFrage_ == frage) frage->set_value(false);
            offeneFrage_ = nullptr;
            throw;
        }
        const std::lock_guard<std::mutex> sperre(sperre_);
        if (offeneFrage_ == frage) frage->set_value(ja);
        offeneFrage_ = nullptr;
    });
    return kommt.get();
}

void Laufbruecke::LaufBeginnt(int32_t eintraege) {
    // Captured by value, here and in the events below, as the run goes on before the window's
    // thread reads the arguments.
    ReiheEin([this, eintraege] { fenster_.LaufBeginnt(eintraege); });
}

void Laufbruecke::OrdnerProblem(const std::string& grund) {
    ReiheEin([this, grund] { fenster_.OrdnerProblem(grund); });
}

void Laufbruecke::OrdnerBelegt(const std::string& ordner) {
    ReiheEin([this, ordner] { fenster_.OrdnerBelegt(ordner); });
}

void Laufbruecke::NamenslisteGeaendert(const std::vector<std::string>& namen) {
    ReiheEin([this, namen] { fenster_.NamenslisteGeaendert(namen); });
}

void Laufbruecke::DateiAnDerReihe(std::size_t index) {
    ReiheEin([this, index] { fenster_.DateiAnDerReihe(index); });
    if (BeiDateiAnDerReihe) BeiDateiAnDerReihe(index);
}

void Laufbruecke::DateiBeginnt(std::size_t index, const std::string& name) {
    ReiheEin([this, index, name] { fenster_.DateiBeginnt(index, name); });
    if (BeiDateiBeginnt) BeiDateiBeginnt(index);
}

void Laufbruecke::DateiFertig(std::size_t index, const Ergebnis& ergebnis) {
    ReiheEin([this, index, ergebnis] { fenster_.DateiFertig(index, ergebnis); });
}

void Laufbruecke::DateiFehlgeschlagen(const Fehlschlag& fehlschlag) {
    ReiheEin([this, fehlschlag] { fenster_.DateiFehlgeschlagen(fehlschlag); });
}

void Laufbruecke::LaufFertig(const Bilanz& bilanz) {
    ReiheEin([this, bilanz] { fenster_.LaufFertig(bilanz); });
}

void Laufbruecke::LaufGestoppt() {
    ReiheEin([this] { fenster_.LaufGestoppt(); });
}

void Laufbruecke::NachDemStopp(const Bilanz& bilanz) {
    ReiheEin([this, bilanz] { fenster_.NachDemStopp(bilanz); });
}

void Laufbruecke::LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) {
    ReiheEin([this, fehlschlag, bilanz] { fenster_.LaufFehlgeschlagen(fehlschlag, bilanz); });
}

}  // namespace quendrix::ui
