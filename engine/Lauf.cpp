// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Lauf.h"

#include <algorithm>
#include <functional>

#include "engine/Verkleinern.h"
#include "engine/Vorausarbeit.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

namespace quendrix {

namespace {

// Marks a run as going on for the lifetime of the object, whatever way out
// the run takes; the target folder is let go with it.
class Laufmarke {
public:
    // laeuft has been set by the caller (an exchange, so only one run goes).
    Laufmarke(std::atomic<bool>& laeuft, std::optional<Quellordner>& quellen, std::optional<Ausgabeordner>& ziel)
        : laeuft_(laeuft), quellen_(quellen), ziel_(ziel) {}
    // The folders go first: once laeuft_ is false another run may start.
    ~Laufmarke() {
        ziel_.reset();
        quellen_.reset();
        laeuft_ = false;
    }
    Laufmarke(const Laufmarke&) = delete;
    Laufmarke& operator=(const Laufmarke&) = delete;

private:
    std::atomic<bool>& laeuft_;
    std::optional<Quellordner>& quellen_;
    std::optional<Ausgabeordner>& ziel_;
};

bool IstAbbruch(std::exception_ptr fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const Abgebrochen&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Single precision on purpose: the bar shows what these sums give (with 12
// entries the seventh position is 49, not 50).
std::vector<int> Fortschrittspositionen(int32_t n, int32_t dateien) {
    std::vector<int> positionen;
    if (n < 1) return positionen;
    const float schritt = 100.0f / static_cast<float>(n);
    float summe = 0.0f;
    for (int32_t k = 0; k < dateien; ++k) {
        positionen.push_back(static_cast<int>(summe));
        summe = summe + schritt;
    }
    return positionen;
}

std::vector<std::size_t> Startreihenfolge(const Quellordner& quellen, const std::vector<std::string>& namen,
                                          int faeden) {
    if (faeden <= 1) return {};
    // Within their reach, several threads start the largest file first, so
    // that a big file does not keep one thread busy while the others wait.
    // The sizes are read in the open folder, as the files will be opened.
    std::vector<int64_t> groessen(namen.size(), -1);
    for (std::size_t k = 0; k < namen.size(); ++k) {
        Dateikennung kennung;
        if (quellen.LiesKennung(namen[k], kennung)) groessen[k] = kennung.groesse;
    }
    return GroessteZuerst(groessen);
}

std::size_t Vorausweite(int faeden) {
    // Two files per thread keep every worker busy while the turn waits for
    // the slowest of them; at most 64 outputs wait for their turn.
    return static_cast<std::size_t>(std::clamp(2 * faeden, 1, 64));
}

std::optional<Ausgang> Stapellauf::Beginne(const Laufweise& weise) {
    Vermerke = {};
    Abgelegt.clear();
    const Laufdateien dateien = gastgeber_.Dateien();
    gastgeber_.LaufBeginnt(static_cast<int32_t>(dateien.eintraege.size()));
    // The folders are set even when the target folder fails; the name list
    // keeps the last run's names then.
    Laufplan neu = PlaneOrdner(dateien.ordner);
    Plan.QuellOrdner = neu.QuellOrdner;
    Plan.ZielOrdner = neu.ZielOrdner;
    std::vector<std::string> namen = JpgNamen(dateien.eintraege);
    // Nothing to put there: no target folder is made. (A place that is no
    // folder of the file system is named as such below.)
    if (namen.empty() && IstAbsolut(Plan.QuellOrdner)) {
        Plan.Namensliste.clear();
        gastgeber_.NamenslisteGeaendert(Plan.Namensliste);
        gastgeber_.LaufFertig(Vermerke);
        return Ausgang{Laufende::Fertig, {}};
    }
    try {
        ziel_ = ErstelleZielOrdner(Plan, quellen_, weise.alleLinksFolgen, dateien.geoeffnet);
        // Held to the run's end: a second run on the folder would overwrite
        // this one's outputs, or delete them in its clean-up.
        if (!ziel_->Belege()) {
            gastgeber_.OrdnerBelegt(Plan.QuellOrdner);
            return Ausgang{Laufende::Belegt, {}};
        }
    } catch (const Zielordnerfehler& f) {
        gastgeber_.OrdnerProblem(f.what());
        return Ausgang{Laufende::OhneZielordner, {}};
    }
    // What an ended run left half-written would otherwise stay for ever.
    ziel_->EntferneVerwaisteVorlaeufige();
    Plan.Namensliste = std::move(namen);
    gastgeber_.NamenslisteGeaendert(Plan.Namensliste);
    return std::nullopt;
}

void Stapellauf::Notiere(std::size_t index, const Ergebnis& ergebnis, const Vorgaben& vorgaben) {
    const std::string& name = Plan.Namensliste[index];
    if (ergebnis.ueberZiel) Vermerke.ueberZiel.push_back(UeberZiel{index, name, ergebnis.bytes, vorgaben.kB});
    if (ergebnis.uebersprungen != Auslassung::Keine)
        Vermerke.uebersprungen.push_back(Vermerkt{index, name, ergebnis.uebersprungen});
    if (ergebnis.beschaedigt) Vermerke.beschaedigt.push_back(Vermerkt{index, name});
    if (ergebnis.uebersprungen != Auslassung::Keine) return;
    ++(ergebnis.kopiert ? Vermerke.kopiert : Vermerke.verkleinert);
    Vermerke.quellBytes += ergebnis.quellBytes;
    Vermerke.ausgabeBytes += ergebnis.bytes;
}

Ergebnis Stapellauf::ErledigeDatei(std::size_t k, const Vorgaben& vorgaben, Vorausarbeit* voraus,
                                   const Abbruch& abbruch) {
    // A stop that came while the file was started ends it before anything
    // of it is taken or made.
    if (abbruch.Verlangt()) throw Abgebrochen(texte::kAbgebrochen);
    if (voraus) {
        std::optional<Vorausergebnis> vorweg = voraus->NimmAn(k);
        // Kept only when made from what holds now: the same state of the
        // same source file. A failure is not kept either: the file is
        // treated again, so its error is the one of this moment.
        if (vorweg && !vorweg->fehlgeschlagen) {
            Dateikennung jetzt;
            if (quellen_->LiesKennung(Plan.Namensliste[k], jetzt) && jetzt == vorweg->ergebnis.quelle) {
                vorweg->ausgabe.Uebernimm();
                return vorweg->ergebnis;
            }
        }
    }
    return VerarbeiteDatei(*quellen_, Plan.Namensliste[k], *ziel_, Plan.Ausgabename(k), vorgaben, nullptr, &abbruch);
}

Ausgang Stapellauf::Stoppe(Vorausarbeit* voraus) {
    if (voraus) voraus->Halt();
    gastgeber_.LaufGestoppt();
    const bool loeschen = gastgeber_.AusgabenLoeschen(Plan.ZielOrdner);
    // What was treated ahead goes before the clean-up, which may then find
    // the folder empty.
    if (voraus) voraus->Beende();
    if (loeschen) LoescheAusgaben(Abgelegt, *ziel_);
    gastgeber_.NachDemStopp(Vermerke);
    return {Laufende::Gestoppt, {}};
}

Ausgang Stapellauf::Starte(const Vorgaben& lauf, const Laufweise& weise) {
    if (laeuft_.exchange(true)) return {Laufende::Abgewiesen, {}};
    const Laufmarke marke(laeuft_, quellen_, ziel_);
    if (std::optional<Ausgang> frueh = Beginne(weise)) return std::move(*frueh);

    // Declared after the mark: its workers are done before the target
    // folder is let go.
    std::optional<Vorausarbeit> voraus;
    if (weise.faeden > 1 && Plan.Anzahl() > 1) {
        voraus.emplace(
            Plan.Anzahl(), weise.faeden, Vorausweite(weise.faeden), Startreihenfolge(*quellen_, Plan.Namensliste, weise.faeden),
            lauf,
            [this](std::size_t k, const Vorgaben& vorgaben, const Abbruch& abbruch) {
                Vorausergebnis r;
                r.ergebnis = VerarbeiteDatei(*quellen_, Plan.Namensliste[k], *ziel_, Plan.Ausgabename(k), vorgaben,
                                             &r.ausgabe, &abbruch);
                return r;
            },
            weise.stop);
    }
    Vorausarbeit* const vorausarbeit = voraus ? &*voraus : nullptr;
    const auto gestoppt = [&] { return weise.stop && weise.stop->load(); };
    // The file at its turn ends as soon as the stop request comes.
    const Abbruch abbruch{weise.stop, nullptr};

    for (std::size_t k = 0; k < Plan.Anzahl(); ++k) {
        gastgeber_.DateiAnDerReihe(k);
        if (gestoppt()) return Stoppe(vorausarbeit);
        gastgeber_.DateiBeginnt(k, Plan.Namensliste[k]);
        Ergebnis e;
        try {
            e = ErledigeDatei(k, lauf, vorausarbeit, abbruch);
        } catch (...) {
            // Work ended by the stop is no error of the file: the run stops.
            if (IstAbbruch(std::current_exception()) && gestoppt()) return Stoppe(vorausarbeit);
            Fehlschlag f{k, Plan.Namensliste[k], std::current_exception()};
            if (weise.weiterNachFehler) {
                gastgeber_.DateiFehlgeschlagen(f);
                Vermerke.fehlgeschlagen.push_back(std::move(f));
                continue;
            }
            if (voraus) voraus->Beende();
            gastgeber_.LaufFehlgeschlagen(f, Vermerke);
            return {Laufende::Fehlgeschlagen, std::move(f)};
        }
        if (e.uebersprungen == Auslassung::Keine) Abgelegt.push_back(Plan.Ausgabename(k));
        Notiere(k, e, lauf);
        gastgeber_.DateiFertig(k, e);
    }
    if (voraus) voraus->Beende();
    gastgeber_.LaufFertig(Vermerke);
    return {Laufende::Fertig, {}};
}

}  // namespace quendrix
