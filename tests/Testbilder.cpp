// SPDX-License-Identifier: GPL-3.0-or-later
#include "Testbilder.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <jpeglib.h>

namespace quendrix::test {
namespace fs = std::filesystem;

namespace {

// Errors while making a fixture are bugs in the test: abort loudly.
void FixturFehler(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "Testbild: %s\n", text);
    // libjpeg does not expect error_exit to return, so the process has to end here.
    std::abort();
}

// The IFD offset 8 counts from "MM", not from "Exif". The orientation is a SHORT, so it fills the
// first half of the four-byte value field and two zeros pad the rest.
std::vector<uint8_t> ExifSegment(int orientierung) {
    // "Exif\0\0", big-endian TIFF header, one IFD with the orientation tag.
    std::vector<uint8_t> s = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                              0, 1,                          // one entry
                              0x01, 0x12, 0, 3, 0, 0, 0, 1,  // tag 0x0112, SHORT, count 1
                              0, static_cast<uint8_t>(orientierung), 0, 0,
                              0, 0, 0, 0};  // no next IFD
    return s;
}

// IFD0 (the orientation, if any, and the pointers), the EXIF IFD with
// DateTimeOriginal, the GPS IFD with its version and a latitude's
// reference; all big-endian.
std::vector<uint8_t> ExifMitOrt(int orientierung) {
    std::vector<uint8_t> s = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    const auto zwei = [&s](unsigned w) { s.insert(s.end(), {uint8_t(w >> 8), uint8_t(w)}); };
    const auto vier = [&](uint32_t w) { zwei(w >> 16), zwei(w & 0xFFFF); };
    const uint32_t n0 = orientierung > 0 ? 3 : 2;
    // Offsets count from "MM" and are worked out before the bytes exist. With an orientation, IFD0
    // has three entries: exif = 8 + 2 + 36 + 4 = 50, and gps = 50 + 38 = 88. Adding an entry or
    // changing the text's length means changing these sums.
    const uint32_t exif = 8 + 2 + 12 * n0 + 4, gps = exif + 2 + 12 + 4 + 20;
    zwei(n0);
    if (orientierung > 0) zwei(0x0112), zwei(3), vier(1), zwei(static_cast<unsigned>(orientierung)), zwei(0);
    zwei(0x8769), zwei(4), vier(1), vier(exif);
    zwei(0x8825), zwei(4), vier(1), vier(gps);
    vier(0);
    // The text does not fit in the entry, so the entry holds its offset: 2 bytes of count, 12 of
    // entry and 4 of next-IFD pointer put it at exif + 18.
    zwei(1), zwei(0x9003), zwei(2), vier(20), vier(exif + 18), vier(0);
    // 19 characters and the terminating zero, which the count of 20 includes.
    s.insert(s.end(), kAufnahmezeit, kAufnahmezeit + 20);
    // Values of up to four bytes stand in the entry itself instead of an offset.
    zwei(2), zwei(0x0000), zwei(1), vier(4), s.insert(s.end(), {2, 3, 0, 0});
    zwei(0x0001), zwei(2), vier(2), s.insert(s.end(), {'N', 0, 0, 0});
    vier(0);
    return s;
}

}  // namespace

