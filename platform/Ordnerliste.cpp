// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ordnerliste.h"

#include <algorithm>
#include <optional>

#include "platform/Dateisystem.h"

namespace quendrix {

namespace {

// Letters of Latin-1 (U+00C0 to U+00FF) as a German reader files them:
// umlauts with their base letter, "ß" as "ss", accents dropped, upper case
// as lower. Entries of two letters stand for ligatures. The two signs in
// the block (U+00D7, U+00F7) keep their own place (empty entry).
const char* const kLatein1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The code points of a UTF-8 name, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> Zeichen(const std::string& name) {
    std::vector<char32_t> z;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        int folge;
        char32_t c;
        if (b < 0x80) { folge = 0; c = b; }
        else if ((b & 0xE0) == 0xC0) { folge = 1; c = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { folge = 2; c = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { folge = 3; c = b & 0x07; }
        else return std::nullopt;
        if (i + static_cast<std::size_t>(folge) >= name.size() && folge > 0) return std::nullopt;
        for (int k = 1; k <= folge; ++k) {
            const auto f = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
            if ((f & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are invalid.
        static const char32_t kMindestens[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kMindestens[folge] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
        z.push_back(c);
        i += static_cast<std::size_t>(folge) + 1;
    }
    return z;
}

// The name as it is compared first: letters folded as above.
std::vector<char32_t> Sortierschluessel(const std::vector<char32_t>& zeichen) {
    std::vector<char32_t> schluessel;
    schluessel.reserve(zeichen.size());
    for (char32_t c : zeichen) {
        if (c >= 'A' && c <= 'Z') {
            schluessel.push_back(c - 'A' + 'a');
        } else if (c >= 0xC0 && c <= 0xFF && kLatein1[c - 0xC0][0] != '\0') {
            for (const char* p = kLatein1[c - 0xC0]; *p; ++p) schluessel.push_back(static_cast<char32_t>(*p));
        } else {
            schluessel.push_back(c);
        }
    }
    return schluessel;
}

bool IstZiffer(char32_t c) { return c >= '0' && c <= '9'; }

// <0, 0, >0 like strcmp, runs of digits by their value ("2" before "10").
template <class Folge>
int VergleicheNatuerlich(const Folge& a, const Folge& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IstZiffer(a[i]) && IstZiffer(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] == '0') ++ei;
            while (ej < b.size() && b[ej] == '0') ++ej;
            std::size_t zi = ei, zj = ej;
            while (zi < a.size() && IstZiffer(a[zi])) ++zi;
            while (zj < b.size() && IstZiffer(b[zj])) ++zj;
            // More significant digits mean a larger number.
            if (zi - ei != zj - ej) return (zi - ei) < (zj - ej) ? -1 : 1;
            for (std::size_t k = 0; k < zi - ei; ++k)
                if (a[ei + k] != b[ej + k]) return a[ei + k] < b[ej + k] ? -1 : 1;
            i = zi;
            j = zj;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// A name prepared once for sorting: its folded letters, or nothing when it
// is no valid UTF-8. Sorting a big folder compares each name many times.
struct Sortiername {
    explicit Sortiername(const std::string& n) : name(&n) {
        if (auto z = Zeichen(n)) schluessel = Sortierschluessel(*z);
    }
    const std::string* name;
    std::optional<std::vector<char32_t>> schluessel;
};

bool Vor(const Sortiername& a, const Sortiername& b) {
    // Names that are no valid UTF-8 come after the rest, by their bytes.
    if (a.schluessel.has_value() != b.schluessel.has_value()) return a.schluessel.has_value();
    if (a.schluessel) {
        const int v = VergleicheNatuerlich(*a.schluessel, *b.schluessel);
        if (v != 0) return v < 0;
    }
    // Equal when folded ("Ä" and "a", "x01" and "x1"): the plain bytes
    // decide, so the order is total.
    return *a.name < *b.name;
}

// The entries in list order: folders first, then names in natural order.
std::vector<Ordnereintrag> InListenordnung(std::vector<Ordnereintrag> eintraege) {
    std::vector<std::pair<Sortiername, std::size_t>> folge;
    folge.reserve(eintraege.size());
    for (std::size_t i = 0; i < eintraege.size(); ++i) folge.emplace_back(Sortiername(eintraege[i].name), i);
    std::sort(folge.begin(), folge.end(), [&](const auto& a, const auto& b) {
        const bool ordnerA = eintraege[a.second].istOrdner, ordnerB = eintraege[b.second].istOrdner;
        if (ordnerA != ordnerB) return ordnerA;
        return Vor(a.first, b.first);
    });
    std::vector<Ordnereintrag> sortiert;
    sortiert.reserve(eintraege.size());
    for (const auto& f : folge) sortiert.push_back(std::move(eintraege[f.second]));
    return sortiert;
}

}  // namespace

bool NatuerlichVor(const std::string& a, const std::string& b) { return Vor(Sortiername(a), Sortiername(b)); }

namespace {

// The entries but hidden ones, in list order.
std::vector<Ordnereintrag> Ordnereintraege(std::vector<Ordnerfund> funde, const std::string& ordner) {
    std::vector<Ordnereintrag> eintraege;
    for (Ordnerfund& f : funde) {
        if (f.name.empty() || f.name[0] == '.') continue;
        Ordnereintrag e;
        e.name = std::move(f.name);
        e.pfad = Verbinde(ordner, e.name);
        e.istVerweis = f.verweis;
        if (f.bekannt) {
            e.istOrdner = f.angaben.istOrdner;
            e.groesse = f.angaben.groesse;
            e.geaendert = static_cast<std::time_t>(f.angaben.geaendert);
        }
        eintraege.push_back(std::move(e));
    }
    return InListenordnung(std::move(eintraege));
}

}  // namespace

std::vector<Ordnereintrag> LiesOrdner(const std::string& ordner) {
    return Ordnereintraege(LiesEintraege(ordner), ordner);
}

std::vector<Ordnereintrag> LiesOrdner(const Quellordner& ordner) {
    return Ordnereintraege(LiesEintraege(ordner), ordner.Pfad());
}

}  // namespace quendrix
