// SPDX-License-Identifier: GPL-3.0-or-later
// quendrix-bomben ORDNER: writes the files that measure what one file may
// cost, each in a folder of its own below ORDNER:
//   foto/       a grey photo of 32000 x 17996, baseline (the yardstick)
//   baseline/   a small grey baseline file whose frame header claims 65500 x 65500
//   progressiv/ a small progressive 4:4:4 colour file claiming 17000 x 17000
//   eob/        a small progressive grey file claiming 32000 x 32000, its DC
//               scan followed by 62 scans of end-of-block runs
//   scans/      a small progressive grey file claiming 20000 x 20000, its last
//               scan repeated 60 times, 900 kB of comments before its end
//   anhang/     a grey photo of 6000 x 4000 followed by 1.2 GB of zeros (a
//               sparse file)
// Made with libjpeg directly, the frame headers patched afterwards.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

// Grey at x, y: a sky, hills and grain, so that it codes about as a photo.
uint8_t Grau(int x, int y, int breite, int hoehe, uint32_t& zufall, int koernung) {
    const double u = double(x) / breite, v = double(y) / hoehe;
    const double huegel = 0.55 + 0.08 * std::sin(u * 23.0) + 0.04 * std::sin(u * 71.0 + 1.3);
    double g = v < huegel ? 200 - 90 * v : 60 + 70 * std::fabs(std::sin(u * 400.0 + v * 300.0));
    zufall = zufall * 1664525u + 1013904223u;
    g += int(zufall >> 24) % (2 * koernung + 1) - koernung;
    return static_cast<uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
}

struct Art {
    int breite, hoehe, komponenten, qualitaet, koernung;
    bool progressiv;
    bool eobScans;  // DC, then 31 bands each with a first and a refining scan
};

std::vector<uint8_t> Kodiere(const Art& a) {
    jpeg_compress_struct c{};
    jpeg_error_mgr fehler{};
    c.err = jpeg_std_error(&fehler);
    jpeg_create_compress(&c);
    unsigned char* puffer = nullptr;
    unsigned long groesse = 0;
    jpeg_mem_dest(&c, &puffer, &groesse);
    c.image_width = static_cast<JDIMENSION>(a.breite);
    c.image_height = static_cast<JDIMENSION>(a.hoehe);
    c.input_components = a.komponenten;
    c.in_color_space = a.komponenten == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, a.qualitaet, TRUE);
    if (a.komponenten == 3)
        for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    std::vector<jpeg_scan_info> scans;
    if (a.eobScans) {
        scans.push_back({1, {0}, 0, 0, 0, 0});
        for (int ss = 1; ss <= 61; ss += 2) scans.push_back({1, {0}, ss, ss + 1, 0, 1});
        for (int ss = 1; ss <= 61; ss += 2) scans.push_back({1, {0}, ss, ss + 1, 1, 0});
        // 63 is left out: never transmitted, it stays zero.
        c.scan_info = scans.data();
        c.num_scans = static_cast<int>(scans.size());
    } else if (a.progressiv) {
        jpeg_simple_progression(&c);
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> zeile(static_cast<std::size_t>(a.breite) * a.komponenten);
    uint32_t zufall = 12345;
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < a.breite; ++x)
            for (int k = 0; k < a.komponenten; ++k)
                zeile[std::size_t(x) * a.komponenten + k] = Grau(x + 97 * k, y, a.breite, a.hoehe, zufall, a.koernung);
        JSAMPROW z = zeile.data();
        jpeg_write_scanlines(&c, &z, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> b(puffer, puffer + groesse);
    jpeg_destroy_compress(&c);
    std::free(puffer);
    return b;
}

// The frame header (SOF0 or SOF2) made to claim breite x hoehe.
void Patche(std::vector<uint8_t>& b, int breite, int hoehe) {
    for (std::size_t i = 0; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = uint8_t(hoehe >> 8);
            b[i + 6] = uint8_t(hoehe);
            b[i + 7] = uint8_t(breite >> 8);
            b[i + 8] = uint8_t(breite);
            return;
        }
}

// The last scan repeated `mehr` times, then `fuellung` bytes of comments,
// before the end marker.
std::vector<uint8_t> MitScans(const std::vector<uint8_t>& b, int mehr, std::size_t fuellung) {
    std::size_t letzter = 0;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) letzter = i;
    const std::size_t ende = b.size() - 2;
    std::vector<uint8_t> neu(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(ende));
    for (int k = 0; k < mehr; ++k)
        neu.insert(neu.end(), b.begin() + static_cast<std::ptrdiff_t>(letzter), b.begin() + static_cast<std::ptrdiff_t>(ende));
    for (std::size_t rest = fuellung; rest > 0;) {
        const std::size_t n = rest < 65533 ? rest : 65533;
        neu.insert(neu.end(), {0xFF, 0xFE, uint8_t((n + 2) >> 8), uint8_t((n + 2) & 0xFF)});
        neu.insert(neu.end(), n, 'x');
        rest -= n;
    }
    neu.insert(neu.end(), {0xFF, 0xD9});
    return neu;
}

void Schreibe(const fs::path& ordner, const std::string& name, const std::vector<uint8_t>& b) {
    fs::create_directories(ordner);
    std::ofstream(ordner / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                        static_cast<std::streamsize>(b.size()));
    std::printf("%s/%s: %zu Bytes\n", ordner.c_str(), name.c_str(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: quendrix-bomben ORDNER\n");
        return 2;
    }
    const fs::path ziel = argv[1];
    // Each file is made once; the photo takes a while. The small ones are
    // larger than the default target of 60 kB, so that they are decoded.
    const auto mache = [&](const char* fall, const char* name, const Art& art, int breite, int hoehe) {
        if (fs::exists(ziel / fall / name)) return;
        auto b = Kodiere(art);
        if (breite > 0) Patche(b, breite, hoehe);
        Schreibe(ziel / fall, name, b);
    };
    mache("baseline", "baseline_grau_65500.jpg", {420, 420, 1, 75, 40, false, false}, 65500, 65500);
    mache("progressiv", "progressiv_444_17000.jpg", {330, 330, 3, 75, 40, true, false}, 17000, 17000);
    mache("eob", "eob_grau_32000.jpg", {1400, 1400, 1, 75, 0, true, true}, 32000, 32000);
    if (!fs::exists(ziel / "scans" / "scans_grau_20000.jpg")) {
        auto b = MitScans(Kodiere({96, 64, 1, 75, 40, true, false}), 60, 900000);
        Patche(b, 20000, 20000);
        Schreibe(ziel / "scans", "scans_grau_20000.jpg", b);
    }
    if (!fs::exists(ziel / "anhang" / "anhang_grau_6000x4000.jpg")) {
        const auto b = Kodiere({6000, 4000, 1, 88, 2, false, false});
        Schreibe(ziel / "anhang", "anhang_grau_6000x4000.jpg", b);
        fs::resize_file(ziel / "anhang" / "anhang_grau_6000x4000.jpg", b.size() + (uintmax_t{1200} << 20));
    }
    mache("foto", "foto_grau_32000x17996.jpg", {32000, 17996, 1, 88, 2, false, false}, 0, 0);
    return 0;
}
