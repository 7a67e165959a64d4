#include "engine/Parallel.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quendrix {

Ausgang FuehreParallelAus(std::size_t anzahl, int threads, const std::atomic<bool>& stop,
                          const std::function<Ergebnis(std::size_t)>& bearbeite, const Rueckmeldung& rueckmeldung) {
    std::atomic<std::size_t> naechster{0};
    std::atomic<bool> fehlgeschlagen{false};
    std::mutex sperre;  // guards ausgang and serialises the callbacks
    Ausgang ausgang;

    auto arbeite = [&] {
        for (;;) {
            if (stop.load() || fehlgeschlagen.load()) return;
            const std::size_t i = naechster.fetch_add(1);
            if (i >= anzahl) return;
            if (rueckmeldung.beginnt) {
                std::lock_guard<std::mutex> lock(sperre);
                rueckmeldung.beginnt(i);
            }
            try {
                const Ergebnis e = bearbeite(i);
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

    const std::size_t gewuenscht = std::min<std::size_t>(std::max(threads, 1), std::max<std::size_t>(anzahl, 1));
    {
        // The calling thread works too, so one thread fewer is started.
        std::vector<std::jthread> helfer;
        for (std::size_t t = 1; t < gewuenscht; ++t) {
            try {
                helfer.emplace_back(arbeite);
            } catch (const std::system_error&) {
                break;  // the system gives no more threads: go on with these
            }
        }
        arbeite();
    }
    ausgang.gestoppt = !ausgang.fehler && stop.load() && naechster.load() < anzahl;
    return ausgang;
}

}  // namespace quendrix
