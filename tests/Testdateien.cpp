// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the project's own files of tests/fixtures (the eigen_* ones): each
// shows a case of the codec's table with libjpeg and a marker edit, so that
// no file of unclear origin is needed for it. Run by hand when a case is
// added; the tests only read the files.
//
//   quendrix-testdateien tests/fixtures
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "Testbilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using quendrix::test::SchreibeBytes;

void Fehler(j_common_ptr c) {
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    throw std::runtime_error(text);
}

// Big-endian numbers, as in JPEG markers, EXIF in Motorola order, ICC and PNG.
void Zwei(Bytes& b, unsigned wert) {
    b.push_back(static_cast<uint8_t>(wert >> 8));
    b.push_back(static_cast<uint8_t>(wert));
}
void Vier(Bytes& b, uint32_t wert) {
    Zwei(b, wert >> 16);
    Zwei(b, wert & 0xFFFF);
}
void Text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// The colour of a made-up landscape at x, y: sky, hills, a meadow with
// grain, so that the file compresses like a photo (a few hundred kB at
// 1800 x 1200) rather than like a gradient.
void Landschaft(int x, int y, int breite, int hoehe, uint8_t rgb[3]) {
    const double u = static_cast<double>(x) / breite, v = static_cast<double>(y) / hoehe;
    const double huegel = 0.45 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 23.0 + 1.0);
    uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const double korn = static_cast<double>(h & 0xFF) / 255.0 - 0.5;
    double r, g, b;
    if (v < huegel) {
        r = 110 + 80 * v;
        g = 160 + 60 * v;
        b = 235 - 20 * v;
        r += 6 * korn;
        g += 6 * korn;
        b += 6 * korn;
    } else {
        const double gras = std::sin(x * 0.7 + std::sin(y * 0.3) * 3.0) * std::sin(y * 0.9);
        r = 60 + 40 * gras + 16 * korn;
        g = 120 + 50 * gras + 20 * korn + 40 * (v - huegel);
        b = 40 + 20 * gras + 10 * korn;
    }
    rgb[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
    rgb[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
    rgb[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
}

struct Vorgabe {
    int breite, hoehe, komponenten;  // 1 grey, 3 RGB in, 4 CMYK in
    bool landschaft = false;         // else a smooth gradient
    int qualitaet = 90;
    // Settings after jpeg_set_defaults, and markers after jpeg_start_compress.
    std::function<void(jpeg_compress_struct&)> einstellen = [](jpeg_compress_struct&) {};
    std::function<void(jpeg_compress_struct&)> marker = [](jpeg_compress_struct&) {};
};

Bytes Kodiere(const Vorgabe& v) {
    jpeg_compress_struct c{};
    jpeg_error_mgr fehler{};
    c.err = jpeg_std_error(&fehler);
    fehler.error_exit = Fehler;
    jpeg_create_compress(&c);
    unsigned char* aus = nullptr;
    unsigned long groesse = 0;
    jpeg_mem_dest(&c, &aus, &groesse);
    c.image_width = static_cast<JDIMENSION>(v.breite);
    c.image_height = static_cast<JDIMENSION>(v.hoehe);
    c.input_components = v.komponenten;
    c.in_color_space = v.komponenten == 1 ? JCS_GRAYSCALE : v.komponenten == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, v.qualitaet, TRUE);
    v.einstellen(c);
    jpeg_start_compress(&c, TRUE);
    v.marker(c);
    std::vector<JSAMPLE> zeile(static_cast<std::size_t>(v.breite) * v.komponenten);
    for (int y = 0; y < v.hoehe; ++y) {
        for (int x = 0; x < v.breite; ++x) {
            uint8_t rgb[3];
            if (v.landschaft) Landschaft(x, y, v.breite, v.hoehe, rgb);
            else quendrix::test::MusterFarbe(quendrix::test::Muster::Verlauf, x, y, v.breite, v.hoehe, 1, rgb);
            JSAMPLE* p = &zeile[static_cast<std::size_t>(x) * v.komponenten];
            if (v.komponenten == 1) {
                p[0] = static_cast<JSAMPLE>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000);
            } else if (v.komponenten == 4) {
                // Inverted CMYK as Adobe writes it: 255 means no ink.
                const uint8_t k = std::max({rgb[0], rgb[1], rgb[2]});
                p[0] = k ? static_cast<JSAMPLE>(rgb[0] * 255 / k) : 255;
                p[1] = k ? static_cast<JSAMPLE>(rgb[1] * 255 / k) : 255;
                p[2] = k ? static_cast<JSAMPLE>(rgb[2] * 255 / k) : 255;
                p[3] = k;
            } else {
                std::copy(rgb, rgb + 3, p);
            }
        }
        JSAMPROW z = zeile.data();
        jpeg_write_scanlines(&c, &z, 1);
    }
    jpeg_finish_compress(&c);
    Bytes bytes(aus, aus + groesse);
    jpeg_destroy_compress(&c);
    std::free(aus);
    return bytes;
}

