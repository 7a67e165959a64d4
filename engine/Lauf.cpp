// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Lauf.h"

#include "engine/Verkleinern.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// Marks a run as going on for the lifetime of the object, whatever way out
// the run takes; the target folder is let go with it.
class Laufmarke {
public:
    Laufmarke(bool& laeuft, std::optional<Ausgabeordner>& ziel) : laeuft_(laeuft), ziel_(ziel) { laeuft_ = true; }
    ~Laufmarke() {
        laeuft_ = false;
        ziel_.reset();
    }
    Laufmarke(const Laufmarke&) = delete;
    Laufmarke& operator=(const Laufmarke&) = delete;

private:
    bool& laeuft_;
    std::optional<Ausgabeordner>& ziel_;
};

// Puts an entry into a list kept in index order: a parallel run finishes
// files out of order, the reports keep list order.
template <class T>
void InListenordnung(std::vector<T>& liste, T eintrag) {
    auto stelle = liste.begin();
    while (stelle != liste.end() && stelle->index < eintrag.index) ++stelle;
    liste.insert(stelle, std::move(eintrag));
}

}  // namespace

void IGastgeber::MeldeUeberZiel(const std::vector<UeberZiel>& dateien) {
    std::string text = texte::kUeberZielKopf;
    for (const UeberZiel& d : dateien) text += "\n" + texte::UeberZielZeile(d.name, d.bytes, d.kB);
    Information(text);
}

void IGastgeber::MeldeOrdnerProblem(const std::string& grund) { Information(texte::OrdnerProblemMitGrund(grund)); }

void IGastgeber::MeldeUebersprungen(const std::vector<Vermerkt>& dateien) {
    std::string text = texte::kUebersprungenKopf;
    for (const Vermerkt& d : dateien) text += "\n" + texte::UebersprungenZeile(d.name);
    Information(text);
}

void IGastgeber::MeldeBeschaedigt(const std::vector<Vermerkt>& dateien) {
    std::string text = texte::kBeschaedigtKopf;
    for (const Vermerkt& d : dateien) text += "\n" + texte::BeschaedigtZeile(d.name);
    Information(text);
}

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

std::vector<std::size_t> Startreihenfolge(const Laufplan& plan, int threads) {
    if (threads <= 1) return {};
    // Several threads start the largest files first, so that one big file
    // late in the list does not keep a single thread busy at the end.
    std::vector<int64_t> groessen(plan.Anzahl(), -1);
    for (std::size_t k = 0; k < plan.Anzahl(); ++k) {
        Dateiangaben angaben;
        if (LiesAngaben(plan.Quelle(k), angaben)) groessen[k] = angaben.groesse;
    }
    return GroessteZuerst(groessen);
}

bool Stapellauf::Beginne() {
    gastgeber_.ZeigeStopKnopf(true);
    StopGedrueckt = false;
    UeberZielDateien.clear();
    UebersprungeneDateien.clear();
    BeschaedigteDateien.clear();
    FehlgeschlageneDateien.clear();
    const int32_t N = gastgeber_.EntryCount();
    gastgeber_.ZeigeStatus(texte::Arbeitet(0, N), Statusfarbe::Rot, true);
    // The folders are set even when the target folder fails; the name list
    // keeps the last run's names then.
    Laufplan neu = PlaneOrdner(gastgeber_.SelectedFolderPath());
    Plan.QuellOrdner = neu.QuellOrdner;
    Plan.ZielOrdner = neu.ZielOrdner;
    try {
        ziel_ = ErstelleZielOrdner(Plan);
    } catch (const EZielordnerFehler& f) {
        gastgeber_.MeldeOrdnerProblem(f.what());
        return false;
    }
    // What an ended run left half-written would otherwise stay for ever.
    ziel_->EntferneVerwaisteVorlaeufige();
    std::vector<std::string> pfade;
    pfade.reserve(static_cast<std::size_t>(N > 0 ? N : 0));
    for (int32_t i = 0; i < N; ++i) pfade.push_back(gastgeber_.EntryPath(i));
    Plan.Namensliste = JpgNamen(pfade);
    gastgeber_.NamenslisteGeaendert(Plan.Namensliste);
    return true;
}

void Stapellauf::Notiere(std::size_t index, const Ergebnis& ergebnis, const Vorgaben& vorgaben) {
    const std::string& name = Plan.Namensliste[index];
    if (ergebnis.ueberZiel) InListenordnung(UeberZielDateien, UeberZiel{index, name, ergebnis.bytes, vorgaben.kB});
    if (ergebnis.uebersprungen) InListenordnung(UebersprungeneDateien, Vermerkt{index, name});
    if (ergebnis.beschaedigt) InListenordnung(BeschaedigteDateien, Vermerkt{index, name});
}

