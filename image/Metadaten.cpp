// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Metadaten.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include <libexif/exif-data.h>

#include "image/Ausrichtung.h"

namespace quendrix {

namespace {

constexpr uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp2 = 0xE2, kApp14 = 0xEE, kKommentar = 0xFE, kScan = 0xDA;
// A segment's length field counts itself: at most 65535 - 2 bytes of payload.
constexpr std::size_t kHoechstensNutzdaten = 65533;
// The chunk number of an ICC chunk is one byte.
constexpr std::size_t kHoechstensIccStuecke = 255;

const char kExifKennung[] = "Exif\0";             // with its second NUL: 6 bytes
const char kXmpKennung[] = "http://ns.adobe.com/xap/1.0/";  // followed by NUL
// The rest of an XMP packet too large for one segment, in pieces after it.
const char kXmpErweiterungKennung[] = "http://ns.adobe.com/xmp/extension/";  // followed by NUL
const char kIccKennung[] = "ICC_PROFILE";         // followed by NUL
const char kJfifKennung[] = "JFIF";               // followed by NUL
// The Adobe segment's identifier is followed by its version, no NUL.
constexpr char kAdobeKennung[5] = {'A', 'd', 'o', 'b', 'e'};
// Identifier, version, two flag words and the colour transform: all a
// decoder reads of the Adobe segment. A writer may put anything after it.
constexpr std::size_t kAdobeLaenge = 12;

bool IstAppOderKommentar(uint8_t m) { return (m >= kApp0 && m <= 0xEF) || m == kKommentar; }

// Whether the payload starts with the identifier and its terminating NUL.
template <std::size_t N>
bool BeginntMit(const uint8_t* p, std::size_t n, const char (&kennung)[N]) {
    return n >= N && std::memcmp(p, kennung, N) == 0;
}

struct Nutzdaten {
    const uint8_t* p = nullptr;
    std::size_t n = 0;
};

Nutzdaten NutzdatenVon(const std::vector<uint8_t>& bytes, const Abschnitt& a) {
    return {bytes.data() + a.anfang + 4, a.ende - a.anfang - 4};
}

// What the segments before the first scan hold of the metadata.
struct Quellmetadaten {
    Nutzdaten exif, xmp;
    std::vector<Nutzdaten> xmpErweiterung, icc;
};

Quellmetadaten SammleMetadaten(const std::vector<uint8_t>& bytes, const Zerlegung& z) {
    Quellmetadaten q;
    for (const Abschnitt& a : z.abschnitte) {
        if (a.marker == kScan) break;
        if (a.marker != kApp1 && a.marker != kApp2) continue;
        const Nutzdaten d = NutzdatenVon(bytes, a);
        if (a.marker == kApp1 && !q.exif.p && BeginntMit(d.p, d.n, kExifKennung)) q.exif = d;
        else if (a.marker == kApp1 && !q.xmp.p && BeginntMit(d.p, d.n, kXmpKennung)) q.xmp = d;
        else if (a.marker == kApp1 && BeginntMit(d.p, d.n, kXmpErweiterungKennung)) q.xmpErweiterung.push_back(d);
        // Identifier, chunk number and count before the profile's bytes.
        else if (a.marker == kApp2 && d.n > sizeof kIccKennung + 2 && BeginntMit(d.p, d.n, kIccKennung) &&
                 q.icc.size() < kHoechstensIccStuecke)
            q.icc.push_back(d);
    }
    return q;
}

void HaengeAn(std::vector<uint8_t>& aus, const uint8_t* p, std::size_t n) { aus.insert(aus.end(), p, p + n); }

void HaengeSegmentAn(std::vector<uint8_t>& aus, uint8_t marker, const uint8_t* p, std::size_t n) {
    const std::size_t laenge = n + 2;
    const uint8_t kopf[4] = {0xFF, marker, static_cast<uint8_t>(laenge >> 8), static_cast<uint8_t>(laenge & 0xFF)};
    HaengeAn(aus, kopf, sizeof kopf);
    HaengeAn(aus, p, n);
}

// ---------------------------------------------------------------- EXIF over libexif

struct ExifFreigabe {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};
using Exifdaten = std::unique_ptr<ExifData, ExifFreigabe>;

// An empty block that is read and written as it stands: the library's
// default would add the tags the standard calls mandatory.
Exifdaten NeueExifdaten() {
    Exifdaten d(exif_data_new());
    if (!d) throw std::bad_alloc();
    exif_data_unset_option(d.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    return d;
}

void LeereIfd(ExifContent* inhalt) {
    while (inhalt->count > 0) exif_content_remove_entry(inhalt, inhalt->entries[inhalt->count - 1]);
}

// A new entry of the block with a copy of the value's bytes.
void SetzeEintrag(ExifData* d, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long anzahl,
                  const void* wert, std::size_t groesse) {
    std::unique_ptr<ExifMem, void (*)(ExifMem*)> mem(exif_mem_new_default(), exif_mem_unref);
    if (!mem) throw std::bad_alloc();
    ExifEntry* e = exif_entry_new_mem(mem.get());
    if (!e) throw std::bad_alloc();
    e->data = static_cast<unsigned char*>(exif_mem_alloc(mem.get(), static_cast<ExifLong>(groesse)));
    if (!e->data) {
        exif_entry_unref(e);
        throw std::bad_alloc();
    }
    std::memcpy(e->data, wert, groesse);
    e->size = static_cast<unsigned int>(groesse);
    e->tag = tag;
    e->format = format;
    e->components = anzahl;
    exif_content_add_entry(d->ifd[ifd], e);
    exif_entry_unref(e);  // the block holds it now
}

void SetzeOrientierung(ExifData* d, int orientierung) {
    ExifContent* ifd0 = d->ifd[EXIF_IFD_0];
    if (ExifEntry* e = exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION)) {
        if (e->format == EXIF_FORMAT_SHORT && e->components == 1 && e->size == 2) {
            exif_set_short(e->data, exif_data_get_byte_order(d), static_cast<ExifShort>(orientierung));
            return;
        }
        exif_content_remove_entry(ifd0, e);
    }
    unsigned char wert[2];
    exif_set_short(wert, exif_data_get_byte_order(d), static_cast<ExifShort>(orientierung));
    SetzeEintrag(d, EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, 1, wert, sizeof wert);
}

// The block's bytes with the "Exif" identifier, as an APP1 segment holds
// them; empty when it cannot be written or would not fit in one segment.
std::vector<uint8_t> Gespeichert(ExifData* d) {
    unsigned char* puffer = nullptr;
    unsigned int groesse = 0;
    exif_data_save_data(d, &puffer, &groesse);
    // The block's default allocator is malloc's.
    std::unique_ptr<unsigned char, void (*)(void*)> frei(puffer, std::free);
    if (!puffer || groesse == 0 || groesse > kHoechstensNutzdaten) return {};
    return std::vector<uint8_t>(puffer, puffer + groesse);
}

Exifdaten LadeExif(const Nutzdaten& exif) {
    Exifdaten d = NeueExifdaten();
    // Tags the library does not know are left out as it reads (its default).
    exif_data_load_data(d.get(), exif.p, static_cast<unsigned int>(exif.n));
    return d;
}

// A text tag of the EXIF IFD when it is short printable ASCII; else empty.
std::string DatumsText(ExifData* d, ExifTag tag) {
    const ExifEntry* e = exif_content_get_entry(d->ifd[EXIF_IFD_EXIF], tag);
    constexpr std::size_t kHoechstens = 64;
    if (!e || e->format != EXIF_FORMAT_ASCII || !e->data || e->size == 0 || e->size > kHoechstens) return {};
    std::string text;
    for (unsigned int i = 0; i < e->size && e->data[i] != 0; ++i) {
        if (e->data[i] < 0x20 || e->data[i] > 0x7E) return {};
        text += static_cast<char>(e->data[i]);
    }
    return text;
}

// A block of its own holding only the capture date's tags the source has,
// and the orientation; nothing when there is no date and the orientation
// is the default.
std::vector<uint8_t> DatumsExif(const Nutzdaten& exif, int orientierung) {
    static const ExifTag kDatumstags[] = {EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_TAG_OFFSET_TIME_ORIGINAL,
                                          EXIF_TAG_SUB_SEC_TIME_ORIGINAL};
    std::string werte[3];
    bool etwas = false;
    if (exif.p) {
        const Exifdaten quelle = LadeExif(exif);
        for (int i = 0; i < 3; ++i) {
            werte[i] = DatumsText(quelle.get(), kDatumstags[i]);
            etwas = etwas || !werte[i].empty();
        }
    }
    if (!etwas && orientierung == 1) return {};
    const Exifdaten neu = NeueExifdaten();
    exif_data_set_byte_order(neu.get(), EXIF_BYTE_ORDER_INTEL);
    SetzeOrientierung(neu.get(), orientierung);
    for (int i = 0; i < 3; ++i) {
        if (werte[i].empty()) continue;
        // ASCII values end with their NUL.
        SetzeEintrag(neu.get(), EXIF_IFD_EXIF, kDatumstags[i], EXIF_FORMAT_ASCII, werte[i].size() + 1,
                     werte[i].c_str(), werte[i].size() + 1);
    }
    return Gespeichert(neu.get());
}

// What `alle` keeps of the block without the place: the camera and its
// settings, the lens, the times, the author and the rights, the colour
// space and the pixel size. Everything else may name a place or a device
// (serial numbers, the owner, free texts such as the description, the
// maker's own data, XMP, IPTC or Photoshop resources stored in the block)
// or is not known to be harmless. The man page lists the same.
constexpr ExifTag kIfd0OhneOrt[] = {
    EXIF_TAG_MAKE,        EXIF_TAG_MODEL,           EXIF_TAG_ORIENTATION, EXIF_TAG_X_RESOLUTION,
    EXIF_TAG_Y_RESOLUTION, EXIF_TAG_RESOLUTION_UNIT, EXIF_TAG_SOFTWARE,    EXIF_TAG_DATE_TIME,
    EXIF_TAG_ARTIST,      EXIF_TAG_COPYRIGHT,
};
constexpr ExifTag kExifIfdOhneOrt[] = {
    EXIF_TAG_EXPOSURE_TIME,
    EXIF_TAG_FNUMBER,
    EXIF_TAG_EXPOSURE_PROGRAM,
    EXIF_TAG_ISO_SPEED_RATINGS,
    EXIF_TAG_SENSITIVITY_TYPE,
    EXIF_TAG_STANDARD_OUTPUT_SENSITIVITY,
    EXIF_TAG_RECOMMENDED_EXPOSURE_INDEX,
    EXIF_TAG_ISO_SPEED,
    EXIF_TAG_EXIF_VERSION,
    EXIF_TAG_DATE_TIME_ORIGINAL,
    EXIF_TAG_DATE_TIME_DIGITIZED,
    EXIF_TAG_OFFSET_TIME,
    EXIF_TAG_OFFSET_TIME_ORIGINAL,
    EXIF_TAG_OFFSET_TIME_DIGITIZED,
    EXIF_TAG_SHUTTER_SPEED_VALUE,
    EXIF_TAG_APERTURE_VALUE,
    EXIF_TAG_BRIGHTNESS_VALUE,
    EXIF_TAG_EXPOSURE_BIAS_VALUE,
    EXIF_TAG_MAX_APERTURE_VALUE,
    EXIF_TAG_SUBJECT_DISTANCE,
    EXIF_TAG_METERING_MODE,
    EXIF_TAG_LIGHT_SOURCE,
    EXIF_TAG_FLASH,
    EXIF_TAG_FOCAL_LENGTH,
    EXIF_TAG_SUB_SEC_TIME,
    EXIF_TAG_SUB_SEC_TIME_ORIGINAL,
    EXIF_TAG_SUB_SEC_TIME_DIGITIZED,
    EXIF_TAG_FLASH_PIX_VERSION,
    EXIF_TAG_COLOR_SPACE,
    EXIF_TAG_PIXEL_X_DIMENSION,
    EXIF_TAG_PIXEL_Y_DIMENSION,
    EXIF_TAG_FOCAL_PLANE_X_RESOLUTION,
    EXIF_TAG_FOCAL_PLANE_Y_RESOLUTION,
    EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT,
    EXIF_TAG_EXPOSURE_INDEX,
    EXIF_TAG_SENSING_METHOD,
    EXIF_TAG_FILE_SOURCE,
    EXIF_TAG_SCENE_TYPE,
    EXIF_TAG_CUSTOM_RENDERED,
    EXIF_TAG_EXPOSURE_MODE,
    EXIF_TAG_WHITE_BALANCE,
    EXIF_TAG_DIGITAL_ZOOM_RATIO,
    EXIF_TAG_FOCAL_LENGTH_IN_35MM_FILM,
    EXIF_TAG_SCENE_CAPTURE_TYPE,
    EXIF_TAG_GAIN_CONTROL,
    EXIF_TAG_CONTRAST,
    EXIF_TAG_SATURATION,
    EXIF_TAG_SHARPNESS,
    EXIF_TAG_SUBJECT_DISTANCE_RANGE,
    EXIF_TAG_LENS_SPECIFICATION,
    EXIF_TAG_LENS_MAKE,
    EXIF_TAG_LENS_MODEL,
};

template <std::size_t N>
void BehalteNur(ExifContent* inhalt, const ExifTag (&erlaubt)[N]) {
    for (unsigned int i = inhalt->count; i > 0; --i) {
        ExifEntry* e = inhalt->entries[i - 1];
        if (std::find(std::begin(erlaubt), std::end(erlaubt), e->tag) == std::end(erlaubt))
            exif_content_remove_entry(inhalt, e);
    }
}

// The source's block as the library reads it, without the thumbnail's IFD
// and bytes, with the orientation set; without the place (mitOrt false)
// only the tags named above; for new pixels (verkleinert) without the
// source's pixel size, which no longer holds.
std::vector<uint8_t> GefilterteExif(const Nutzdaten& exif, bool mitOrt, int orientierung, bool verkleinert) {
    if (!exif.p) return {};
    const Exifdaten d = LadeExif(exif);
    LeereIfd(d->ifd[EXIF_IFD_1]);
    if (verkleinert)
        for (ExifTag tag : {EXIF_TAG_PIXEL_X_DIMENSION, EXIF_TAG_PIXEL_Y_DIMENSION})
            if (ExifEntry* e = exif_content_get_entry(d->ifd[EXIF_IFD_EXIF], tag))
                exif_content_remove_entry(d->ifd[EXIF_IFD_EXIF], e);
    // The block's default allocator is malloc's.
    std::free(d->data);
    d->data = nullptr;
    d->size = 0;
    if (!mitOrt) {
        BehalteNur(d->ifd[EXIF_IFD_0], kIfd0OhneOrt);
        BehalteNur(d->ifd[EXIF_IFD_EXIF], kExifIfdOhneOrt);
        LeereIfd(d->ifd[EXIF_IFD_GPS]);
        LeereIfd(d->ifd[EXIF_IFD_INTEROPERABILITY]);
    }
    bool etwas = false;
    for (ExifContent* ifd : d->ifd) etwas = etwas || ifd->count > 0;
    if (!etwas) return {};
    if (orientierung != 1 || exif_content_get_entry(d->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        SetzeOrientierung(d.get(), orientierung);
    return Gespeichert(d.get());
}

std::vector<uint8_t> Segmente(const Quellmetadaten& q, Metadatenwahl wahl, bool mitOrt, int orientierung,
                              bool verkleinert) {
    std::vector<uint8_t> aus;
    if (wahl == Metadatenwahl::Keine) return aus;
    const std::vector<uint8_t> exif =
        wahl == Metadatenwahl::Datum ? DatumsExif(q.exif, orientierung)
                                      : GefilterteExif(q.exif, mitOrt, orientierung, verkleinert);
    if (!exif.empty()) HaengeSegmentAn(aus, kApp1, exif.data(), exif.size());
    // XMP may name the place in many ways (coordinates, city, country), so
    // without the location it is left out whole; with it, whole, with the
    // pieces of a packet too large for one segment.
    if (wahl == Metadatenwahl::Alle && mitOrt && q.xmp.p) {
        HaengeSegmentAn(aus, kApp1, q.xmp.p, q.xmp.n);
        for (const Nutzdaten& stueck : q.xmpErweiterung) HaengeSegmentAn(aus, kApp1, stueck.p, stueck.n);
    }
    // Unchanged pixels (a copy) are still in the profile's colours: without
    // it a viewer would show them shifted.
    if (wahl == Metadatenwahl::Alle || !verkleinert)
        for (const Nutzdaten& stueck : q.icc) HaengeSegmentAn(aus, kApp2, stueck.p, stueck.n);
    return aus;
}

int Orientierung(const Nutzdaten& exif) {
    return exif.p ? LeseOrientierung(std::vector<uint8_t>(exif.p, exif.p + exif.n)) : 1;
}

}  // namespace

std::vector<uint8_t> MetadatenSegmente(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt,
                                       int orientierung, bool mitFarbprofil) {
    if (wahl == Metadatenwahl::Keine) return {};
    const std::optional<Zerlegung> z = ZerlegeJpeg(quelle, true);
    if (!z) return {};
    Quellmetadaten q = SammleMetadaten(quelle, *z);
    if (!mitFarbprofil) q.icc.clear();
    return Segmente(q, wahl, mitOrt, orientierung, true);
}

void FuegeSegmenteEin(std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segmente) {
    if (segmente.empty() || jpeg.size() < 6 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[2] != 0xFF ||
        jpeg[3] != kApp0)
        return;
    const std::size_t nachJfif = 4 + (static_cast<std::size_t>(jpeg[4]) << 8 | jpeg[5]);
    if (nachJfif > jpeg.size()) return;
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(nachJfif), segmente.begin(), segmente.end());
}

std::optional<Umschrieb> SchreibeMetadatenUm(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt) {
    const std::optional<Zerlegung> z = ZerlegeJpeg(quelle, false);
    if (!z) return std::nullopt;
    const Quellmetadaten q = SammleMetadaten(quelle, *z);
    Umschrieb u;
    u.bytes.reserve(quelle.size());
    u.bytes = {0xFF, 0xD8};
    // The JFIF segment says how the pixels' aspect is meant; its thumbnail
    // (rarely there) is dropped.
    if (!z->abschnitte.empty() && z->abschnitte[0].marker == kApp0) {
        const Nutzdaten jfif = NutzdatenVon(quelle, z->abschnitte[0]);
        constexpr std::size_t kOhneVorschau = 12;  // identifier, version, unit, density
        if (jfif.n >= kOhneVorschau + 2 && BeginntMit(jfif.p, jfif.n, kJfifKennung)) {
            uint8_t neu[kOhneVorschau + 2] = {};
            std::memcpy(neu, jfif.p, kOhneVorschau);
            HaengeSegmentAn(u.bytes, kApp0, neu, sizeof neu);
        }
    }
    const std::vector<uint8_t> segmente = Segmente(q, wahl, mitOrt, Orientierung(q.exif), false);
    HaengeAn(u.bytes, segmente.data(), segmente.size());
    for (const Abschnitt& a : z->abschnitte) {
        // The Adobe segment is no metadata: it tells how the colour
        // components are stored, and a decoder guesses wrongly without it.
        // Only what a decoder reads of it goes along.
        if (IstAppOderKommentar(a.marker)) {
            const Nutzdaten d = NutzdatenVon(quelle, a);
            if (a.marker == kApp14 && d.n >= kAdobeLaenge &&
                std::memcmp(d.p, kAdobeKennung, sizeof kAdobeKennung) == 0)
                HaengeSegmentAn(u.bytes, kApp14, d.p, kAdobeLaenge);
            continue;
        }
        HaengeAn(u.bytes, quelle.data() + a.anfang, a.ende - a.anfang);
    }
    u.vollstaendig = z->endeGefunden;
    return u;
}

}  // namespace quendrix