// APP1 "Exif" with one IFD entry: the orientation.
Bytes Exif(int orientierung) {
    Bytes s;
    Text(s, std::string("Exif\0\0", 6));
    Text(s, "MM");
    Zwei(s, 42);
    Vier(s, 8);
    Zwei(s, 1);
    Zwei(s, 0x0112);
    Zwei(s, 3);
    Vier(s, 1);
    Zwei(s, static_cast<unsigned>(orientierung));
    Zwei(s, 0);
    Vier(s, 0);
    return s;
}

// A small ICC profile (version 2.1, display class) of our own: media white
// point D50 and a linear tone curve, for grey or for each of R, G, B.
Bytes IccProfil(bool grau) {
    struct Eintrag {
        std::string signatur;
        Bytes daten;
    };
    std::vector<Eintrag> tags;
    auto xyz = [](double x, double y, double z) {
        Bytes d;
        Text(d, "XYZ ");
        Vier(d, 0);
        for (double w : {x, y, z}) Vier(d, static_cast<uint32_t>(std::lround(w * 65536.0)));
        return d;
    };
    Bytes kurve;
    Text(kurve, "curv");
    Vier(kurve, 0);
    Vier(kurve, 0);  // no entries: the identity
    Bytes beschreibung;
    const std::string name = "Quendrix test profile";
    Text(beschreibung, "desc");
    Vier(beschreibung, 0);
    Vier(beschreibung, static_cast<uint32_t>(name.size() + 1));
    Text(beschreibung, name);
    beschreibung.push_back(0);
    beschreibung.resize(beschreibung.size() + 4 + 4 + 2 + 1 + 67, 0);  // no Unicode, no Mac name
    Bytes rechte;
    Text(rechte, "text");
    Vier(rechte, 0);
    Text(rechte, "Copyright 2026 Quendrix-Team, GPL-3.0-or-later");
    rechte.push_back(0);
    tags.push_back({"desc", beschreibung});
    tags.push_back({"cprt", rechte});
    tags.push_back({"wtpt", xyz(0.9642, 1.0, 0.8249)});
    if (grau) {
        tags.push_back({"kTRC", kurve});
    } else {
        tags.push_back({"rXYZ", xyz(0.4361, 0.2225, 0.0139)});
        tags.push_back({"gXYZ", xyz(0.3851, 0.7169, 0.0971)});
        tags.push_back({"bXYZ", xyz(0.1431, 0.0606, 0.7141)});
        for (const char* s : {"rTRC", "gTRC", "bTRC"}) tags.push_back({s, kurve});
    }
    Bytes tabelle, daten;
    const uint32_t anfang = 128 + 4 + 12 * static_cast<uint32_t>(tags.size());
    for (auto& t : tags) {
        while (t.daten.size() % 4) t.daten.push_back(0);
        Text(tabelle, t.signatur);
        Vier(tabelle, anfang + static_cast<uint32_t>(daten.size()));
        Vier(tabelle, static_cast<uint32_t>(t.daten.size()));
        daten.insert(daten.end(), t.daten.begin(), t.daten.end());
    }
    Bytes p;
    Vier(p, static_cast<uint32_t>(anfang + daten.size()));
    Vier(p, 0);
    Vier(p, 0x02100000);
    Text(p, "mntr");
    Text(p, grau ? "GRAY" : "RGB ");
    Text(p, "XYZ ");
    for (unsigned teil : {2026u, 12u, 15u, 0u, 0u, 0u}) Zwei(p, teil);
    Text(p, "acsp");
    p.resize(64, 0);                 // platform, flags, maker, model, attributes
    Vier(p, 0);                      // perceptual
    for (double w : {0.9642, 1.0, 0.8249}) Vier(p, static_cast<uint32_t>(std::lround(w * 65536.0)));
    p.resize(128, 0);
    Vier(p, static_cast<uint32_t>(tags.size()));
    p.insert(p.end(), tabelle.begin(), tabelle.end());
    p.insert(p.end(), daten.begin(), daten.end());
    return p;
}

// The offset of the first marker CODE, searched from the start of the file.
std::size_t Marke(const Bytes& b, uint8_t code) {
    for (std::size_t i = 2; i + 3 < b.size();) {
        if (b[i] != 0xFF) throw std::runtime_error("kein Marker");
        if (b[i + 1] == code) return i;
        i += 2 + (static_cast<std::size_t>(b[i + 2]) << 8 | b[i + 3]);
    }
    throw std::runtime_error("Marker fehlt");
}

