#include "engine/Lauf.h"

#include "engine/JpgName.h"
#include "platform/Texte.h"
#include "engine/Verkleinern.h"
#include "platform/Dateisystem.h"

namespace quendrix {

std::string ZielOrdnerFuer(const std::string& quellOrdner) {
    return Verbinde(quellOrdner, texte::kZielUnterordner);
}

std::string Ausgabepfad(const std::string& zielOrdner, const std::string& name) {
    return Verbinde(zielOrdner, texte::kAusgabePraefix + name);
}

bool ErstelleZielOrdner(const std::string& quellOrdner, const std::string& zielOrdner) {
    // A virtual folder's plain name (or no folder at all) would otherwise be
    // taken relative to the working folder.
    if (!IstAbsolut(quellOrdner)) return false;
    return ErstelleOrdnerMitEltern(zielOrdner);
}

void LoescheAusgaben(const std::string& zielOrdner, const std::vector<std::string>& namen) {
    for (const std::string& name : namen) {
        const std::string pfad = Ausgabepfad(zielOrdner, name);
        if (DateiExistiert(pfad)) LoescheDatei(pfad);
    }
    // Stays when anything else is left in it.
    EntferneOrdner(zielOrdner);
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

void TLauf::Starte() {
    if (laeuft_) return;
    laeuft_ = true;
    // Cleared on every way out, an error included.
    struct Ende {
        bool& laeuft;
        ~Ende() { laeuft = false; }
    } ende{laeuft_};

    g_.ZeigeStopKnopf(true);
    StopGedrueckt = false;
    const int32_t N = g_.EntryCount();
    g_.ZeigeStatus(texte::Arbeitet(0, N), Statusfarbe::Rot, true);
    QuellOrdner = g_.SelectedFolderPath();
    ZielOrdner = ZielOrdnerFuer(QuellOrdner);

    if (!ErstelleZielOrdner(QuellOrdner, ZielOrdner)) {
        g_.Information(texte::kOrdnerProblem);
        return;
    }

    Namensliste.clear();
    for (int32_t i = 0; i < N; ++i) {
        const std::string pfad = g_.EntryPath(i);
        if (IstJPGName(pfad)) Namensliste.push_back(Dateiname(pfad));
    }
    g_.NamenslisteGeaendert(Namensliste);

    const std::vector<int> positionen = Fortschrittspositionen(N, static_cast<int32_t>(Namensliste.size()));
    for (std::size_t k = 0; k < Namensliste.size(); ++k) {
        g_.ZeigeStatus(texte::Arbeitet(static_cast<int64_t>(k) + 1, N), Statusfarbe::Rot, false);
        g_.VerarbeiteEreignisse();
        if (StopGedrueckt) {
            BrecheLaufAb();
            return;
        }
        g_.SetzeFortschritt(positionen[k]);

        const std::string& name = Namensliste[k];
        // The fields are read anew for every file: a change during a run
        // applies from the next file on.
        const Vorgaben vorgaben{g_.Pixelgroesse(), g_.ZielgroesseKB()};
        VerarbeiteDatei(Verbinde(QuellOrdner, name), Ausgabepfad(ZielOrdner, name), vorgaben);
    }

    g_.ZeigeStatus(texte::kFertig, Statusfarbe::Knopfflaeche, true);
    g_.SetzeFortschritt(0);
    g_.Information(texte::kKomprimiert);
    g_.ZeigeStopKnopf(false);
}

void TLauf::BrecheLaufAb() {
    g_.ZeigeStatus(texte::kAbbruch, Statusfarbe::Rot, true);
    g_.ZeigeStopKnopf(false);
    if (g_.Warnfrage(texte::LoeschFrage(ZielOrdner)) == Antwort::Ja) LoescheAusgaben(ZielOrdner, Namensliste);
    g_.ZeigeStatus(texte::kFertig, Statusfarbe::Knopfflaeche, true);
    g_.SetzeFortschritt(0);
}

}  // namespace quendrix