// The colour depends on the arguments alone, so a test can compute the expected pixel again after
// decoding.
void MusterFarbe(Muster m, int x, int y, int breite, int hoehe, uint32_t saat, uint8_t rgb[3]) {
    switch (m) {
    case Muster::Verlauf:
        // max keeps a picture one pixel wide or high from dividing by zero. At breite 64, x = 32
        // gives 8160 / 63 = 129 and x = 63 gives 255.
        rgb[0] = static_cast<uint8_t>(x * 255 / std::max(1, breite - 1));
        rgb[1] = static_cast<uint8_t>(y * 255 / std::max(1, hoehe - 1));
        rgb[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, breite + hoehe - 2));
        break;
    case Muster::Rauschen: {
        // A hash of seed and position instead of a running generator: pixels may be asked for in
        // any order, and the unsigned arithmetic wraps the same way everywhere.
        uint32_t h = saat * 2654435761u ^ static_cast<uint32_t>(x) * 2246822519u ^
                     static_cast<uint32_t>(y) * 3266489917u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        rgb[0] = static_cast<uint8_t>(h);
        rgb[1] = static_cast<uint8_t>(h >> 8);
        rgb[2] = static_cast<uint8_t>(h >> 16);
        break;
    }
    case Muster::Quadranten: {
        // Halves round down: at breite 5, columns 0 and 1 are left and 2 to 4 right. A 1 x 1
        // picture is all bottom right, hence white.
        bool rechts = x >= breite / 2, unten = y >= hoehe / 2;
        static const uint8_t farben[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        const uint8_t* f = farben[(unten ? 2 : 0) + (rechts ? 1 : 0)];
        rgb[0] = f[0];
        rgb[1] = f[1];
        rgb[2] = f[2];
        break;
    }
    }
}

std::vector<uint8_t> ErzeugeJpeg(const JpegOptionen& o) {
    jpeg_compress_struct c{};
    jpeg_error_mgr fehler{};
    c.err = jpeg_std_error(&fehler);
    // Set after jpeg_std_error, which fills in the whole struct and would overwrite it.
    fehler.error_exit = FixturFehler;
    jpeg_create_compress(&c);

    unsigned char* ausgabe = nullptr;
    unsigned long groesse = 0;
    // Starting from a null pointer, libjpeg allocates the buffer and may replace it as the output
    // grows; pointer and size are valid only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &ausgabe, &groesse);

    c.image_width = static_cast<JDIMENSION>(o.breite);
    c.image_height = static_cast<JDIMENSION>(o.hoehe);
    c.input_components = o.komponenten;
    c.in_color_space = o.komponenten == 1 ? JCS_GRAYSCALE : o.komponenten == 4 ? JCS_CMYK : JCS_RGB;
    // Needs in_color_space, and resets the parameters set below, so it has to come before them.
    jpeg_set_defaults(&c);
    if (o.komponenten == 4) jpeg_set_colorspace(&c, JCS_CMYK);
    jpeg_set_quality(&c, o.qualitaet, TRUE);
    if (o.komponenten == 3) {
        // Only the luma factors change, chroma stays at 1 x 1: 420 gives luma 2 x 2, 422 gives 2 x
        // 1, 444 gives 1 x 1.
        c.comp_info[0].h_samp_factor = o.abtastung == 444 ? 1 : 2;
        c.comp_info[0].v_samp_factor = o.abtastung == 420 ? 2 : 1;
    }
    if (o.progressiv) jpeg_simple_progression(&c);
    c.arith_code = o.arithmetisch ? TRUE : FALSE;
    c.restart_in_rows = o.restartZeilen;

    jpeg_start_compress(&c, TRUE);
    if (o.orientierung > 0 || o.aufnahmeUndOrt) {
        // Markers are accepted only between jpeg_start_compress and the first scanline.
        // aufnahmeUndOrt decides the kind of segment, even when an orientation is set too.
        auto seg = o.aufnahmeUndOrt ? ExifMitOrt(o.orientierung) : ExifSegment(o.orientierung);
        jpeg_write_marker(&c, JPEG_APP0 + 1, seg.data(), static_cast<unsigned>(seg.size()));
    }
    std::vector<JSAMPLE> zeile(static_cast<std::size_t>(o.breite) * o.komponenten);
    for (int y = 0; y < o.hoehe; ++y) {
        for (int x = 0; x < o.breite; ++x) {
            uint8_t rgb[3];
            MusterFarbe(o.muster, x, y, o.breite, o.hoehe, o.saat, rgb);
            JSAMPLE* p = &zeile[static_cast<std::size_t>(x) * o.komponenten];
            if (o.komponenten == 1) {
                // The same integer luma as in MittlererFehler, which compares grey pictures
                // against it; change both together.
                p[0] = static_cast<JSAMPLE>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000);
            } else if (o.komponenten == 4) {
                // Adobe-style inverted CMYK: 255 means no ink.
                uint8_t k = std::max({rgb[0], rgb[1], rgb[2]});
                // Colour is scaled by the brightest channel: (100, 200, 50) gives k = 200 and 127,
                // 255, 63. Black has k = 0 and would divide by zero, so it gets no coloured ink.
                p[0] = k ? static_cast<JSAMPLE>(rgb[0] * 255 / k) : 255;
                p[1] = k ? static_cast<JSAMPLE>(rgb[1] * 255 / k) : 255;
                p[2] = k ? static_cast<JSAMPLE>(rgb[2] * 255 / k) : 255;
                p[3] = k;
            } else {
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
            }
        }
        JSAMPROW z = zeile.data();
        jpeg_write_scanlines(&c, &z, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> bytes(ausgabe, ausgabe + groesse);
    jpeg_destroy_compress(&c);
    // jpeg_destroy_compress does not release the memory destination's buffer; that is left to the
    // caller.
    std::free(ausgabe);
    return bytes;
}

void SchreibeBytes(const fs::path& pfad, const std::vector<uint8_t>& bytes) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it.
    if (!f) throw std::runtime_error("cannot write fixture " + pfad.string());
}