uint32_t Crc32(const Bytes& b, std::size_t von) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = von; i < b.size(); ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of 6 x 6 grey pixels: the data in one stored deflate block.
Bytes Png() {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto stueck = [&](const std::string& art, const Bytes& inhalt) {
        Vier(png, static_cast<uint32_t>(inhalt.size()));
        const std::size_t von = png.size();
        Text(png, art);
        png.insert(png.end(), inhalt.begin(), inhalt.end());
        Bytes teil(png.begin() + static_cast<std::ptrdiff_t>(von), png.end());
        Vier(png, Crc32(teil, 0));
    };
    Bytes kopf;
    Vier(kopf, 6);
    Vier(kopf, 6);
    kopf.insert(kopf.end(), {8, 0, 0, 0, 0});  // 8-bit grey
    Bytes roh;
    for (int y = 0; y < 6; ++y) {
        roh.push_back(0);  // no filter
        for (int x = 0; x < 6; ++x) roh.push_back(static_cast<uint8_t>(40 * x + 10 * y));
    }
    uint32_t a = 1, b = 0;
    for (uint8_t w : roh) {
        a = (a + w) % 65521;
        b = (b + a) % 65521;
    }
    Bytes z = {0x78, 0x01, 0x01};
    z.push_back(static_cast<uint8_t>(roh.size()));
    z.push_back(static_cast<uint8_t>(roh.size() >> 8));
    z.push_back(static_cast<uint8_t>(~roh.size()));
    z.push_back(static_cast<uint8_t>(~roh.size() >> 8));
    z.insert(z.end(), roh.begin(), roh.end());
    Vier(z, b << 16 | a);
    stueck("IHDR", kopf);
    stueck("IDAT", z);
    stueck("IEND", {});
    return png;
}

// SOI, a progressive frame header with 17 components, a scan header of the
// first and EOI: more components than libjpeg takes.
Bytes SiebzehnKomponenten() {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC2};
    Zwei(b, 8 + 17 * 3);
    b.push_back(8);
    Zwei(b, 8);
    Zwei(b, 8);
    b.push_back(17);
    for (uint8_t id = 1; id <= 17; ++id) b.insert(b.end(), {id, 0x11, 0});
    b.insert(b.end(), {0xFF, 0xDA});
    Zwei(b, 8);
    b.insert(b.end(), {1, 1, 0x00, 0, 0, 0});
    b.insert(b.end(), {0x00, 0x00, 0xFF, 0xD9});
    return b;
}

void Setze(jpeg_compress_struct& c, std::initializer_list<std::pair<int, int>> abtastung) {
    int i = 0;
    for (auto [h, v] : abtastung) {
        c.comp_info[i].h_samp_factor = h;
        c.comp_info[i].v_samp_factor = v;
        ++i;
    }
}

// APP2 "MPF" of a file of two pictures, in Motorola order: the index with
// the version, the number of pictures and one entry each (flags and type,
// size, offset from the start of the index, two dependent pictures). The
// sizes and the second offset are filled in once both pictures are made.
Bytes MpfIndex() {
    Bytes s;
    Text(s, std::string("MPF\0", 4));
    Text(s, "MM");
    Zwei(s, 42);
    Vier(s, 8);
    Zwei(s, 3);
    Zwei(s, 0xB000);  // version "0100"
    Zwei(s, 7);
    Vier(s, 4);
    Text(s, "0100");
    Zwei(s, 0xB001);  // number of pictures
    Zwei(s, 4);
    Vier(s, 1);
    Vier(s, 2);
    Zwei(s, 0xB002);  // the entries, after this index
    Zwei(s, 7);
    Vier(s, 32);
    Vier(s, 8 + 2 + 3 * 12 + 4);
    Vier(s, 0);
    Vier(s, 0x20030000);  // representative, baseline primary picture
    s.resize(s.size() + 12 + 16, 0);
    return s;
}

