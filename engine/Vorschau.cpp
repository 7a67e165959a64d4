// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Vorschau.h"

#include <algorithm>
#include <future>
#include <limits>
#include <utility>

#include "image/Speicherbudget.h"
#include "platform/Fehler.h"

namespace quendrix {

Vorschau BerechneVorschau(const Quellordner& quellen, const std::string& quelle, const Vorgaben& vorgaben,
                          const Abbruch* abbruch) {
    PruefeVorgaben(vorgaben);
    if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
    const Quelldatei datei(quellen, quelle);
    Vorschau v;
    if (datei.Auslassen() != Auslassung::Keine) {
        v.ergebnis.uebersprungen = datei.Auslassen();
        return v;
    }
    v.originalBytes = datei.Groesse();
    // The source to look at: a shrunk output's longer side is the pixel
    // size, or the source's own when that is smaller, which it keeps whole
    // anyway. For a file above the target it is decoded beside the
    // treatment, on a thread of its own.
    const auto p = static_cast<int32_t>(
        std::min<int64_t>(int64_t{vorgaben.pixel} * kVorherFaktor, std::numeric_limits<int32_t>::max()));
    const auto zumAnsehen = [&datei, p, abbruch] { return DekodiereAufrecht(datei, p, abbruch); };
    std::future<Jpegbild> vorher;
    if (datei.BeginntWieJpeg() && datei.Groesse() > Zielbytes(vorgaben.kB))
        vorher = std::async(std::launch::async, zumAnsehen);
    // A copy is kept where the run writes it, within the budget like the
    // bytes of a picture to decode.
    std::vector<uint8_t> kopie;
    Speicherbudget::Reservierung fuerKopie;
    BerechneteAusgabe a = BerechneAusgabe(
        datei, vorgaben,
        [&](const std::function<void(const uint8_t*, std::size_t)>& sieh) {
            fuerKopie = Speicherbudget::Prozess().Reserviere(static_cast<uint64_t>(datei.Groesse()), abbruch);
            kopie = datei.LiesAlles(abbruch);
            sieh(kopie.data(), kopie.size());
        },
        abbruch);
    v.ergebnis = a.ergebnis;
    if (v.ergebnis.uebersprungen != Auslassung::Keine) return v;
    v.original = a.quellgroesse;
    v.bytes = a.bytes.empty() ? std::move(kopie) : std::move(a.bytes);
    a = {};  // the picture encoded lets its memory go
    fuerKopie = {};
    v.nachher = DekodiereAufrecht(v.bytes, std::numeric_limits<int32_t>::max(), abbruch);
    if (v.ergebnis.kopiert) {
        v.original = {Pixelbreite(v.nachher), Pixelhoehe(v.nachher)};
        return v;
    }
    v.vorher = vorher.valid() ? vorher.get() : zumAnsehen();
    return v;
}

}  // namespace quendrix
