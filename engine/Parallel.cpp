// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Parallel.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>

namespace quendrix {

// Spreads the calls of bearbeite over worker threads while reporting starts and results in index
// order. Each worker takes its next index under the lock, marks it as begun, runs bearbeite
// unlocked, then locks again to record the result or the error. Results that finish before their
// announcement wait in wartend. Once the helpers have joined, the calling thread announces what
// began beyond a gap.
Ausgang FuehreParallelAus(std::size_t anzahl, int threads, const std::atomic<bool>& stop,
                          const std::function<Ergebnis(std::size_t)>& bearbeite, const Rueckmeldung& rueckmeldung,
                          const std::vector<std::size_t>& reihenfolge) {
    std::vector<std::size_t> folge = reihenfolge;
    if (folge.size() != anzahl) {
        folge.resize(anzahl);
        std::iota(folge.begin(), folge.end(), std::size_t{0});
    }

    // Everything below is guarded by sperre, which also serialises the
    // callbacks; only bearbeite runs outside it.
    std::mutex sperre;
    Ausgang ausgang;
    std::size_t position = 0;                  // next place in folge
    std::size_t angekuendigt = 0;              // files 0 .. angekuendigt-1 are announced
    std::vector<char> begonnen(anzahl, 0);
    std::vector<std::optional<Ergebnis>> wartend(anzahl);  // finished, not yet announced

    auto kuendige = [&](std::size_t i) {
        if (rueckmeldung.beginnt) rueckmeldung.beginnt(i);
        // No result here means the file is still running or its bearbeite failed; a failed one
        // gets no fertig.
        if (wartend[i]) {
            if (rueckmeldung.fertig) rueckmeldung.fertig(i, *wartend[i]);
            wartend[i].reset();
        }
    };
    // Started in the order 2, 0, 1: 2 announces nothing, 0 announces itself, 1 announces 1 and
    // then 2.
    auto kuendigeAn = [&] {
        while (angekuendigt < anzahl && begonnen[angekuendigt]) kuendige(angekuendigt++);
    };

    auto arbeite = [&] {
        for (;;) {
            std::size_t i;
            {
                std::lock_guard<std::mutex> lock(sperre);
                for (;;) {
                    if (stop.load() || position >= anzahl) return;
                    i = folge[position++];
                    // With an error at index 3, index 5 is dropped for good while 1 still runs.
                    if (!ausgang.fehler || i < ausgang.fehlerIndex) break;
                }
                begonnen[i] = 1;
                kuendigeAn();
            }
            try {
                Ergebnis e = bearbeite(i);
                std::lock_guard<std::mutex> lock(sperre);
                ++ausgang.erledigt;
                if (i < angekuendigt) {
                    if (rueckmeldung.fertig) rueckmeldung.fertig(i, e);
                } else {
                    wartend[i] = std::move(e);
                }
            } catch (...) {
                // The guard taken inside the try is released by unwinding, so a throwing fertig
                // cannot deadlock here.
                std::lock_guard<std::mutex> lock(sperre);
                if (!ausgang.fehler || i < ausgang.fehlerIndex) {
                    ausgang.fehler = std::current_exception();
                    ausgang.fehlerIndex = i;
                }
            }
        }
    };

    // 8 threads for 3 files give 3; no files still give 1.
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
        // Leaving the block after this call joins the helpers, so the code below reads the shared
        // state without the lock.
        arbeite();
    }
    for (std::size_t i = angekuendigt; i < anzahl; ++i)
        if (begonnen[i]) kuendige(i);
    const bool alleBegonnen = std::all_of(begonnen.begin(), begonnen.end(), [](char b) { return b != 0; });
    // A stop that comes after the last file has begun left nothing untreated and is not reported.
    ausgang.gestoppt = !ausgang.fehler && stop.load() && !alleBegonnen;
    return ausgang;
}

std::vector<std::size_t> GroessteZuerst(const std::vector<int64_t>& groessen) {
    std::vector<std::size_t> folge(groessen.size());
    std::iota(folge.begin(), folge.end(), std::size_t{0});
    // Sizes 5, 9, 9 give the order 1, 2, 0.
    std::stable_sort(folge.begin(), folge.end(),
                     [&](std::size_t a, std::size_t b) { return groessen[a] > groessen[b]; });
    return folge;
}

}  // namespace quendrix
