// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small tools shared by the codec tests: decoding from bytes, reading
// pixels back as colours, walking the markers of an encoding.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "Testbilder.h"
#include "image/Aufbau.h"
#include "image/Bild.h"
#include "image/Pixelbild.h"
#include "platform/Fehler.h"
#include "referenz/Speicherstrom.h"
#include "referenz/Codec.h"

namespace quendrix::test {

inline Jpegbild Dekodiert(const std::vector<uint8_t>& bytes, bool achtBit = false) {
    Jpegbild bild = LadeJpegAusSpeicher(bytes);
    DekodierePixel(bild, achtBit);
    return bild;
}

// The colour (r, g, b) of a pixel of either format.
inline std::array<uint8_t, 3> Farbe(const Pixeldaten& p, int x, int y) {
    const uint8_t* z = p.Zeile(y);
    if (p.format == Pixelformat::Palette) {
        const Palettenfarbe& f = p.palette.at(z[x]);
        return {f.r, f.g, f.b};
    }
    return {z[3 * x + 2], z[3 * x + 1], z[3 * x]};
}

// Mean absolute difference per channel between a decoded pixel image and
// the pattern it was made from (grey sources: against the pattern's luma).
inline double MittlererFehler(const Pixeldaten& p, Muster m, bool grau = false, uint32_t saat = 1) {
    double summe = 0;
    for (int y = 0; y < p.hoehe; ++y)
        for (int x = 0; x < p.breite; ++x) {
            uint8_t rgb[3];
            MusterFarbe(m, x, y, p.breite, p.hoehe, saat, rgb);
            if (grau) {
                const int l = (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
                rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(l);
            }
            const auto f = Farbe(p, x, y);
            for (int k = 0; k < 3; ++k) summe += std::abs(int(f[k]) - int(rgb[k]));
        }
    return summe / (3.0 * p.breite * p.hoehe);
}

inline double MittlererUnterschied(const Pixeldaten& a, const Pixeldaten& b) {
    double summe = 0;
    for (int y = 0; y < a.hoehe; ++y)
        for (int x = 0; x < a.breite; ++x) {
            const auto fa = Farbe(a, x, y), fb = Farbe(b, x, y);
            for (int k = 0; k < 3; ++k) summe += std::abs(int(fa[k]) - int(fb[k]));
        }
    return summe / (3.0 * a.breite * a.hoehe);
}

// The reason the message of each library code the tests raise must give.
inline const char* GrundZumCode(int code) {
    switch (code) {
    case 1: return texte::kJpegArithmetisch;
    case 15: return texte::kJpegPraezision;
    case 18: return texte::kJpegAbtastung;
    case 26: return texte::kJpegKomponenten;
    case 32: return texte::kJpegBildLeer;
    case 41: return texte::kJpegZuGross;
    case 42: return texte::kJpegLeer;
    case 51: return texte::kJpegKeinBild;
    case 53: return texte::kJpegKeinJpeg;
    case 60: return texte::kJpegVerfahren;
    default: return nullptr;
    }
}

// The code of the Codecfehler the call raises; 0 when it raises none. The
// library's errors say "JPEG-Fehler #<code>: <reason>"; a refusal of our own
// (a file that cannot hold its frame, too many scans) says its reason alone.
inline int JpegFehler(const std::function<void()>& f) {
    try {
        f();
    } catch (const Codecfehler& e) {
        if (std::string(e.what()).rfind(texte::JpegFehler(e.Fehlercode), 0) != 0) return e.Fehlercode;
        const char* grund = GrundZumCode(e.Fehlercode);
        EXPECT_NE(grund, nullptr) << e.Fehlercode;
        if (grund) {
            EXPECT_EQ(e.what(), texte::JpegFehler(e.Fehlercode, grund));
        }
        return e.Fehlercode;
    }
    return 0;
}

// One marker segment: the marker byte and the segment's content without
// its length field. The entropy-coded data after SOS is skipped.
struct Segment {
    uint8_t marker;
    std::vector<uint8_t> inhalt;
};

// As the codec's own walk finds them (image/Aufbau.h), each right after the
// one before and the last an end marker at the end of the bytes.
inline std::vector<Segment> Segmente(const std::vector<uint8_t>& b) {
    std::vector<Segment> s;
    const std::optional<Zerlegung> z = ZerlegeJpeg(b, false);
    if (!z) return s;
    s.push_back({0xD8, {}});
    std::size_t pos = 2;
    for (const Abschnitt& a : z->abschnitte) {
        if (a.anfang != pos) {
            ADD_FAILURE() << "kein Marker bei " << pos;
            return s;
        }
        pos = a.ende;
        if (a.ende - a.anfang < 4 || a.marker == 0xD9 || (a.marker >= 0xD0 && a.marker <= 0xD8)) {
            s.push_back({a.marker, {}});
            continue;
        }
        // A scan's segment runs on over its data: its header is what its length says.
        const std::size_t laenge = (std::size_t(b[a.anfang + 2]) << 8) | b[a.anfang + 3];
        s.push_back({a.marker, std::vector<uint8_t>(b.begin() + a.anfang + 4, b.begin() + a.anfang + 2 + laenge)});
    }
    if (s.back().marker != 0xD9) ADD_FAILURE() << "Daten enden ohne EOI";
    else EXPECT_EQ(pos, b.size()) << "Bytes nach EOI";
    return s;
}

// Offset of the first byte after FF <marker> in a file (for patching).
inline std::size_t MarkerStelle(const std::vector<uint8_t>& b, uint8_t marker) {
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return i + 2;
    ADD_FAILURE() << "Marker fehlt";
    return 0;
}

// A pixel image made in code, 24-bit, from the pattern.
inline Pixeldaten MusterBild(int breite, int hoehe, Muster m = Muster::Quadranten, uint32_t saat = 1) {
    Pixeldaten p;
    p.breite = breite;
    p.hoehe = hoehe;
    p.daten.resize(std::size_t(breite) * hoehe * 3);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            uint8_t rgb[3];
            MusterFarbe(m, x, y, breite, hoehe, saat, rgb);
            uint8_t* z = p.Zeile(y) + 3 * x;
            z[0] = rgb[2];
            z[1] = rgb[1];
            z[2] = rgb[0];
        }
    return p;
}

inline std::vector<uint8_t> Kodiert(const Jpegbild& bild, uint8_t qualitaet) {
    Speicherstrom puffer;
    EncodeJpeg(bild, qualitaet, puffer);
    return std::vector<uint8_t>(puffer.Memory(), puffer.Memory() + puffer.Size());
}

inline Jpegbild AusPixeln(Pixeldaten p) {
    Jpegbild bild;
    UebernimmPixelbild(bild, Pixelbild(std::move(p)));
    return bild;
}

}  // namespace quendrix::test
