// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen language and its catalogue: a gettext .mo file read whole once
// and looked up by the German text, with the catalogue's plural rule.
#include "platform/Sprache.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Rechner.h"

namespace quendrix::sprache {
namespace {

// ------------------------------------------------------------ plural rule
// The C expression of a catalogue's "Plural-Forms: nplurals=N; plural=...;"
// header, parsed once into a tree and evaluated for each n.
class Pluralregel {
public:
    // nullopt when the text is not an expression of the rule's grammar.
    static std::optional<Pluralregel> Lies(std::string_view text) {
        // Parsing "n != 1" stores 'n' at index 0, the number 1 at index 1 and '~' with a=0, b=1 at
        // index 2, the root. Form(1) then gives 0 and Form(5) gives 1.
        Pluralregel regel;
        Leser leser{text, 0, regel.knoten_};
        const int wurzel = leser.Bedingung();
        leser.Leerraum();
        // Text left over after a complete expression, as in "n 1", makes the whole rule invalid.
        if (wurzel < 0 || leser.stelle != text.size()) return std::nullopt;
        regel.wurzel_ = wurzel;
        return regel;
    }

    uint64_t Form(uint64_t n) const { return Werte(wurzel_, n); }

private:
    // Children are named by their index in knoten_, not by pointer, because the vector moves its
    // nodes as it grows. They are stored before their parent, so evaluation cannot run in a
    // circle.
    struct Knoten {
        char art;  // 'n', '#' (a number), '!', '?', or the operator's first character ('=' for ==, 'l' for <=, ...)
        uint64_t zahl = 0;
        int a = -1, b = -1, c = -1;
    };

    // Recursive descent over the text: each parsing method returns the index of the node it built,
    // or -1 on a syntax error, and the callers pass the -1 upwards.
    struct Leser {
        std::string_view text;
        size_t stelle;
        std::vector<Knoten>& knoten;

        void Leerraum() {
            while (stelle < text.size() && (text[stelle] == ' ' || text[stelle] == '\t' || text[stelle] == '\n')) ++stelle;
        }
        // Consumes the sign only on a match; otherwise just the blanks before it are skipped, so
        // the caller can try the next sign at the same place.
        bool Nimm(std::string_view zeichen) {
            Leerraum();
            if (text.substr(stelle, zeichen.size()) != zeichen) return false;
            stelle += zeichen.size();
            return true;
        }
        // The one place where failed operands are caught: a child of -1 that the operator needs
        // yields -1 and no node, so callers may pass results on unchecked.
        int Neu(char art, int a, int b = -1, int c = -1) {
            if (a < 0 || (art != '!' && b < 0) || (art == '?' && c < 0)) return -1;
            knoten.push_back({art, 0, a, b, c});
            return static_cast<int>(knoten.size()) - 1;
        }
        // The else branch is a whole condition again, so "a ? b : c ? d : e" groups as "a ? b : (c
        // ? d : e)".
        int Bedingung() {
            const int frage = Stufe(0);
            if (frage < 0 || !Nimm("?")) return frage;
            const int ja = Bedingung();
            if (!Nimm(":")) return -1;
            return Neu('?', frage, ja, Bedingung());
        }
        // The binary operators by how weakly they bind; the operands of each
        // level are expressions of the next. Longer signs before their prefixes.
        struct Operator {
            std::string_view zeichen;
            char art;
        };
        static constexpr size_t kStufen = 6;
        static constexpr std::array<std::array<Operator, 4>, kStufen> kOperatoren{{
            {{{"||", '|'}}},
            {{{"&&", '&'}}},
            {{{"==", '='}, {"!=", '~'}}},
            {{{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}}},
            {{{"+", '+'}, {"-", '-'}}},
            {{{"*", '*'}, {"/", '/'}, {"%", '%'}}},
        }};
        // Looping here instead of recursing on the left makes equal operators group from the left:
        // "9 - 3 - 2" becomes (9 - 3) - 2 = 4. A failed operand turns links into -1, which ends
        // the loop.
        int Stufe(size_t stufe) {
            if (stufe == kStufen) return Einstellig();
            int links = Stufe(stufe + 1);
            while (links >= 0) {
                const Operator* gefunden = nullptr;
                // Levels with fewer than four operators are padded with empty signs. Nimm would
                // match those anywhere without moving on, hence the check for empty.
                for (const Operator& o : kOperatoren[stufe])
                    if (!o.zeichen.empty() && Nimm(o.zeichen)) {
                        gefunden = &o;
                        break;
                    }
                if (!gefunden) break;
                links = Neu(gefunden->art, links, Stufe(stufe + 1));
            }
            return links;
        }
        int Einstellig() {
            // The operand is again a unary expression, so "!n == 0" reads as "(!n) == 0".
            if (Nimm("!")) return Neu('!', Einstellig());
            if (Nimm("(")) {
                const int innen = Bedingung();
                return Nimm(")") ? innen : -1;
            }
            Leerraum();
            if (stelle < text.size() && text[stelle] == 'n') {
                ++stelle;
                knoten.push_back({'n'});
                return static_cast<int>(knoten.size()) - 1;
            }
            if (stelle >= text.size() || text[stelle] < '0' || text[stelle] > '9') return -1;
            uint64_t zahl = 0;
            // The bound keeps the number far from overflow: at most ten significant digits are
            // taken. Further digits stay unread and make Lies reject the rule.
            while (stelle < text.size() && text[stelle] >= '0' && text[stelle] <= '9' && zahl < 1000000000)
                zahl = zahl * 10 + static_cast<uint64_t>(text[stelle++] - '0');
            knoten.push_back({'#', zahl});
            return static_cast<int>(knoten.size()) - 1;
        }
    };

