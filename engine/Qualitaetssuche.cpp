// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Qualitaetssuche.h"

#include <algorithm>

#include "platform/Fehler.h"

namespace quendrix {

namespace {

// The size at quality q, unless the work is to end.
int64_t GroesseOhneAbbruch(const GroesseBeiQualitaet& groesse, int q, const Abbruch* abbruch) {
    if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
    return groesse(q);
}

}  // namespace

int Qualitaetsschritt(int64_t s, int64_t t) {
    if (s > 2 * t) return 10;
    if (10 * s > 17 * t) return 8;
    if (20 * s > 27 * t) return 6;
    if (5 * s > 6 * t) return 4;
    if (10 * s > 11 * t) return 2;
    return 1;
}

Suchergebnis SucheMitStufen(const GroesseBeiQualitaet& groesse, int64_t zielBytes, const Abbruch* abbruch) {
    Suchergebnis e;
    int q = 100;
    for (;;) {
        const int64_t s = GroesseOhneAbbruch(groesse, q, abbruch);
        ++e.versuche;
        e.qualitaet = q;
        if (s < zielBytes) return e;
        // Quality 1 is the smallest there is: take it rather than search
        // for ever, and say so.
        if (q <= 1) {
            e.ueberZiel = true;
            return e;
        }
        q = std::max(1, q - Qualitaetsschritt(s, zielBytes));
    }
}

Suchergebnis SucheBesteQualitaet(const GroesseBeiQualitaet& groesse, int64_t zielBytes, const Abbruch* abbruch) {
    Suchergebnis e;
    auto unterZiel = [&](int q) {
        const bool unter = GroesseOhneAbbruch(groesse, q, abbruch) < zielBytes;
        ++e.versuche;
        return unter;
    };
    if (unterZiel(100)) {
        e.qualitaet = 100;
        return e;
    }
    // Invariant: `oben` is not below the target; `unten` is, or is 0, which
    // stands for "no quality below the target found yet".
    int unten = 0, oben = 100;
    while (oben - unten > 1) {
        const int mitte = unten + (oben - unten) / 2;
        if (unterZiel(mitte))
            unten = mitte;
        else
            oben = mitte;
    }
    if (unten == 0) {
        // Quality 1 was tried last and is not below the target either.
        e.qualitaet = 1;
        e.ueberZiel = true;
    } else {
        e.qualitaet = unten;
    }
    return e;
}

Suchergebnis Suche(Suchweise weise, const GroesseBeiQualitaet& groesse, int64_t zielBytes,
                   const Abbruch* abbruch) {
    return weise == Suchweise::BesteQualitaet ? SucheBesteQualitaet(groesse, zielBytes, abbruch)
                                              : SucheMitStufen(groesse, zielBytes, abbruch);
}

}  // namespace quendrix
