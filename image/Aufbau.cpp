// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Aufbau.h"

#include <algorithm>
#include <cstring>

#include "image/Bibliothek.h"

namespace quendrix {

namespace {

constexpr uint8_t kScan = 0xDA, kBildende = 0xD9;

// The frame headers the decoder reads (not DHT, JPG and DAC, which share
// the range).
bool IstRahmenkopf(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }
bool IstProgressiv(uint8_t m) { return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE; }
// Markers without a length: TEM, restarts, a second start.
bool OhneLaenge(uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD8); }
// Inside the entropy-coded data FF is followed by 00 or a restart marker.
bool GehoertZumScan(uint8_t c) { return c == 0x00 || (c >= 0xD0 && c <= 0xD7); }

uint64_t AufgerundetGeteilt(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

}  // namespace

uint64_t Rahmen::BloeckeBreit(const Komponente& k) const {
    uint8_t hoechstes = 1;
    for (const Komponente& j : komponenten) hoechstes = std::max(hoechstes, j.h);
    return AufgerundetGeteilt(uint64_t{breite} * k.h, uint64_t{8} * hoechstes);
}

uint64_t Rahmen::BloeckeHoch(const Komponente& k) const {
    uint8_t hoechstes = 1;
    for (const Komponente& j : komponenten) hoechstes = std::max(hoechstes, j.v);
    return AufgerundetGeteilt(uint64_t{hoehe} * k.v, uint64_t{8} * hoechstes);
}

uint64_t Rahmen::Bloecke() const {
    uint64_t summe = 0;
    for (const Komponente& k : komponenten) summe += BloeckeBreit(k) * BloeckeHoch(k);
    return summe;
}

Markerleser::Markerleser(bool mitAbschnitten, bool nurKopf) : mitAbschnitten_(mitAbschnitten), nurKopf_(nurKopf) {}

bool Markerleser::Sieh(const uint8_t* daten, std::size_t anzahl) {
    std::size_t i = 0;
    while (i < anzahl && zustand_ != Zustand::Fertig) {
        const uint8_t b = daten[i];
        const std::size_t stelle = gesehen_ + i;
        switch (zustand_) {
        case Zustand::Anfang:
            if (b != (stelle == 0 ? 0xFF : 0xD8)) {
                zustand_ = Zustand::Fertig;
            } else if (stelle == 1) {
                jpeg_ = true;
                zustand_ = Zustand::Zwischen;
            }
            ++i;
            break;
        case Zustand::Zwischen:
        case Zustand::Scan: {
            const void* ff = std::memchr(daten + i, 0xFF, anzahl - i);
            if (!ff) {
                i = anzahl;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const uint8_t*>(ff) - daten);
            ffStelle_ = gesehen_ + i;
            zustand_ = zustand_ == Zustand::Scan ? Zustand::ScanFF : Zustand::NachFF;
            ++i;
            break;
        }
        case Zustand::NachFF:
            ++i;
            if (b == 0xFF) ffStelle_ = stelle;  // a fill byte
            else if (b == 0x00) zustand_ = Zustand::Zwischen;  // not a marker
            else Marker(b, stelle);
            break;
        case Zustand::ScanFF:
            ++i;
            if (GehoertZumScan(b)) {
                zustand_ = Zustand::Scan;
            } else if (b == 0xFF) {
                ffStelle_ = stelle;
            } else {
                // Any other marker ends the scan.
                if (mitAbschnitten_) z_.abschnitte.push_back({kScan, segmentAnfang_, ffStelle_});
                Marker(b, stelle);
            }
            break;
        case Zustand::Laenge:
            ++i;
            laenge_ = laenge_ << 8 | b;
            if (++laengeBytes_ < 2) break;
            if (laenge_ < 2) {  // no segment is shorter than its length field
                zustand_ = Zustand::Fertig;
                break;
            }
            rest_ = laenge_ - 2;
            nutzdaten_.clear();
            if (rest_ == 0) SegmentGanz(stelle + 1);
            else zustand_ = Zustand::Nutzdaten;
            break;
        case Zustand::Nutzdaten: {
            const std::size_t k = std::min(rest_, anzahl - i);
            if (marker_ == kScan || (IstRahmenkopf(marker_) && !z_.rahmen.gefunden))
                nutzdaten_.insert(nutzdaten_.end(), daten + i, daten + i + k);
            i += k;
            rest_ -= k;
            if (rest_ == 0) SegmentGanz(gesehen_ + i);
            break;
        }
        case Zustand::Fertig: break;
        }
    }
    gesehen_ += zustand_ == Zustand::Fertig ? i : anzahl;
    return zustand_ != Zustand::Fertig;
}

void Markerleser::Marker(uint8_t m, std::size_t stelle) {
    if (m == kBildende) {
        if (mitAbschnitten_) z_.abschnitte.push_back({m, ffStelle_, stelle + 1});
        z_.endeGefunden = z_.scans > 0;
        z_.ende = stelle + 1;
        zustand_ = Zustand::Fertig;
        return;
    }
    if (OhneLaenge(m)) {
        if (mitAbschnitten_) z_.abschnitte.push_back({m, ffStelle_, stelle + 1});
        zustand_ = Zustand::Zwischen;
        return;
    }
    marker_ = m;
    segmentAnfang_ = ffStelle_;
    laenge_ = 0;
    laengeBytes_ = 0;
    zustand_ = Zustand::Laenge;
}

void Markerleser::SegmentGanz(std::size_t ende) {
    if (marker_ == kScan) {
        z_.kopfGanz = true;
        Scankopf();
        if (z_.scans == 1) z_.datenAb = ende;
        // The scan's data follow; it is listed once they end.
        zustand_ = nurKopf_ ? Zustand::Fertig : Zustand::Scan;
        return;
    }
    if (mitAbschnitten_) z_.abschnitte.push_back({marker_, segmentAnfang_, ende});
    if (IstRahmenkopf(marker_) && !z_.rahmen.gefunden) Rahmenkopf();
    zustand_ = Zustand::Zwischen;
}

// Precision, height, width, the number of components, then id, sampling
// factors and table of each.
void Markerleser::Rahmenkopf() {
    const std::vector<uint8_t>& p = nutzdaten_;
    if (p.size() < 6 || p.size() < 6 + std::size_t{3} * p[5]) return;
    Rahmen& r = z_.rahmen;
    r.gefunden = true;
    r.progressiv = IstProgressiv(marker_);
    r.hoehe = uint32_t{p[1]} << 8 | p[2];
    r.breite = uint32_t{p[3]} << 8 | p[4];
    for (std::size_t k = 0; k < p[5]; ++k) {
        const uint8_t faktoren = p[6 + 3 * k + 1];
        r.komponenten.push_back({p[6 + 3 * k], static_cast<uint8_t>(std::max(faktoren >> 4, 1)),
                                 static_cast<uint8_t>(std::max(faktoren & 0x0F, 1))});
    }
}

// The number of components, then the id and tables of each.
void Markerleser::Scankopf() {
    ++z_.scans;
    const std::vector<uint8_t>& p = nutzdaten_;
    if (p.empty()) return;
    for (std::size_t k = 0; k < p[0] && 1 + 2 * k < p.size(); ++k)
        for (const Rahmen::Komponente& komponente : z_.rahmen.komponenten)
            if (komponente.kennung == p[1 + 2 * k]) {
                z_.besuche += z_.rahmen.BloeckeBreit(komponente) * z_.rahmen.BloeckeHoch(komponente);
                break;
            }
}

Zerlegung Markerleser::Ergebnis() const {
    Zerlegung z = z_;
    if (mitAbschnitten_ && (zustand_ == Zustand::Scan || zustand_ == Zustand::ScanFF))
        z.abschnitte.push_back({kScan, segmentAnfang_, gesehen_});
    if (!z.endeGefunden) z.ende = gesehen_;
    return z;
}

std::optional<Zerlegung> ZerlegeJpeg(const uint8_t* bytes, std::size_t anzahl, bool nurKopf) {
    Markerleser leser(true, nurKopf);
    leser.Sieh(bytes, anzahl);
    if (!leser.IstJpeg()) return std::nullopt;
    return leser.Ergebnis();
}

std::optional<Zerlegung> ZerlegeJpeg(const std::vector<uint8_t>& bytes, bool nurKopf) {
    return ZerlegeJpeg(bytes.data(), bytes.size(), nurKopf);
}

Auslassung PruefeVorDemDekodieren(const Zerlegung& z, uint64_t groesse) {
    using namespace bibliothek;
    if (!z.kopfGanz) return Auslassung::Keine;
    const Rahmen& r = z.rahmen;
    const uint64_t bloecke = r.Bloecke();
    // Every block carries a DC coefficient of at least one bit; a
    // sequential file codes its end of block with one more. Only frames
    // above the largest real photos are held to that: a photo cut off in
    // a copy spends far more on the blocks it has, and is decoded with
    // grey where its data end.
    const uint64_t daten = groesse > z.datenAb ? groesse - z.datenAb : 0;
    if (uint64_t{r.breite} * r.hoehe > kHoechstensPixelOhneDatenpruefung &&
        bloecke * (r.progressiv ? 1 : 2) > daten * 8)
        return Auslassung::ZuWenigDaten;
    if (z.scans > kHoechstensScans) return Auslassung::ZuVieleScans;
    if (z.besuche > ErlaubteBesuche(bloecke, groesse)) return Auslassung::ZuVielArbeit;
    return Auslassung::Keine;
}

}  // namespace quendrix
