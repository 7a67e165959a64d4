#include "engine/Parallel.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace quendrix {

Ausgang FuehreParallelAus(const std::vector<Auftrag>& auftraege, const Vorgaben& vorgaben, int threads,
                          const std::atomic<bool>& stop, const Rueckmeldung& rueckmeldung) {
    std::atomic<std::size_t> naechster{0};
    std::atomic<bool> fehlgeschlagen{false};
    std::mutex sperre;  // guards ausgang and serialises the callbacks
    Ausgang ausgang;

    auto arbeite = [&] {
        for (;;) {
            if (stop.load() || fehlgeschlagen.load()) return;
            const std::size_t i = naechster.fetch_add(1);
            if (i >= auftraege.size()) return;
            if (rueckmeldung.beginnt) {
                std::lock_guard<std::mutex> lock(sperre);
                rueckmeldung.beginnt(i);
            }
            try {
                Ergebnis e = VerarbeiteDatei(auftraege[i].quelle, auftraege[i].ziel, vorgaben);
                std::lock_guard<std::mutex> lock(sperre);
                ++ausgang.erledigt;
                if (rueckmeldung.fertig) rueckmeldung.fertig(i, e);
            } catch (...) {
                std::lock_guard<std::mutex> lock(sperre);
                if (!ausgang.fehler || i < ausgang.fehlerIndex) {
                    ausgang.fehler = std::current_exception();
                    ausgang.fehlerIndex = i;
                }
                fehlgeschlagen = true;
            }
        }
    };

    const std::size_t anzahl = std::min<std::size_t>(std::max(threads, 1), std::max<std::size_t>(auftraege.size(), 1));
    if (anzahl == 1) {
        arbeite();
    } else {
        std::vector<std::jthread> arbeiter;
        for (std::size_t t = 0; t < anzahl; ++t) arbeiter.emplace_back(arbeite);
    }
    ausgang.gestoppt = !ausgang.fehler && stop.load() && naechster.load() < auftraege.size();
    return ausgang;
}

}  // namespace quendrix