    // Needs a valid index, which Lies ensures by rejecting a root below 0. Comparisons and logic
    // give 1 or 0 as in C, so a plain "n != 1" serves directly as a form number.
    uint64_t Werte(int i, uint64_t n) const {
        const Knoten& k = knoten_[static_cast<size_t>(i)];
        switch (k.art) {
        case 'n': return n;
        case '#': return k.zahl;
        case '!': return Werte(k.a, n) == 0;
        // The choice and the two logical operators are handled before both operands are computed
        // below, so only the branches that count are evaluated.
        case '?': return Werte(k.a, n) != 0 ? Werte(k.b, n) : Werte(k.c, n);
        case '|': return Werte(k.a, n) != 0 || Werte(k.b, n) != 0;
        case '&': return Werte(k.a, n) != 0 && Werte(k.b, n) != 0;
        default: break;
        }
        const uint64_t a = Werte(k.a, n), b = Werte(k.b, n);
        switch (k.art) {
        case '=': return a == b;
        case '~': return a != b;
        case '<': return a < b;
        case '>': return a > b;
        case 'l': return a <= b;
        case 'g': return a >= b;
        case '+': return a + b;
        // Unsigned arithmetic: 0 - 1 wraps to the largest value. Mehrzahl copes with such a form
        // number by falling back to the first form.
        case '-': return a - b;
        case '*': return a * b;
        // A zero divisor from the catalogue's rule gives 0 here and for '%', since dividing by it
        // would be undefined.
        case '/': return b == 0 ? 0 : a / b;
        case '%': return b == 0 ? 0 : a % b;
        default: return 0;
        }
    }

    std::vector<Knoten> knoten_;
    int wurzel_ = -1;
};

// ------------------------------------------------------------ catalogue
class Katalog {
public:
    // nullptr when the file is missing, too large or not a catalogue.
    static std::unique_ptr<Katalog> Lade(const std::string& pfad) {
        constexpr std::streamoff kHoechstens = 16 << 20;
        std::ifstream datei(pfad, std::ios::binary);
        if (!datei) return nullptr;
        datei.seekg(0, std::ios::end);
        const std::streamoff groesse = datei.tellg();
        // The header of a .mo file takes 28 bytes, so Ordne can read its fields without further
        // checks. A failed tellg gives -1 and is refused here too.
        if (groesse < 28 || groesse > kHoechstens) return nullptr;
        datei.seekg(0);
        auto katalog = std::unique_ptr<Katalog>(new Katalog);
        katalog->daten_.resize(static_cast<size_t>(groesse));
        if (!datei.read(katalog->daten_.data(), groesse)) return nullptr;
        if (!katalog->Ordne()) return nullptr;
        return katalog;
    }

    // The translation's forms joined by NUL, or nullptr.
    const std::string_view* Finde(std::string_view deutsch) const {
        const auto it = eintraege_.find(deutsch);
        return it == eintraege_.end() ? nullptr : &it->second;
    }
    uint64_t Form(uint64_t n) const { return regel_ ? regel_->Form(n) : (n == 1 ? 0 : 1); }

private:
    Katalog() = default;

