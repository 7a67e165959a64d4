// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Baumlauf.h"

#include <optional>
#include <utility>

#include "engine/Namen.h"
#include "engine/Ordnerbaum.h"
#include "engine/Plan.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// The one clean-up question of a run over a tree: asked at most once, the
// answer kept for every folder after it.
struct Loeschfrage {
    IGastgeber& gastgeber;
    std::string ordner;  // the chosen folder
    std::optional<bool> antwort;

    bool Stelle() {
        if (!antwort) antwort = gastgeber.AusgabenLoeschen(ordner);
        return *antwort;
    }
};

// The host of one folder's run: its files, the tree's one question, and
// every event passed on as it comes.
class Ordnergast : public IGastgeber {
public:
    Ordnergast(IGastgeber& gastgeber, Loeschfrage& frage, Laufdateien dateien)
        : gastgeber_(gastgeber), frage_(frage), dateien_(std::move(dateien)) {}

    Laufdateien Dateien() override { return dateien_; }
    bool AusgabenLoeschen(const std::string& /*zielOrdner*/) override { return frage_.Stelle(); }
    void LaufBeginnt(int32_t eintraege) override { gastgeber_.LaufBeginnt(eintraege); }
    void OrdnerProblem(const std::string& grund) override { gastgeber_.OrdnerProblem(grund); }
    void OrdnerBelegt(const std::string& ordner) override { gastgeber_.OrdnerBelegt(ordner); }
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override { gastgeber_.NamenslisteGeaendert(namen); }
    void DateiAnDerReihe(std::size_t index) override { gastgeber_.DateiAnDerReihe(index); }
    void DateiBeginnt(std::size_t index, const std::string& name) override { gastgeber_.DateiBeginnt(index, name); }
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override { gastgeber_.DateiFertig(index, ergebnis); }
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override { gastgeber_.DateiFehlgeschlagen(fehlschlag); }
    void LaufFertig(const Bilanz& bilanz) override { gastgeber_.LaufFertig(bilanz); }
    void LaufGestoppt() override { gastgeber_.LaufGestoppt(); }
    void NachDemStopp(const Bilanz& bilanz) override { gastgeber_.NachDemStopp(bilanz); }
    void LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) override {
        gastgeber_.LaufFehlgeschlagen(fehlschlag, bilanz);
    }

private:
    IGastgeber& gastgeber_;
    Loeschfrage& frage_;
    const Laufdateien dateien_;
};

// A folder whose run went to its end: what a clean-up after a stop needs.
struct Behandelt {
    std::vector<std::string> weg;
    std::vector<std::string> ausgaben;  // the outputs its run put in place
};

// The clean-up of a run over one folder, for a folder treated before the
// stop: the outputs its run put in place deleted, and its "Komprimiert"
// when that is empty then. Opened anew through the tree, never through a
// link; a folder gone or changed meanwhile keeps what it holds, and so does
// one another run has claimed since.
void RaeumeAuf(const Quellordner& wurzel, const Behandelt& b) {
    try {
        const Quellordner ordner = OeffneImBaum(wurzel, b.weg);
        Ausgabeordner ziel = Ausgabeordner::ErstelleIn(ordner, kZielUnterordner);
        if (ziel.Belege()) LoescheAusgaben(b.ausgaben, ziel);
    } catch (const Fehler&) {
    }
}

std::string ImOrdner(const std::string& relativ, const std::string& name) {
    return relativ == "." ? name : Verbinde(relativ, name);
}

}  // namespace

