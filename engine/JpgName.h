// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quendrix {

// The JPG name rule: the part of the path after its last separator, with
// only A to Z lower-cased, contains ".jpg" anywhere. Names only: a folder
// named Urlaub.jpg passes.
bool IstJPGName(const std::string& pfad);

// How many of the paths pass IstJPGName.
int32_t ZaehleJPGDateien(const std::vector<std::string>& pfade);

}  // namespace quendrix
