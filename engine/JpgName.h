// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quendrix {

// The JPG name rule, on the part of the path after its last separator with
// only A to Z lower-cased: it contains ".jpg" anywhere, or it ends in
// ".jpeg" or ".jpe". The ending rule keeps sidecars such as IMG_1.jpeg.xmp
// out. Names only: a folder named Urlaub.jpg passes (the run skips it).
bool IstJPGName(const std::string& pfad);

// How many of the paths pass IstJPGName.
int32_t ZaehleJPGDateien(const std::vector<std::string>& pfade);

}  // namespace quendrix