std::vector<uint8_t> LeseBytes(const fs::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    // A file that cannot be opened reads as empty, without an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TempOrdner::TempOrdner() {
    // mkdtemp replaces the six X in place, so it needs a writable string, and the result is read
    // back from it.
    std::string muster = (fs::temp_directory_path() / "quendrix-test-XXXXXX").string();
    if (!mkdtemp(muster.data())) throw std::runtime_error("mkdtemp failed");
    pfad_ = muster;
}

TempOrdner::~TempOrdner() {
    // Errors are collected and ignored, because a destructor must not throw.
    std::error_code egal;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(pfad_, egal); it != fs::recursive_directory_iterator();
         it.increment(egal)) {
        // The rights are added before the iterator moves on, so a locked folder is opened up
        // before it is entered.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, egal);
    }
    fs::remove_all(pfad_, egal);
}

fs::path FixturesOrdner() { return QUENDRIX_FIXTURES; }

std::vector<uint8_t> ZwoelfBitJpeg(std::size_t groesse) {
    // SOI, then SOF0: length 11, precision 12, 16 x 16, one component.
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 12, 0, 16, 0, 16, 1, 1, 0x11, 0,
                              0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
    // A smaller groesse never cuts the headers; a larger one is filled up with zeros.
    b.resize(std::max(groesse, b.size()), 0);
    return b;
}

std::vector<std::filesystem::path> Vorlaeufige(const std::filesystem::path& ziel) {
    std::vector<std::filesystem::path> v;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code f;
    for (const auto& e : std::filesystem::directory_iterator(ziel, f))
        if (e.path().filename().string().rfind(".quendrix-", 0) == 0) v.push_back(e.path());
    return v;
}

bool WarteAufFertigeVorlaeufige(const std::filesystem::path& ziel, std::size_t n) {
    namespace fs = std::filesystem;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < ende) {
        std::error_code f;
        // Collected anew each round, together with the list of outputs.
        std::set<fs::file_time_type> quellzeiten;
        for (const auto& e : fs::directory_iterator(ziel.parent_path(), f))
            if (e.is_regular_file(f)) quellzeiten.insert(e.last_write_time(f));
        const std::vector<fs::path> vorlaeufige = Vorlaeufige(ziel);
        bool alleFertig = vorlaeufige.size() >= n;
        // A file that vanishes after being listed has no readable time, so it counts as unfinished
        // and the next round decides.
        for (const fs::path& p : vorlaeufige)
            if (!quellzeiten.count(fs::last_write_time(p, f))) alleFertig = false;
        if (alleFertig) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace quendrix::test
