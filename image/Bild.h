// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel images, pictures and the codec operations over libjpeg.
//
// A TBitmap shares its pixel image with the bitmaps it was assigned from;
// the first change through one of them gives it a private copy, so a bitmap
// never changes because of work on another one. A TJPEGImage holds a shared
// JPEG data record (the file's or the last encoding's bytes) and, once
// decoded, a pixel image of its own.
//
// None of these types is shared between threads; separate pictures may be
// worked on by separate threads at the same time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/Speicherbudget.h"
#include "image/Zeitanteile.h"
#include "platform/Speicherstrom.h"

namespace quendrix {

enum class Pixelformat { pf8bit, pf24bit };

struct Palettenfarbe {
    uint8_t r = 0, g = 0, b = 0;
};

// Rows top-down, tightly packed: 24-bit pixels as blue, green, red bytes,
// 8-bit pixels as indices into the palette.
struct Pixelbild {
    int32_t breite = 0;
    int32_t hoehe = 0;
    Pixelformat format = Pixelformat::pf24bit;
    std::vector<Palettenfarbe> palette;  // 8-bit only, up to 256 entries
    std::vector<uint8_t> daten;

    int BytesProPixel() const { return format == Pixelformat::pf24bit ? 3 : 1; }
    std::size_t Zeilenlaenge() const { return static_cast<std::size_t>(breite) * BytesProPixel(); }
    uint8_t* Zeile(int32_t y) { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
    const uint8_t* Zeile(int32_t y) const { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
};

class TBitmap {
public:
    TBitmap();
    explicit TBitmap(Pixelbild bild);

    int32_t Width() const { return bild_->breite; }
    int32_t Height() const { return bild_->hoehe; }
    Pixelformat Format() const { return bild_->format; }

    const Pixelbild& Pixel() const { return *bild_; }
    // A private copy first when the pixel image is shared.
    Pixelbild& PixelZumAendern();

    // Shares the other bitmap's pixel image (no copy until a change).
    void Assign(const TBitmap& andere) { bild_ = andere.bild_; }
    bool TeiltMit(const TBitmap& andere) const { return bild_ == andere.bild_; }

private:
    std::shared_ptr<Pixelbild> bild_;
};

// The JPEG data record of a picture.
struct TJPEGData {
    std::vector<uint8_t> bytes;   // one complete JPEG file, or empty
    int32_t breite = 0;
    int32_t hoehe = 0;
    bool grau = false;            // single-component grey source
    std::vector<uint8_t> exif;    // payload of the first APP1 "Exif" segment, when decoded
    bool beschaedigt = false;     // the decode met corrupt or missing data
};

class TJPEGImage {
public:
    TJPEGImage();  // new empty record, no pixel image, quality 90

    uint8_t Quality() const { return qualitaet_; }
    const TJPEGData& Daten() const { return *daten_; }
    bool HatBitmap() const { return bitmap_ != nullptr; }
    const TBitmap* Bitmap() const { return bitmap_.get(); }

private:
    friend TJPEGImage LoadJpeg(const std::string&);
    friend TJPEGImage LadeJpegAusSpeicher(std::vector<uint8_t>);
    friend void DecodePixels(TJPEGImage&, bool);
    friend TBitmap ToBitmap(TJPEGImage&);
    friend void FromBitmap(TJPEGImage&, const TBitmap&);
    friend TJPEGImage CopyPicture(const TJPEGImage&);
    friend void EncodeJpeg(TJPEGImage&, uint8_t, TMemoryStream&);

    std::shared_ptr<TJPEGData> daten_;
    std::unique_ptr<TBitmap> bitmap_;
    // The decode's share of the process's memory budget, held while the
    // picture (or a copy sharing its pixels) lives.
    std::shared_ptr<Speicherbudget::Reservierung> reservierung_;
    uint8_t qualitaet_ = 90;
};

// The whole file as the picture's JPEG bytes; the header gives width,
// height and the grey flag. Decodes nothing. An empty file loads as 0 x 0.
TJPEGImage LoadJpeg(const std::string& pfad);
// The same from bytes in memory (tests, fuzzing).
TJPEGImage LadeJpegAusSpeicher(std::vector<uint8_t> bytes);

// Full-size pixel image from the JPEG bytes; nothing when there is one
// already. Keeps the APP1 Exif payload in the data record. EJPEG on failure
// (the picture then keeps an empty or partly filled pixel image);
// EOutOfMemory, before the pixel image is made, when the decode would need
// more than the whole memory budget of the process (2 GiB, see Jpeg.cpp);
// waits while other threads' decodes hold so much of it that this one's
// share would not fit. The picture holds its share while it lives. With
// achtBit a colour decode is quantised to at most 236 colours (the desktop
// program on a screen of 256 colours); four-component (CMYK) sources still
// decode to 24 bits.
void DecodePixels(TJPEGImage& bild, bool achtBit = false);

int32_t PixelWidth(const TJPEGImage& bild);
int32_t PixelHeight(const TJPEGImage& bild);
inline int32_t PixelWidth(const TBitmap& b) { return b.Width(); }
inline int32_t PixelHeight(const TBitmap& b) { return b.Height(); }

// A bitmap sharing the picture's pixel image (decoded first if needed).
TBitmap ToBitmap(TJPEGImage& bild);

// Area-average reduction of the whole source onto a new 24-bit bitmap of
// breite x hoehe: every target pixel is the exact area-weighted mean of the
// source pixels under it. Sides of 0 give an empty bitmap.
TBitmap HalftoneStretch(const TBitmap& quelle, int32_t breite, int32_t hoehe);

// The halftone stretch fed one source row at a time, top to bottom: the same
// bytes as HalftoneStretch, without the whole source in memory. A target row
// is finished as soon as the source rows under it are in. The row sums are
// kept from one picture to the next, so a worker reuses them.
class Flaechenmittel {
public:
    // A new breite x hoehe target for a source of quellBreite x quellHoehe
    // (all sides at least 1, the source at most 2^47 pixels).
    void Beginne(int32_t quellBreite, int32_t quellHoehe, int32_t breite, int32_t hoehe);
    // The next source row: quellBreite pixels, 24-bit BGR.
    void NimmZeile(const uint8_t* bgr);
    bool Fertig() const { return zeile_ == qh_; }
    // Bytes its buffers and the target take at most.
    static uint64_t Bedarf(int32_t quellBreite, int32_t breite, int32_t hoehe);
    // The target once every source row is in (rows not reached stay black).
    Pixelbild NimmErgebnis() { return std::move(ziel_); }

private:
    template <class Summe>
    void NimmGewichtet(std::vector<Summe>& rand, const uint8_t* bgr, uint32_t gewicht);
    template <class Summe>
    void FalteInnen(std::vector<Summe>& rand);
    template <class Summe>
    void SchliesseZeileAb(int64_t t, std::vector<Summe>& rand, std::vector<Summe>& spalten);

    int64_t qb_ = 0, qh_ = 0, zb_ = 0, zh_ = 0;
    int64_t zeile_ = 0;  // index of the next source row
    int64_t offen_ = -1;  // the target row taking source rows, or -1
    // Per source column and channel, for the open target row: the plain sum
    // of up to 257 source rows lying wholly inside it (each weighs zh_), and
    // the weighted sum of the rest. Empty flags stand for zeros, so nothing
    // is cleared between target rows. The weighted sums of a target row add
    // up to at most 255 * qh_: 32 bits unless the source is taller than
    // 16.8 million rows (breit_).
    std::vector<uint16_t> innen_;
    std::vector<uint32_t> rand32_, spalten32_;
    std::vector<uint64_t> rand64_, spalten64_;
    bool breit_ = false;
    bool innenLeer_ = true, randLeer_ = true;
    int innenZeilen_ = 0;
    // Per target column: first and last source column, their weights; the
    // columns between them add up in 32 bits (innen32_) or in 64.
    std::vector<uint32_t> erste_, letzte_;
    bool innen32_ = false;
    std::vector<uint64_t> gewichtErste_, gewichtLetzte_;
    // The rounded mean: (summe + teiler/2) / teiler by a multiplication.
    uint64_t teiler_ = 1, faktor_ = 1;
    int verschiebung_ = 0;
    Pixelbild ziel_;
};

// What a worker keeps from one streamed decode to the next: the band of
// decoded rows, a row in BGR, the reduction's sums. Never shared between
// threads.
struct Dekodierspeicher {
    std::vector<uint8_t> band;
    std::vector<uint8_t> bgr;
    Flaechenmittel mittel;
};

// A decode that reduces on the way: the rows go from the library straight
// into the area-average reduction, a band at a time, so the full-size picture
// never exists. The result has the bytes of DecodePixels followed by
// HalftoneStretch, for every source DecodePixels takes (grey and the 8-bit
// decode through their palette, CMYK converted to BGR). The memory budget
// covers only what cannot stream: the library's whole-image buffers of a
// progressive file or of the 8-bit default's colour quantiser.
class VerkleinerndeDekodierung {
public:
    // Reads the header, keeping the APP1 Exif payload; the bytes must outlive
    // the object. achtBit as for DecodePixels. Errors as LadeJpegAusSpeicher
    // and DecodePixels.
    VerkleinerndeDekodierung(const std::vector<uint8_t>& bytes, Dekodierspeicher& speicher, bool achtBit);
    ~VerkleinerndeDekodierung();
    VerkleinerndeDekodierung(const VerkleinerndeDekodierung&) = delete;
    VerkleinerndeDekodierung& operator=(const VerkleinerndeDekodierung&) = delete;

    // Size of the full decode, as stored (not turned upright).
    int32_t Breite() const;
    int32_t Hoehe() const;
    const std::vector<uint8_t>& Exif() const;
    // After Verkleinere: the library met corrupt or missing data (the rows
    // it could not read are grey).
    bool Beschaedigt() const;

    // Decodes every row onto a breite x hoehe 24-bit bitmap (each side from
    // 1 to the decoded one). Once per object. EJPEG on failure, EOutOfMemory
    // beyond the budget. The time of the library and of the reduction is
    // added to zeiten.
    TBitmap Verkleinere(int32_t breite, int32_t hoehe, Zeitanteile& zeiten);

private:
    struct Zustand;
    std::unique_ptr<Zustand> zustand_;
    Dekodierspeicher& speicher_;
};

// The picture drops its JPEG bytes (new empty record) and takes the
// bitmap's pixel image, shared. Quality unchanged.
void FromBitmap(TJPEGImage& bild, const TBitmap& bitmap);

// New picture with quality 90, sharing the data record and the pixel image.
TJPEGImage CopyPicture(const TJPEGImage& bild);

// Sets the quality, encodes the pixel image afresh into a new data record
// and writes those bytes into the buffer at its position. A missing or
// empty pixel image gives 0 bytes and no error. Quality bytes: 0 acts as
// 1, 101 to 255 act as 100.
void EncodeJpeg(TJPEGImage& bild, uint8_t qualitaet, TMemoryStream& puffer);

// The encoding EncodeJpeg makes of a pixel image, straight into bytes
// (replaced; their capacity is kept, so a buffer used for attempt after
// attempt is not allocated anew). An empty image gives no bytes.
void KodiereJpeg(const Pixelbild& pixel, uint8_t qualitaet, std::vector<uint8_t>& bytes);

void ClearBuffer(TMemoryStream& puffer);
int64_t BufferSize(const TMemoryStream& puffer);
// Writes all bytes of the buffer to the file, whole or not at all
// (SchreibeDateiSicher).
void SaveBufferToFile(const TMemoryStream& puffer, const std::string& pfad);

}  // namespace quendrix
