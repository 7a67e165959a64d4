#include "platform/Ordnerliste.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

namespace quendrix {
namespace fs = std::filesystem;

namespace {

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }
char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// <0, 0, >0 like strcmp, for the natural order without the tie-break.
int VergleicheNatuerlich(const std::string& a, const std::string& b) {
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
        unsigned char ca = static_cast<unsigned char>(Klein(a[i]));
        unsigned char cb = static_cast<unsigned char>(Klein(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::time_t AlsZeit(fs::file_time_type t) {
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::system_clock::to_time_t(sys);
}

}  // namespace

bool NatuerlichVor(const std::string& a, const std::string& b) {
    int v = VergleicheNatuerlich(a, b);
    return v != 0 ? v < 0 : a < b;
}

std::vector<Ordnereintrag> LiesOrdner(const std::string& ordner) {
    std::error_code fehler;
    fs::directory_iterator it(fs::path(ordner), fehler);
    if (fehler) throw IOFehler(fehler.value());

    std::vector<Ordnereintrag> eintraege;
    for (; it != fs::directory_iterator(); it.increment(fehler)) {
        if (fehler) throw IOFehler(fehler.value());
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        Ordnereintrag e;
        e.name = name;
        e.pfad = Verbinde(ordner, name);
        std::error_code egal;
        e.istOrdner = it->is_directory(egal);
        if (!e.istOrdner) {
            auto g = it->file_size(egal);
            e.groesse = egal ? -1 : static_cast<int64_t>(g);
        }
        auto t = it->last_write_time(egal);
        if (!egal) e.geaendert = AlsZeit(t);
        eintraege.push_back(std::move(e));
    }
    if (fehler) throw IOFehler(fehler.value());

    std::sort(eintraege.begin(), eintraege.end(), [](const Ordnereintrag& a, const Ordnereintrag& b) {
        if (a.istOrdner != b.istOrdner) return a.istOrdner;
        return NatuerlichVor(a.name, b.name);
    });
    return eintraege;
}

}  // namespace quendrix