Baumausgang FuehreBaumlaufAus(const Quellordner& wurzel, const Vorgaben& vorgaben, const Laufweise& weise,
                              IGastgeber& gastgeber) {
    const std::vector<Baumordner> baum = LiesOrdnerbaum(wurzel, kHoechsteOrdnertiefe, weise.stop);
    std::vector<std::string> namen;
    for (const Baumordner& b : baum)
        for (const std::string& name : b.jpgNamen) namen.push_back(ImOrdner(b.Relativ(), name));
    gastgeber.BaumBeginnt(namen);

    Loeschfrage frage{gastgeber, wurzel.Pfad(), std::nullopt};
    std::vector<Behandelt> behandelt;
    Baumausgang ausgang;
    const auto gestoppt = [&] { return weise.stop && weise.stop->load(); };
    // The stop, whether a folder's run took it up (and asked) or it came
    // between two folders: one question, then every folder cleaned up.
    const auto halteAn = [&] {
        if (!frage.antwort) {
            gastgeber.LaufGestoppt();
            if (!behandelt.empty()) frage.Stelle();
        }
        if (frage.antwort.value_or(false))
            for (const Behandelt& b : behandelt) RaeumeAuf(wurzel, b);
        gastgeber.BaumGestoppt();
        ausgang.ende = Laufende::Gestoppt;
        return ausgang;
    };
    // A folder's end that ends the tree's run too, unless the run goes on
    // after errors and the folder's run could go on.
    const auto fehler = [&](Laufende ende, Fehlschlag f, bool endet) {
        ausgang.mitFehlern = true;
        if (!endet && weise.weiterNachFehler) return false;
        ausgang.ende = ende;
        ausgang.fehler = std::move(f);
        return true;
    };

    std::size_t versatz = 0;
    for (const Baumordner& b : baum) {
        if (gestoppt()) return halteAn();
        const std::string relativ = b.Relativ();
        std::optional<Quellordner> ordner;
        std::exception_ptr ordnerfehler = b.fehler;
        // A folder without JPG files gets no "Komprimiert", as it has nothing to put there.
        if (!ordnerfehler && b.jpgNamen.empty()) continue;
        if (!ordnerfehler) {
            try {
                ordner.emplace(OeffneImBaum(wurzel, b.weg));
            } catch (const Fehler&) {
                ordnerfehler = std::current_exception();
            }
        }
        if (ordnerfehler) {
            gastgeber.OrdnerFehlgeschlagen(relativ, ordnerfehler);
            if (fehler(Laufende::Fehlgeschlagen, Fehlschlag{versatz, relativ, ordnerfehler}, false)) return ausgang;
            continue;
        }
        Laufdateien dateien{ordner->Pfad(), {}, &*ordner};
        for (const std::string& name : b.jpgNamen) dateien.eintraege.push_back(Verbinde(ordner->Pfad(), name));
        gastgeber.OrdnerBeginnt(relativ, dateien);
        Ordnergast gast(gastgeber, frage, std::move(dateien));
        Stapellauf lauf(gast);
        const Ausgang ende = lauf.Starte(vorgaben, weise);
        switch (ende.ende) {
        case Laufende::Fertig:
            behandelt.push_back({b.weg, lauf.Abgelegt});
            if (!lauf.Vermerke.fehlgeschlagen.empty()) ausgang.mitFehlern = true;
            break;
        case Laufende::Gestoppt: return halteAn();
        case Laufende::Fehlgeschlagen: {
            Fehlschlag f = ende.fehler;
            f.index += versatz;
            f.name = ImOrdner(relativ, f.name);
            fehler(ende.ende, std::move(f), true);
            return ausgang;
        }
        case Laufende::Abgewiesen: fehler(ende.ende, {}, true); return ausgang;
        case Laufende::OhneZielordner:
        case Laufende::Belegt:
            if (fehler(ende.ende, {}, false)) return ausgang;
            break;
        }
        versatz += b.jpgNamen.size();
    }
    if (gestoppt()) return halteAn();
    gastgeber.BaumFertig(behandelt.size());
    return ausgang;
}

std::string Gesamtlauf::Name(const std::string& name) const { return ImOrdner(relativ_, name); }

Fehlschlag Gesamtlauf::ImBaum(const Fehlschlag& f) const { return Fehlschlag{versatz_ + f.index, Name(f.name), f.fehler}; }

void Gesamtlauf::DateiBeginnt(std::size_t index, const std::string& name) {
    ziel_.DateiBeginnt(versatz_ + index, Name(name));
}

void Gesamtlauf::DateiFertig(std::size_t index, const Ergebnis& ergebnis) {
    ziel_.DateiFertig(versatz_ + index, ergebnis);
}

void Gesamtlauf::DateiFehlgeschlagen(const Fehlschlag& fehlschlag) { ziel_.DateiFehlgeschlagen(ImBaum(fehlschlag)); }

void Gesamtlauf::LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) {
    Sammle(bilanz);
    ziel_.LaufFehlgeschlagen(ImBaum(fehlschlag), gesamt_);
}

void Gesamtlauf::BaumBeginnt(const std::vector<std::string>& namen) {
    gesamt_ = {};
    versatz_ = naechster_ = 0;
    ziel_.LaufBeginnt(static_cast<int32_t>(namen.size()));
    ziel_.NamenslisteGeaendert(namen);
}

void Gesamtlauf::OrdnerBeginnt(const std::string& relativ, const Laufdateien& dateien) {
    relativ_ = relativ;
    versatz_ = naechster_;
    naechster_ += dateien.eintraege.size();
}

void Gesamtlauf::OrdnerFehlgeschlagen(const std::string& relativ, std::exception_ptr fehler) {
    const Fehlschlag f{naechster_, relativ, fehler};
    if (weiterNachFehler_) {
        gesamt_.fehlgeschlagen.push_back(f);
        ziel_.DateiFehlgeschlagen(f);
    } else {
        ziel_.LaufFehlgeschlagen(f, gesamt_);
    }
}

void Gesamtlauf::Sammle(const Bilanz& bilanz) {
    // The folder's balance named and numbered as in the tree, then added.
    Bilanz imBaum = bilanz;
    for (UeberZiel& d : imBaum.ueberZiel) {
        d.index += versatz_;
        d.name = Name(d.name);
    }
    for (std::vector<Vermerkt>* liste : {&imBaum.uebersprungen, &imBaum.beschaedigt})
        for (Vermerkt& d : *liste) {
            d.index += versatz_;
            d.name = Name(d.name);
        }
    for (Fehlschlag& f : imBaum.fehlgeschlagen) f = ImBaum(f);
    gesamt_ += imBaum;
}

}  // namespace quendrix
