// SPDX-License-Identifier: GPL-3.0-or-later
// The decode's memory budget: a small file whose header claims a huge frame
// fails with the out-of-memory error before the claimed size is allocated,
// while large real photos still decode.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "Hilfen.h"
#include "image/VerkleinerndeDekodierung.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENDRIX_SANITIZER_AKTIV 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUENDRIX_SANITIZER_AKTIV 1
#endif
#endif

namespace quendrix::test {
namespace {

// A generated file whose frame header claims breite x hoehe; the scan data
// is the small picture's, so everything past it decodes as grey. Filled up
// (aufgefuellt) with zero bytes before its end to two bits for each block the
// frame claims, as many as a complete file of that size has at least, so
// that only the memory budget can refuse it.
std::vector<uint8_t> MitKopfgroesse(JpegOptionen o, int breite, int hoehe, bool aufgefuellt = true) {
    auto b = ErzeugeJpeg(o);
    const std::size_t p = MarkerStelle(b, o.progressiv ? 0xC2 : 0xC0);
    // Length (2 bytes) and precision (1) come before height and width.
    b[p + 3] = uint8_t(hoehe >> 8);
    b[p + 4] = uint8_t(hoehe);
    b[p + 5] = uint8_t(breite >> 8);
    b[p + 6] = uint8_t(breite);
    if (aufgefuellt) {
        const uint64_t bloecke = (uint64_t(breite) + 7) / 8 * ((uint64_t(hoehe) + 7) / 8) * o.komponenten;
        b.insert(b.end() - 2, bloecke * 2 / 8 + 1, uint8_t{0});
    }
    return b;
}

enum Ausgang { kSpeichermangel, kAndererFehler, kBadAlloc, kKeinFehler };

// Decodes in a child process: with its address space capped at 3 GiB, a
// decode that allocates what the header claims ends in std::bad_alloc
// there instead of taking the machine's memory. Under a sanitizer, which
// reserves far more address space up front, the cap is left out.
// gestroemt: the streamed decode with its reduction instead of DekodierePixel.
[[noreturn]] void DekodiereImKindprozess(const std::vector<uint8_t>& bytes, bool achtBit, bool gestroemt = false) {
#ifndef QUENDRIX_SANITIZER_AKTIV
    const rlimit grenze{rlim_t{3} << 30, rlim_t{3} << 30};
    if (setrlimit(RLIMIT_AS, &grenze) != 0) std::_Exit(kAndererFehler);
#endif
    try {
        if (gestroemt) {
            Dekodierspeicher speicher;
            VerkleinerndeDekodierung dekodierung(bytes, speicher, achtBit);
            Zeitanteile zeiten;
            dekodierung.Verkleinere(600, 600, zeiten);
        } else {
            Jpegbild bild = LadeJpegAusSpeicher(bytes);
            DekodierePixel(bild, achtBit);
        }
    } catch (const Speichermangel& e) {
        if (std::string(e.what()) == texte::kSpeichermangel) std::_Exit(kSpeichermangel);
        std::fprintf(stderr, "Speichermangel mit \"%s\"\n", e.what());
        std::_Exit(kAndererFehler);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "std::bad_alloc: ohne Budget angelegt\n");
        std::_Exit(kBadAlloc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::_Exit(kAndererFehler);
    }
    std::fprintf(stderr, "dekodiert ohne Fehler\n");
    std::_Exit(kKeinFehler);
}

struct Bombe {
    std::string name;
    JpegOptionen optionen;
    int breite, hoehe;
    bool achtBit;
};

void PrintTo(const Bombe& b, std::ostream* os) { *os << b.name; }

class Speicherbudget : public ::testing::TestWithParam<Bombe> {};

TEST_P(Speicherbudget, GrosserKopfGibtSpeichermangel) {
    const Bombe& b = GetParam();
    const auto bytes = MitKopfgroesse(b.optionen, b.breite, b.hoehe);
    // The header alone loads: only the decode needs the memory.
    const Jpegbild geladen = LadeJpegAusSpeicher(bytes);
    EXPECT_EQ(Pixelbreite(geladen), b.breite);
    EXPECT_EQ(Pixelhoehe(geladen), b.hoehe);

    EXPECT_EXIT(DekodiereImKindprozess(bytes, b.achtBit), ::testing::ExitedWithCode(kSpeichermangel), "");
}

INSTANTIATE_TEST_SUITE_P(
    Koepfe, Speicherbudget,
    ::testing::Values(
        Bombe{"Progressiv30000", {.progressiv = true}, 30000, 30000, false},
        Bombe{"Baseline40000", {}, 40000, 40000, false},
        Bombe{"Baseline65500", {}, 65500, 65500, false},
        Bombe{"Grau65500", {.komponenten = 1}, 65500, 65500, false},
        Bombe{"Cmyk30000", {.komponenten = 4}, 30000, 30000, false},
        // Our 1.2 GB pixel image would fit alone; with the library's 1.2 GB
        // of coefficients it does not.
        Bombe{"ProgressivMitKoeffizienten20000", {.progressiv = true}, 20000, 20000, false},
        // 8-bit output is 1 byte a pixel, but the library's two-pass
        // quantiser keeps the full colour image: 4 bytes a pixel together.
        Bombe{"AchtBitMitQuantisierer24000", {}, 24000, 24000, true}),
    [](const auto& info) { return info.param.name; });

// The same headers on the small files themselves: their data cannot code
// a thousandth of the blocks they claim, so both decodes refuse them by
// their reason before anything of the frame's size exists.
TEST_P(Speicherbudget, KleineDateiMitGrossemKopfWirdAbgewiesen) {
    const Bombe& b = GetParam();
    const auto bytes = MitKopfgroesse(b.optionen, b.breite, b.hoehe, false);
    ASSERT_LT(bytes.size(), 5000u);
    for (const bool gestroemt : {false, true}) {
        SCOPED_TRACE(gestroemt ? "gestroemt" : "ganz");
        try {
            if (gestroemt) {
                Dekodierspeicher speicher;
                VerkleinerndeDekodierung dekodierung(bytes, speicher, b.achtBit);
                Zeitanteile zeiten;
                dekodierung.Verkleinere(600, 600, zeiten);
            } else {
                Jpegbild bild = LadeJpegAusSpeicher(bytes);
                DekodierePixel(bild, b.achtBit);
            }
            ADD_FAILURE() << "dekodiert";
        } catch (const Codecfehler& e) {
            // The data are what follows the first scan's header.
            const std::size_t sos = MarkerStelle(bytes, 0xDA);
            const std::size_t daten = bytes.size() - sos - ((std::size_t(bytes[sos]) << 8) | bytes[sos + 1]);
            EXPECT_EQ(e.what(), texte::ZuWenigDaten(b.breite, b.hoehe, static_cast<int64_t>(daten)));
        }
        EXPECT_EQ(quendrix::Speicherbudget::Prozess().Belegt(), 0u);
    }
}

// The streamed decode holds no picture of its own, but the library's
// whole-image buffers cannot stream: a progressive file's coefficients and
// the 8-bit decode's colour quantiser stay within the same budget.
TEST(Speicherbudget, GestroemtNurWasNichtStroemenKann) {
    struct Fall {
        const char* name;
        JpegOptionen optionen;
        bool achtBit;
    };
    for (const Fall& f : {Fall{"Progressiv", {.progressiv = true}, false}, Fall{"AchtBit", {}, true}}) {
        SCOPED_TRACE(f.name);
        const auto bytes = MitKopfgroesse(f.optionen, 30000, 30000);
        EXPECT_EXIT(DekodiereImKindprozess(bytes, f.achtBit, true), ::testing::ExitedWithCode(kSpeichermangel), "");
    }
}

// Large real photos stay well inside the budget.
TEST(Speicherbudget, ZwoelfMegapixelDekodieren) {
    for (const bool progressiv : {false, true}) {
        SCOPED_TRACE(progressiv ? "progressiv" : "baseline");
        const auto bytes = ErzeugeJpeg({.breite = 4000, .hoehe = 3000, .progressiv = progressiv});
        const Jpegbild bild = Dekodiert(bytes);
        const Pixeldaten& p = bild.Pixel()->Daten();
        ASSERT_EQ(p.breite, 4000);
        ASSERT_EQ(p.hoehe, 3000);
        EXPECT_LT(MittlererFehler(p, Muster::Verlauf), 2.0);
    }
}

}  // namespace
}  // namespace quendrix::test