void Stapellauf::SchliesseAb() {
    gastgeber_.ZeigeStatus(texte::kFertig, Statusfarbe::Knopfflaeche, true);
    gastgeber_.SetzeFortschritt(0);
    gastgeber_.Information(texte::kKomprimiert);
    if (!UeberZielDateien.empty()) gastgeber_.MeldeUeberZiel(UeberZielDateien);
    if (!UebersprungeneDateien.empty()) gastgeber_.MeldeUebersprungen(UebersprungeneDateien);
    if (!BeschaedigteDateien.empty()) gastgeber_.MeldeBeschaedigt(BeschaedigteDateien);
    gastgeber_.ZeigeStopKnopf(false);
}

void Stapellauf::BrecheLaufAb() {
    gastgeber_.ZeigeStatus(texte::kAbbruch, Statusfarbe::Rot, true);
    gastgeber_.ZeigeStopKnopf(false);
    if (gastgeber_.Warnfrage(texte::LoeschFrage(Plan.ZielOrdner)) == Antwort::Ja) LoescheAusgaben(Plan, *ziel_);
    gastgeber_.ZeigeStatus(texte::kFertig, Statusfarbe::Knopfflaeche, true);
    gastgeber_.SetzeFortschritt(0);
}

void Stapellauf::Starte(const Vorgaben& lauf) {
    if (laeuft_) return;
    const Laufmarke marke(laeuft_, ziel_);
    if (!Beginne()) return;

    const int32_t N = gastgeber_.EntryCount();
    const std::vector<int> positionen = Fortschrittspositionen(N, static_cast<int32_t>(Plan.Anzahl()));
    for (std::size_t k = 0; k < Plan.Anzahl(); ++k) {
        gastgeber_.ZeigeStatus(texte::Arbeitet(static_cast<int64_t>(k) + 1, N), Statusfarbe::Rot, false);
        gastgeber_.VerarbeiteEreignisse();
        if (StopGedrueckt) {
            BrecheLaufAb();
            return;
        }
        gastgeber_.SetzeFortschritt(positionen[k]);
        gastgeber_.DateiBeginnt(k, Plan.Namensliste[k]);
        // The fields are read anew for every file: a change during a run
        // applies from the next file on.
        const Vorgaben vorgaben = gastgeber_.VorgabenFuerDatei(lauf);
        const Ergebnis e = VerarbeiteDatei(Plan.Quelle(k), *ziel_, Plan.Ausgabename(k), vorgaben);
        Notiere(k, e, vorgaben);
        gastgeber_.DateiFertig(k, e);
    }
    SchliesseAb();
}

std::optional<Ausgang> Stapellauf::StarteParallel(const Vorgaben& lauf, int threads, const std::atomic<bool>& stop,
                                                  bool weiterNachFehler) {
    if (laeuft_) return std::nullopt;
    const Laufmarke marke(laeuft_, ziel_);
    if (!Beginne()) return std::nullopt;

    const int32_t N = gastgeber_.EntryCount();
    const std::vector<int> positionen = Fortschrittspositionen(N, static_cast<int32_t>(Plan.Anzahl()));
    const Vorgaben vorgaben = gastgeber_.VorgabenFuerDatei(lauf);
    // A file's error when the run goes on after errors: each slot is written
    // by the thread treating its file, and read once that file's result is
    // given (under the driver's lock) or after the run.
    std::vector<std::exception_ptr> fehler(weiterNachFehler ? Plan.Anzahl() : 0);
    Rueckmeldung rueckmeldung;
    rueckmeldung.beginnt = [&](std::size_t k) {
        gastgeber_.ZeigeStatus(texte::Arbeitet(static_cast<int64_t>(k) + 1, N), Statusfarbe::Rot, false);
        gastgeber_.SetzeFortschritt(positionen[k]);
        gastgeber_.DateiBeginnt(k, Plan.Namensliste[k]);
    };
    rueckmeldung.fertig = [&](std::size_t k, const Ergebnis& e) {
        if (weiterNachFehler && fehler[k]) {
            Fehlschlag f{k, Plan.Namensliste[k], fehler[k]};
            gastgeber_.DateiFehlgeschlagen(f);
            InListenordnung(FehlgeschlageneDateien, std::move(f));
            return;
        }
        Notiere(k, e, vorgaben);
        gastgeber_.DateiFertig(k, e);
    };
    const std::vector<std::size_t> reihenfolge = Startreihenfolge(Plan, threads);
    const Ausgang ausgang = FuehreParallelAus(
        Plan.Anzahl(), threads, stop,
        [&](std::size_t k) {
            if (!weiterNachFehler) return VerarbeiteDatei(Plan.Quelle(k), *ziel_, Plan.Ausgabename(k), vorgaben);
            try {
                return VerarbeiteDatei(Plan.Quelle(k), *ziel_, Plan.Ausgabename(k), vorgaben);
            } catch (...) {
                fehler[k] = std::current_exception();
                return Ergebnis{};
            }
        },
        rueckmeldung, reihenfolge);

    if (ausgang.fehler) return ausgang;
    StopGedrueckt = ausgang.gestoppt;
    if (ausgang.gestoppt)
        BrecheLaufAb();
    else
        SchliesseAb();
    return ausgang;
}

}  // namespace quendrix
