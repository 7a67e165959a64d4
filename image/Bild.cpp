// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps, pictures and memory buffer operations: everything of the codec
// that does not call libjpeg.
#include "image/Bild.h"

#include "platform/Dateisystem.h"

namespace quendrix {

TBitmap::TBitmap() : bild_(std::make_shared<Pixelbild>()) {}

TBitmap::TBitmap(Pixelbild bild) : bild_(std::make_shared<Pixelbild>(std::move(bild))) {}

Pixelbild& TBitmap::PixelZumAendern() {
    // Bitmaps are never shared between threads, so the count is exact here.
    if (bild_.use_count() > 1) bild_ = std::make_shared<Pixelbild>(*bild_);
    return *bild_;
}

TJPEGImage::TJPEGImage() : daten_(std::make_shared<TJPEGData>()) {}

int32_t PixelWidth(const TJPEGImage& bild) {
    return bild.HatBitmap() ? bild.Bitmap()->Width() : bild.Daten().breite;
}

int32_t PixelHeight(const TJPEGImage& bild) {
    return bild.HatBitmap() ? bild.Bitmap()->Height() : bild.Daten().hoehe;
}

TBitmap ToBitmap(TJPEGImage& bild) {
    if (!bild.bitmap_) DecodePixels(bild);
    TBitmap b;
    b.Assign(*bild.bitmap_);
    return b;
}

void FromBitmap(TJPEGImage& bild, const TBitmap& bitmap) {
    auto neu = std::make_unique<TBitmap>();
    neu->Assign(bitmap);
    bild.daten_ = std::make_shared<TJPEGData>();
    bild.bitmap_ = std::move(neu);
}

TJPEGImage CopyPicture(const TJPEGImage& bild) {
    TJPEGImage kopie;
    kopie.daten_ = bild.daten_;
    if (bild.bitmap_) {
        kopie.bitmap_ = std::make_unique<TBitmap>();
        kopie.bitmap_->Assign(*bild.bitmap_);
        kopie.reservierung_ = bild.reservierung_;
    }
    return kopie;
}

void ClearBuffer(TMemoryStream& puffer) { puffer.Clear(); }

int64_t BufferSize(const TMemoryStream& puffer) { return puffer.Size(); }

void SaveBufferToFile(const TMemoryStream& puffer, const std::string& pfad) {
    // An empty buffer still leaves an empty file behind.
    static const uint8_t nichts = 0;
    const uint8_t* daten = puffer.Size() > 0 ? puffer.Memory() : &nichts;
    SchreibeDateiSicher(pfad, daten, static_cast<std::size_t>(puffer.Size()));
}

}  // namespace quendrix