// A multi-picture file as cameras write it: a colour picture with
// restart markers, EXIF, the MPF index and an ICC profile, and after its
// end marker a second picture, grey and larger.
Bytes MehrbildDatei() {
    Bytes erstes = Kodiere({56, 70, 3, false, 90,
                            [](jpeg_compress_struct& c) {
                                Setze(c, {{2, 2}, {1, 1}, {1, 1}});
                                c.restart_interval = 4;
                            },
                            [](jpeg_compress_struct& c) {
                                const Bytes e = Exif(1);
                                jpeg_write_marker(&c, JPEG_APP0 + 1, e.data(), static_cast<unsigned>(e.size()));
                                const Bytes m = MpfIndex();
                                jpeg_write_marker(&c, JPEG_APP0 + 2, m.data(), static_cast<unsigned>(m.size()));
                                const Bytes p = IccProfil(false);
                                jpeg_write_icc_profile(&c, p.data(), static_cast<unsigned>(p.size()));
                            }});
    const Bytes zweites = Kodiere({87, 108, 1, false, 80});
    // The index counts from its byte-order mark, 8 bytes into the segment.
    const std::size_t index = Marke(erstes, 0xE2) + 8;
    const std::size_t eintraege = index + 8 + 2 + 3 * 12 + 4;
    auto setze = [&](std::size_t an, std::size_t wert) {
        Bytes v;
        Vier(v, static_cast<uint32_t>(wert));
        std::copy(v.begin(), v.end(), erstes.begin() + static_cast<std::ptrdiff_t>(an));
    };
    setze(eintraege + 4, erstes.size());
    setze(eintraege + 16 + 4, zweites.size());
    setze(eintraege + 16 + 8, erstes.size() - index);
    erstes.insert(erstes.end(), zweites.begin(), zweites.end());
    return erstes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Aufruf: quendrix-testdateien tests/fixtures\n";
        return 2;
    }
    const fs::path ziel = argv[1];
    try {
        auto schreibe = [&](const std::string& name, const Bytes& b) {
            fs::create_directories((ziel / name).parent_path());
            SchreibeBytes(ziel / name, b);
            std::cout << name << " " << b.size() << "\n";
        };
        const auto farbe420 = [](jpeg_compress_struct& c) { Setze(c, {{2, 2}, {1, 1}, {1, 1}}); };
        schreibe("baseline/eigen_1x1.jpg", Kodiere({1, 1, 3, false, 90, farbe420}));
        schreibe("baseline/eigen_17x17.jpg", Kodiere({17, 17, 3, false, 90, farbe420}));
        schreibe("baseline/eigen_landschaft_1800x1200.jpg",
                 Kodiere({1800, 1200, 3, true, 88, farbe420, [](jpeg_compress_struct& c) {
                              const Bytes e = Exif(1);
                              jpeg_write_marker(&c, JPEG_APP0 + 1, e.data(), static_cast<unsigned>(e.size()));
                          }}));
        schreibe("cmyk/eigen_cmyk_32x32.jpg",
                 Kodiere({32, 32, 4, false, 90, [](jpeg_compress_struct& c) { jpeg_set_colorspace(&c, JCS_CMYK); }}));
        schreibe("rgb/eigen_rgb_2x2_2x2_1x1_progressiv.jpeg",
                 Kodiere({32, 32, 3, false, 90,
                          [](jpeg_compress_struct& c) {
                              // Component ids R, G, B and neither JFIF nor Adobe marker:
                              // the ids alone say RGB.
                              jpeg_set_colorspace(&c, JCS_RGB);
                              c.write_JFIF_header = FALSE;
                              c.write_Adobe_marker = FALSE;
                              Setze(c, {{2, 2}, {2, 2}, {1, 1}});
                              jpeg_simple_progression(&c);
                          },
                          [](jpeg_compress_struct& c) {
                              const Bytes p = IccProfil(false);
                              jpeg_write_icc_profile(&c, p.data(), static_cast<unsigned>(p.size()));
                          }}));
        schreibe("markers/eigen_grau_1x1_icc.jpg",
                 Kodiere({1, 1, 1, false, 90, [](jpeg_compress_struct&) {}, [](jpeg_compress_struct& c) {
                              const Bytes p = IccProfil(true);
                              jpeg_write_icc_profile(&c, p.data(), static_cast<unsigned>(p.size()));
                          }}));
        schreibe("markers/eigen_mehrbild_56x70.mpo", MehrbildDatei());
        schreibe("invalid/eigen_png_6x6.jpg", Png());
        schreibe("invalid/eigen_17_komponenten.jpg", SiebzehnKomponenten());
        // Component 3 sampled 14 x 5: the frame header edited after encoding.
        Bytes abtastung = Kodiere({74, 38, 3, false, 90, [](jpeg_compress_struct& c) { Setze(c, {{1, 1}, {1, 1}, {1, 1}}); }});
        const std::size_t sof = Marke(abtastung, 0xC0);
        abtastung[sof + 10 + 2 * 3 + 1] = 0xE5;
        schreibe("invalid/eigen_abtastung_14x5.jpg", abtastung);
    } catch (const std::exception& e) {
        std::cerr << "quendrix-testdateien: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
