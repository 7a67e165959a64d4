// SPDX-License-Identifier: GPL-3.0-or-later
// The files of tests/fixtures as a Debian sponsor checks them: each is
// named by a stanza of debian/copyright of its own (the stanza "*" of the
// project's sources says nothing about a third-party file), and every ICC
// profile a file embeds is one whose terms are known to be free. Camera
// photos bring the maker's profile along, whose terms are seldom stated.
#include <fnmatch.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Hilfen.h"

namespace quendrix::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The Files patterns of each stanza of a machine-readable copyright file,
// in file order.
std::vector<std::vector<std::string>> Stanzen(const fs::path& copyright) {
    std::vector<std::vector<std::string>> stanzen;
    std::ifstream f(copyright);
    std::string zeile;
    bool inFiles = false;
    while (std::getline(f, zeile)) {
        const bool fortsetzung = !zeile.empty() && (zeile[0] == ' ' || zeile[0] == '\t');
        if (zeile.rfind("Files:", 0) == 0) {
            stanzen.emplace_back();
            inFiles = true;
            zeile.erase(0, 6);
        } else if (!fortsetzung) {
            inFiles = false;
        }
        if (!inFiles) continue;
        std::istringstream muster(zeile);
        for (std::string m; muster >> m;) stanzen.back().push_back(m);
    }
    return stanzen;
}

// The stanza that governs pfad: the last whose pattern matches, where "*"
// and "?" also match "/".
const std::string* Muster(const std::vector<std::vector<std::string>>& stanzen, const std::string& pfad) {
    const std::string* treffer = nullptr;
    for (const auto& stanza : stanzen)
        for (const std::string& m : stanza)
            if (fnmatch(m.c_str(), pfad.c_str(), 0) == 0) treffer = &m;
    return treffer;
}

// Every ICC profile in the bytes: the APP2 "ICC_PROFILE" chunks, joined
// in order; a chunk numbered 1 starts the next profile (the second picture
// of a multi-picture file has its own).
std::vector<Bytes> Profile(const Bytes& b) {
    static const std::string kennung("ICC_PROFILE\0", 12);
    std::vector<Bytes> profile;
    for (std::size_t i = 0; i + 18 <= b.size(); ++i) {
        if (b[i] != 0xFF || b[i + 1] != 0xE2) continue;
        const std::size_t laenge = static_cast<std::size_t>(b[i + 2]) << 8 | b[i + 3];
        if (laenge < 16 || !std::equal(kennung.begin(), kennung.end(), b.begin() + i + 4)) continue;
        if (b[i + 16] <= 1 || profile.empty()) profile.emplace_back();
        const std::size_t ende = std::min(b.size(), i + 2 + laenge);
        profile.back().insert(profile.back().end(), b.begin() + i + 18, b.begin() + ende);
        i = ende - 1;
    }
    return profile;
}

uint64_t Fnv1a(const Bytes& b) {
    uint64_t h = 0xcbf29ce484222325u;
    for (uint8_t c : b) h = (h ^ c) * 0x100000001b3u;
    return h;
}

// The text of a profile's tag "desc" or "cprt" (types desc, text, mluc),
// to name a profile that is not on the list.
std::string Tagtext(const Bytes& p, const char* signatur) {
    auto zahl = [&](std::size_t an) {
        return an + 4 <= p.size() ? uint32_t(p[an]) << 24 | uint32_t(p[an + 1]) << 16 | uint32_t(p[an + 2]) << 8 | p[an + 3]
                                  : 0u;
    };
    const uint32_t anzahl = zahl(128);
    for (uint32_t k = 0; k < anzahl && 132 + 12 * (k + 1) <= p.size(); ++k) {
        const std::size_t e = 132 + 12 * k;
        if (!std::equal(signatur, signatur + 4, p.begin() + e)) continue;
        const std::size_t an = zahl(e + 4), ende = std::min<std::size_t>(p.size(), an + zahl(e + 8));
        if (an + 12 > ende) return {};
        const std::string art(p.begin() + an, p.begin() + an + 4);
        std::string text;
        if (art == "mluc") {
            // The first record: its length and offset after language and country.
            const std::size_t von = an + zahl(an + 24), bis = std::min(ende, von + zahl(an + 20));
            for (std::size_t i = von; i + 1 < bis && (p[i] || p[i + 1]); i += 2) text += static_cast<char>(p[i] ? '?' : p[i + 1]);
        } else {
            for (std::size_t i = an + (art == "desc" ? 12 : 8); i < ende && p[i]; ++i) text += static_cast<char>(p[i]);
        }
        return text;
    }
    return {};
}

TEST(Herkunft, JedeTestdateiInDebianCopyrightUndNurFreieFarbprofile) {
    const fs::path ordner = FixturesOrdner();
    const fs::path copyright = (ordner / ".." / ".." / "debian" / "copyright").lexically_normal();
    if (!fs::exists(copyright)) GTEST_SKIP() << copyright << " fehlt (Quellen ohne debian/)";
    const auto stanzen = Stanzen(copyright);
    ASSERT_FALSE(stanzen.empty()) << copyright;

    // Profiles whose terms are free, by their bytes.
    const std::map<uint64_t, std::string> frei = {
        // tests/Testdateien.cpp, grey and RGB: GPL-3.0-or-later.
        {0x5a1c4d1b3d9a0e5du, "Quendrix test profile, grau"},
        {0x2f3a41ad14e79702u, "Quendrix test profile, RGB"},
        // sRGB.icc of Debian's icc-profiles-free, "no copyright, use
        // freely" (Zlib).
        {0x3e45d1a7e6ab852fu, "sRGB, icc-profiles-free"},
    };
    int dateien = 0;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        if (!eintrag.is_regular_file() || eintrag.path() == ordner / "README.md") continue;
        ++dateien;
        const std::string pfad = "tests/fixtures/" + eintrag.path().lexically_relative(ordner).string();
        SCOPED_TRACE(pfad);
        const std::string* muster = Muster(stanzen, pfad);
        EXPECT_TRUE(muster && muster->rfind("tests/fixtures/", 0) == 0)
            << "kein eigener Abschnitt in debian/copyright" << (muster ? ", nur " + *muster : "");
        for (const Bytes& profil : Profile(LeseBytes(eintrag.path()))) {
            EXPECT_TRUE(frei.count(Fnv1a(profil)))
                << "Farbprofil \"" << Tagtext(profil, "desc") << "\" (" << Tagtext(profil, "cprt")
                << ", " << profil.size() << " Bytes, FNV-1a 0x" << std::hex << Fnv1a(profil)
                << ") steht nicht auf der Liste der freien";
        }
    }
    EXPECT_GT(dateien, 0);
}

}  // namespace
}  // namespace quendrix::test
