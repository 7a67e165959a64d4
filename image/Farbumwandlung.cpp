// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Farbumwandlung.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include "image/Metadaten.h"

namespace quendrix {

namespace {

constexpr uint8_t kApp2 = 0xE2;
const char kIccKennung[] = "ICC_PROFILE";  // followed by NUL, the chunk's number and the count
constexpr std::size_t kStueckKopf = sizeof kIccKennung + 2;

// What the library may take beyond the profile's own bytes: its copy of
// them and the tables it reads out of them (8-bit tables widened to 16),
// at most three times the profile, and the transform's own tables, which
// do not grow with the profile.
constexpr uint64_t kFesterBedarf = uint64_t{16} << 20;
constexpr uint64_t kJeProfilbyte = 3;

// A colour that moves by no more than this many levels is left as it is.
constexpr int kToleranz = 2;

// ---------------------------------------------------------------- the profile in the file

struct Stueck {
    const uint8_t* p = nullptr;
    std::size_t n = 0;
};

struct EingebettetesProfil {
    std::vector<Stueck> stuecke;  // in the order of their numbers
    std::size_t groesse = 0;
    int komponenten = 0;          // of the first frame header, 0 when there is none
};

bool IstRahmen(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The profile's chunks before the first scan; nothing when there are none,
// or when they do not make one profile: a number missing or twice, counts
// that disagree.
std::optional<EingebettetesProfil> FindeProfil(const std::vector<uint8_t>& jpeg) {
    const std::optional<Zerlegung> z = ZerlegeJpeg(jpeg, true);
    if (!z) return std::nullopt;
    EingebettetesProfil profil;
    int anzahl = 0;
    for (const Abschnitt& a : z->abschnitte) {
        // Markers without a length field hold nothing here.
        if (a.ende - a.anfang < 4) continue;
        const uint8_t* p = jpeg.data() + a.anfang + 4;
        const std::size_t n = a.ende - a.anfang - 4;
        if (IstRahmen(a.marker) && profil.komponenten == 0 && n >= 6) profil.komponenten = p[5];
        if (a.marker != kApp2 || n < kStueckKopf || std::memcmp(p, kIccKennung, sizeof kIccKennung) != 0)
            continue;
        const int nummer = p[sizeof kIccKennung], gesamt = p[sizeof kIccKennung + 1];
        if (anzahl == 0) {
            if (gesamt == 0) return std::nullopt;
            anzahl = gesamt;
            profil.stuecke.assign(static_cast<std::size_t>(anzahl), Stueck{});
        }
        if (gesamt != anzahl || nummer < 1 || nummer > anzahl) return std::nullopt;
        Stueck& s = profil.stuecke[static_cast<std::size_t>(nummer - 1)];
        if (s.p) return std::nullopt;
        s = {p + kStueckKopf, n - kStueckKopf};
        profil.groesse += s.n;
    }
    if (anzahl == 0) return std::nullopt;
    for (const Stueck& s : profil.stuecke)
        if (!s.p) return std::nullopt;
    return profil;
}

// ---------------------------------------------------------------- the library's memory

// Every allocation of a conversion's context is counted and refused beyond
// its limit, so that a profile whose tables claim more than it holds fails
// instead of taking memory outside the budget.
struct Zaehlung {
    uint64_t erlaubt = 0;
    uint64_t belegt = 0;
};

struct Vorsatz {
    cmsUInt32Number groesse;
    bool gezaehlt;
};
constexpr std::size_t kVorsatz = alignof(std::max_align_t);
static_assert(sizeof(Vorsatz) <= kVorsatz);

Zaehlung* ZaehlungVon(cmsContext k) { return static_cast<Zaehlung*>(cmsGetContextUserData(k)); }

void* Hole(cmsContext k, cmsUInt32Number n) {
    Zaehlung* z = ZaehlungVon(k);
    if (z && n > z->erlaubt - z->belegt) return nullptr;
    void* roh = std::malloc(kVorsatz + n);
    if (!roh) return nullptr;
    const Vorsatz v{n, z != nullptr};
    std::memcpy(roh, &v, sizeof v);
    if (z) z->belegt += n;
    return static_cast<unsigned char*>(roh) + kVorsatz;
}

Vorsatz VorsatzVon(void* p) {
    Vorsatz v;
    std::memcpy(&v, static_cast<unsigned char*>(p) - kVorsatz, sizeof v);
    return v;
}

void Gib(cmsContext k, void* p) {
    if (!p) return;
    const Vorsatz v = VorsatzVon(p);
    if (v.gezaehlt)
        if (Zaehlung* z = ZaehlungVon(k)) z->belegt -= std::min<uint64_t>(v.groesse, z->belegt);
    std::free(static_cast<unsigned char*>(p) - kVorsatz);
}

void* Neu(cmsContext k, void* p, cmsUInt32Number n) {
    if (!p) return Hole(k, n);
    void* neu = Hole(k, n);
    if (!neu) return nullptr;
    std::memcpy(neu, p, std::min(n, VorsatzVon(p).groesse));
    Gib(k, p);
    return neu;
}

cmsPluginMemHandler& Speicherplugin() {
    static cmsPluginMemHandler plugin = [] {
        cmsPluginMemHandler p{};
        p.base.Magic = cmsPluginMagicNumber;
        p.base.ExpectedVersion = LCMS_VERSION;
        p.base.Type = cmsPluginMemHandlerSig;
        p.MallocPtr = Hole;
        p.FreePtr = Gib;
        p.ReallocPtr = Neu;
        return p;
    }();
    return plugin;
}

// A context of the library of its own: its memory counted, its errors
// kept silent (the file is then only not converted).
class Kontext {
public:
    explicit Kontext(uint64_t erlaubt)
        : zaehlung_(std::make_unique<Zaehlung>(Zaehlung{erlaubt, 0})),
          kontext_(cmsCreateContext(&Speicherplugin(), zaehlung_.get())) {}
    ~Kontext() {
        if (kontext_) cmsDeleteContext(kontext_);
    }
    Kontext(const Kontext&) = delete;
    Kontext& operator=(const Kontext&) = delete;
    cmsContext Get() const { return kontext_; }
    uint64_t Belegt() const { return zaehlung_->belegt; }

private:
    std::unique_ptr<Zaehlung> zaehlung_;
    cmsContext kontext_;
};

struct ProfilZu {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profil = std::unique_ptr<void, ProfilZu>;

struct TransformZu {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Transform = std::unique_ptr<void, TransformZu>;

bool Nahe(const uint8_t* a, const uint8_t* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > kToleranz) return false;
    return true;
}

// Whether the transform leaves colours where they are: a grid through the
// cube, every grey and every level of each primary alone.
bool LaesstRgbStehen(cmsHTRANSFORM t) {
    std::vector<uint8_t> proben;
    for (int b = 0; b <= 255; b += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int r = 0; r <= 255; r += 15)
                proben.insert(proben.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
    for (int v = 0; v <= 255; ++v) {
        const auto s = static_cast<uint8_t>(v);
        proben.insert(proben.end(), {s, s, s, s, 0, 0, 0, s, 0, 0, 0, s});
    }
    std::vector<uint8_t> aus(proben.size());
    cmsDoTransform(t, proben.data(), aus.data(), static_cast<cmsUInt32Number>(proben.size() / 3));
    return Nahe(proben.data(), aus.data(), proben.size());
}

}  // namespace

// ---------------------------------------------------------------- the conversion

struct Farbumwandlung::Zustand {
    explicit Zustand(uint64_t erlaubt) : kontext(erlaubt) {}
    int komponenten = 0;
    Kontext kontext;
    Transform umwandlung;  // goes before its context
    // A grey profile: the sRGB colour (B, G, R) of each level.
    std::array<std::array<uint8_t, 3>, 256> grau{};
    static_assert(sizeof grau == 3 * 256, "the library writes the table as one run of BGR triples");
};

Farbumwandlung::Farbumwandlung() = default;
Farbumwandlung::~Farbumwandlung() = default;
Farbumwandlung::Farbumwandlung(Farbumwandlung&&) noexcept = default;
Farbumwandlung& Farbumwandlung::operator=(Farbumwandlung&&) noexcept = default;

uint64_t Farbumwandlung::Bedarf(const std::vector<uint8_t>& jpeg) {
    const std::optional<EingebettetesProfil> profil = FindeProfil(jpeg);
    if (!profil) return 0;
    return (1 + kJeProfilbyte) * profil->groesse + kFesterBedarf;
}

// The conversion from the joined profile for a frame of so many
// components; nothing when it converts nothing.
std::shared_ptr<const Farbumwandlung::Zustand> Farbumwandlung::Baue(const std::vector<uint8_t>& bytes,
                                                                     int komponenten) {
    cmsUInt32Number eingang = 0;
    cmsColorSpaceSignature raum{};
    switch (komponenten) {
    case 1: eingang = TYPE_GRAY_8, raum = cmsSigGrayData; break;
    case 3: eingang = TYPE_BGR_8, raum = cmsSigRgbData; break;
    case 4: eingang = TYPE_CMYK_8_REV, raum = cmsSigCmykData; break;
    default: return nullptr;
    }
    auto z = std::make_shared<Zustand>(kJeProfilbyte * bytes.size() + kFesterBedarf);
    z->komponenten = komponenten;
    const cmsContext k = z->kontext.Get();
    if (!k) return nullptr;
    {
        const Profil quelle(cmsOpenProfileFromMemTHR(k, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
        if (!quelle || cmsGetColorSpace(quelle.get()) != raum) return nullptr;
        // Abstract profiles, links and named colours describe no device.
        const cmsProfileClassSignature klasse = cmsGetDeviceClass(quelle.get());
        if (klasse != cmsSigInputClass && klasse != cmsSigDisplayClass && klasse != cmsSigOutputClass &&
            klasse != cmsSigColorSpaceClass)
            return nullptr;
        const Profil srgb(cmsCreate_sRGBProfileTHR(k));
        if (!srgb) return nullptr;
        z->umwandlung.reset(cmsCreateTransformTHR(k, quelle.get(), eingang, srgb.get(), TYPE_BGR_8,
                                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION));
    }
    if (!z->umwandlung) return nullptr;
    if (z->komponenten == 1) {
        uint8_t stufen[256];
        for (int v = 0; v < 256; ++v) stufen[v] = static_cast<uint8_t>(v);
        cmsDoTransform(z->umwandlung.get(), stufen, z->grau.data(), 256);
        bool gleich = true;
        for (int v = 0; v < 256; ++v) {
            const uint8_t grau[3] = {stufen[v], stufen[v], stufen[v]};
            gleich = gleich && Nahe(grau, z->grau[static_cast<std::size_t>(v)].data(), 3);
        }
        if (gleich) return nullptr;
        // The table is all a grey source needs.
        z->umwandlung.reset();
    } else if (z->komponenten == 3 && LaesstRgbStehen(z->umwandlung.get())) {
        return nullptr;
    }
    return z;
}

Farbumwandlung Farbumwandlung::NachSrgb(const std::vector<uint8_t>& jpeg) {
    Farbumwandlung f;
    const std::optional<EingebettetesProfil> profil = FindeProfil(jpeg);
    if (!profil) return f;
    std::vector<uint8_t> bytes;
    bytes.reserve(profil->groesse);
    for (const Stueck& s : profil->stuecke) bytes.insert(bytes.end(), s.p, s.p + s.n);
    // The photos of a folder mostly come from one camera with one profile:
    // each thread keeps the last small profile with its conversion (or
    // that it converts nothing), so the library reads and optimises it
    // once. A large one is built for each file, within the memory budget.
    struct Letzte {
        std::vector<uint8_t> profil;
        int komponenten = 0;
        std::shared_ptr<const Zustand> zustand;
    };
    thread_local Letzte letzte;
    if (letzte.komponenten == profil->komponenten && letzte.profil == bytes) {
        f.zustand_ = letzte.zustand;
        return f;
    }
    f.zustand_ = Baue(bytes, profil->komponenten);
    constexpr uint64_t kHoechstensBehalten = uint64_t{1} << 20;
    if (bytes.size() <= kHoechstensBehalten && f.Speicher() <= kHoechstensBehalten) {
        letzte.profil = std::move(bytes);
        letzte.komponenten = profil->komponenten;
        letzte.zustand = f.zustand_;
    }
    return f;
}

int Farbumwandlung::Komponenten() const { return zustand_ ? zustand_->komponenten : 0; }

uint64_t Farbumwandlung::Speicher() const { return zustand_ ? zustand_->kontext.Belegt() : 0; }

void Farbumwandlung::WandleCmykZeile(const uint8_t* cmyk, int32_t breite, uint8_t* bgr) const noexcept {
    cmsDoTransform(zustand_->umwandlung.get(), cmyk, bgr, static_cast<cmsUInt32Number>(breite));
}

void Farbumwandlung::Wandle(Pixeldaten& bild) const {
    if (!zustand_ || zustand_->komponenten == 4) return;
    const Zustand& z = *zustand_;
    if (bild.format == Pixelformat::Palette) {
        std::vector<uint8_t> bgr, aus(3 * bild.palette.size());
        for (const Palettenfarbe& f : bild.palette) bgr.insert(bgr.end(), {f.b, f.g, f.r});
        if (z.komponenten == 1) {
            for (std::size_t i = 0; i < bild.palette.size(); ++i)
                std::copy_n(z.grau[bild.palette[i].r].data(), 3, aus.data() + 3 * i);
        } else {
            cmsDoTransform(z.umwandlung.get(), bgr.data(), aus.data(),
                           static_cast<cmsUInt32Number>(bild.palette.size()));
        }
        for (std::size_t i = 0; i < bild.palette.size(); ++i)
            bild.palette[i] = {aus[3 * i + 2], aus[3 * i + 1], aus[3 * i]};
        return;
    }
    std::vector<uint8_t> zeile(bild.Zeilenlaenge());
    for (int32_t y = 0; y < bild.hoehe; ++y) {
        uint8_t* p = bild.Zeile(y);
        if (z.komponenten == 1) {
            // A grey decode's pixels have three equal channels.
            for (int32_t x = 0; x < bild.breite; ++x) std::copy_n(z.grau[p[3 * x + 1]].data(), 3, p + 3 * x);
        } else {
            cmsDoTransform(z.umwandlung.get(), p, zeile.data(), static_cast<cmsUInt32Number>(bild.breite));
            std::copy(zeile.begin(), zeile.end(), p);
        }
    }
}

}  // namespace quendrix