    // memcpy because offsets in the file need not be aligned for a uint32_t. The caller has to
    // make sure that four bytes remain at stelle.
    uint32_t Wort(size_t stelle) const {
        uint32_t w;
        std::memcpy(&w, daten_.data() + stelle, 4);
        return vertauscht_ ? __builtin_bswap32(w) : w;
    }
    // The string of table entry i at tabelle, checked to lie in the file.
    std::optional<std::string_view> Zeichenkette(uint32_t tabelle, uint32_t i) const {
        // Each table entry is eight bytes, length then offset. The sums are made in 64 bits so
        // that large values from the file cannot wrap around and pass the check.
        const uint64_t eintrag = uint64_t{tabelle} + uint64_t{i} * 8;
        if (eintrag + 8 > daten_.size()) return std::nullopt;
        const uint32_t laenge = Wort(eintrag), stelle = Wort(eintrag + 4);
        // The extra byte is the closing NUL. Uebersetze and Mehrzahl hand out bare pointers into
        // daten_ and rely on it being there.
        if (uint64_t{stelle} + laenge + 1 > daten_.size() || daten_[stelle + laenge] != '\0') return std::nullopt;
        return std::string_view(daten_.data() + stelle, laenge);
    }

    // Fills eintraege_ with views into daten_, so daten_ must not be resized or changed
    // afterwards. One bad entry rejects the whole catalogue.
    bool Ordne() {
        uint32_t magie;
        std::memcpy(&magie, daten_.data(), 4);
        // The magic number read backwards means the file was written in the other byte order. This
        // must be settled before the first call of Wort.
        if (magie == 0xde120495u) vertauscht_ = true;
        else if (magie != 0x950412deu) return false;
        if ((Wort(4) >> 16) > 1) return false;
        const uint32_t anzahl = Wort(8), original = Wort(12), uebersetzt = Wort(16);
        // Every text needs eight bytes in each of the two tables, so a larger count cannot be
        // genuine.
        if (anzahl > daten_.size() / 16) return false;
        for (uint32_t i = 0; i < anzahl; ++i) {
            const auto schluessel = Zeichenkette(original, i);
            const auto text = Zeichenkette(uebersetzt, i);
            if (!schluessel || !text) return false;
            // A text with a plural is keyed by its singular (before the NUL).
            const std::string_view einzahl = schluessel->substr(0, schluessel->find('\0'));
            // The entry with the empty key is the catalogue's header. An empty translation is not
            // stored, so its lookup fails and the German text is shown; of duplicate keys the
            // first stays.
            if (einzahl.empty()) LiesKopf(*text);
            else if (!text->empty()) eintraege_.emplace(einzahl, *text);
        }
        return true;
    }

    void LiesKopf(std::string_view kopf) {
        constexpr std::string_view kFeld = "Plural-Forms:";
        const size_t feld = kopf.find(kFeld);
        if (feld == std::string_view::npos) return;
        std::string_view zeile = kopf.substr(feld + kFeld.size());
        zeile = zeile.substr(0, zeile.find('\n'));
        // "nplurals=2" does not match, as an "s" stands before its "=". From "nplurals=2; plural=n
        // != 1;" the expression "n != 1" remains.
        const size_t anfang = zeile.find("plural=");
        if (anfang == std::string_view::npos) return;
        std::string_view ausdruck = zeile.substr(anfang + 7);
        ausdruck = ausdruck.substr(0, ausdruck.find(';'));
        // If the rule cannot be parsed, regel_ stays empty and Form uses 0 for n == 1, else 1.
        regel_ = Pluralregel::Lies(ausdruck);
    }

