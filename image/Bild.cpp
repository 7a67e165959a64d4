// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel images and pictures: everything of them that does not call libjpeg.
#include "image/Bild.h"

#include <memory>

#include "image/Pixelbild.h"

namespace quendrix {

Pixelbild::Pixelbild() : daten_(std::make_shared<Pixeldaten>()) {}

Pixelbild::Pixelbild(Pixeldaten daten) : daten_(std::make_shared<Pixeldaten>(std::move(daten))) {}

Pixeldaten& Pixelbild::DatenZumAendern() {
    // Pixel images are never shared between threads, so the count is exact
    // here.
    if (daten_.use_count() > 1) daten_ = std::make_shared<Pixeldaten>(*daten_);
    return *daten_;
}

Jpegbild::Jpegbild() : daten_(std::make_shared<Jpegdaten>()) {}

int32_t Pixelbreite(const Jpegbild& bild) {
    return bild.HatPixel() ? bild.Pixel()->Breite() : bild.Daten().breite;
}

int32_t Pixelhoehe(const Jpegbild& bild) {
    return bild.HatPixel() ? bild.Pixel()->Hoehe() : bild.Daten().hoehe;
}

Pixelbild AlsPixelbild(Jpegbild& bild) {
    if (!bild.pixel_) DekodierePixel(bild);
    Pixelbild b;
    b.Uebernimm(*bild.pixel_);
    return b;
}

void Jpegbild::Beanspruche(uint64_t bytes, const Abbruch* abbruch) {
    if (!reservierung_) reservierung_ = std::make_shared<Speicherbudget::Reservierung>();
    *reservierung_ = Speicherbudget::Prozess().Reserviere(bytes, abbruch, reservierung_.get());
}

void UebernimmPixelbild(Jpegbild& bild, const Pixelbild& pixel) {
    auto neu = std::make_unique<Pixelbild>();
    neu->Uebernimm(pixel);
    bild.daten_ = std::make_shared<Jpegdaten>();
    bild.pixel_ = std::move(neu);
}

}  // namespace quendrix
