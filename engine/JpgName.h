// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

class IGastgeber;

// The JPG name rule: the part of the path after its last separator, with
// only A to Z lower-cased, contains ".jpg" anywhere. Names only: a folder
// named Urlaub.jpg passes.
bool IstJPGName(const std::string& pfad);

// How many entries of the host's folder view pass IstJPGName.
int32_t ZaehleJPGDateien(IGastgeber& gastgeber);

}  // namespace quendrix