    std::vector<char> daten_;
    bool vertauscht_ = false;
    std::unordered_map<std::string_view, std::string_view> eintraege_;
    std::optional<Pluralregel> regel_;
};

Sprache gewaehlt = Sprache::Deutsch;
// Owns the bytes behind the translated texts; null means that German texts are returned as they
// are. Neither variable is guarded by a lock, so the language must not be changed while another
// thread translates.
std::unique_ptr<Katalog> katalog;

const char* Kuerzel(Sprache sprache) { return sprache == Sprache::Englisch ? "en" : "de"; }

// The language of a locale name or LANGUAGE entry ("de_AT.UTF-8@euro" -> "de").
std::string_view Sprachteil(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

bool IstC(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

}  // namespace

// The first non-empty variable of LC_ALL, LC_MESSAGES and LANG decides. With LANG=fr_FR.UTF-8 and
// LANGUAGE=fr:en, "fr" is passed over and "en" gives English.
Sprache SpracheDerUmgebung(const char* (*lies)(const char*)) {
    const auto wert = [&](const char* name) -> std::string_view {
        const char* w = lies(name);
        return w ? std::string_view(w) : std::string_view();
    };
    std::string_view meldungen = wert("LC_ALL");
    if (meldungen.empty()) meldungen = wert("LC_MESSAGES");
    if (meldungen.empty()) meldungen = wert("LANG");
    // Checked before LANGUAGE, which therefore has no effect in the C locale or without any
    // locale.
    if (IstC(meldungen)) return Sprache::Deutsch;
    // LANGUAGE lists languages by preference; the first one spoken here wins.
    std::string_view liste = wert("LANGUAGE");
    while (!liste.empty()) {
        const std::string_view eintrag = liste.substr(0, liste.find(':'));
        // The extra 1 is the colon; the last entry has none, so the step is limited to what is
        // left.
        liste.remove_prefix(std::min(liste.size(), eintrag.size() + 1));
        const std::string_view teil = Sprachteil(eintrag);
        if (teil == "de") return Sprache::Deutsch;
        if (teil == "en") return Sprache::Englisch;
    }
    // A locale in any other language gets English.
    return Sprachteil(meldungen) == "de" ? Sprache::Deutsch : Sprache::Englisch;
}

void WaehleSprache(Sprache sprache, const std::string& katalogordner) {
    gewaehlt = sprache;
    // Pointers returned earlier by Uebersetze or Mehrzahl from the old catalogue end here; they
    // must not be kept across a change of language.
    katalog.reset();
    if (sprache == Sprache::Deutsch) return;
    katalog = Katalog::Lade(katalogordner + "/" + Kuerzel(sprache) + "/LC_MESSAGES/quendrix.mo");
}

void WaehleSpracheDerUmgebung() {
    const Sprache sprache = SpracheDerUmgebung([](const char* name) -> const char* { return std::getenv(name); });
    const std::string programm = Programmordner();
    // Tries the share folder beside the program's own folder first, then one inside it. German
    // needs no catalogue and is done after the first pass.
    for (const char* unterordner : {"/../share/locale", "/locale"}) {
        WaehleSprache(sprache, programm + unterordner);
        if (katalog || sprache == Sprache::Deutsch) return;
    }
}

Sprache GewaehlteSprache() { return gewaehlt; }

const char* Uebersetze(const char* deutsch) {
    if (!katalog) return deutsch;
    const std::string_view* text = katalog->Finde(deutsch);
    // The first form, up to its NUL.
    return text ? text->data() : deutsch;
}

// Only the singular is looked up, as Ordne keys the entries by it; mehrzahl serves just when there
// is no translation.
const char* Mehrzahl(const char* einzahl, const char* mehrzahl, uint64_t n) {
    const std::string_view* text = katalog ? katalog->Finde(einzahl) : nullptr;
    if (!text) return n == 1 ? einzahl : mehrzahl;
    // The forms follow each other, each ended by its NUL.
    uint64_t form = katalog->Form(n);
    size_t stelle = 0;
    // For "file", NUL, "files" and form 1, the NUL is found at 4 and the result starts at 5. Form
    // 2 finds no further NUL and gets the first form.
    while (form-- > 0) {
        const size_t ende = text->find('\0', stelle);
        if (ende == std::string_view::npos) return text->data();
        stelle = ende + 1;
    }
    return text->data() + stelle;
}

// Places count from 1, so a translation may reorder them: "{2} von {1}" with "9" and "3" gives "3
// von 9". Inserted parts are not searched for places again.
std::string Setze(std::string_view muster, std::initializer_list<std::string_view> teile) {
    std::string text;
    text.reserve(muster.size());
    for (size_t i = 0; i < muster.size(); ++i) {
        if (muster[i] == '{' && i + 1 < muster.size() && muster[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        const size_t ende = muster[i] == '{' ? muster.find('}', i) : std::string_view::npos;
        size_t nummer = 0;
        bool gueltig = ende != std::string_view::npos && ende > i + 1;
        for (size_t j = i + 1; gueltig && j < ende; ++j) {
            // The limit on nummer stops long runs of digits before they overflow. Anything but
            // digits makes the place invalid, and its brace is then copied as plain text.
            gueltig = muster[j] >= '0' && muster[j] <= '9' && nummer < 1000;
            nummer = nummer * 10 + static_cast<size_t>(muster[j] - '0');
        }
        if (gueltig && nummer >= 1 && nummer <= teile.size()) {
            text += *(teile.begin() + (nummer - 1));
            i = ende;
        } else {
            text += muster[i];
        }
    }
    return text;
}

std::string Zahl(int64_t wert) {
    const char trenner = gewaehlt == Sprache::Englisch ? ',' : '.';
    const std::string ziffern = std::to_string(wert);
    const size_t anfang = ziffern[0] == '-' ? 1 : 0;
    std::string text = ziffern.substr(0, anfang);
    for (size_t i = anfang; i < ziffern.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and the 5, "1.234.567". The first test keeps 123456 and -123 from starting with
        // one.
        if (i > anfang && (ziffern.size() - i) % 3 == 0) text += trenner;
        text += ziffern[i];
    }
    return text;
}

char Dezimalzeichen() { return gewaehlt == Sprache::Englisch ? '.' : ','; }

}  // namespace quendrix::sprache
