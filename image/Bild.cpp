// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps and pictures: everything of them that does not call libjpeg.
#include "image/Bild.h"

#include <memory>

#include "image/Pixelbild.h"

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

void TJPEGImage::Beanspruche(uint64_t bytes, const Abbruch* abbruch) {
    if (!reservierung_) reservierung_ = std::make_shared<Speicherbudget::Reservierung>();
    *reservierung_ = Speicherbudget::Prozess().Reserviere(bytes, abbruch, reservierung_.get());
}

void FromBitmap(TJPEGImage& bild, const TBitmap& bitmap) {
    auto neu = std::make_unique<TBitmap>();
    neu->Assign(bitmap);
    bild.daten_ = std::make_shared<TJPEGData>();
    bild.bitmap_ = std::move(neu);
}

}  // namespace quendrix
