// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/JpgName.h"

#include "platform/Dateisystem.h"

namespace quendrix {

bool IstJPGName(const std::string& pfad) {
    std::string name = Dateiname(pfad);
    // Only A to Z: umlauts and other bytes stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto endetAuf = [&name](const std::string& endung) {
        return name.size() >= endung.size() && name.compare(name.size() - endung.size(), endung.size(), endung) == 0;
    };
    return name.find(".jpg") != std::string::npos || endetAuf(".jpeg") || endetAuf(".jpe");
}

int32_t ZaehleJPGDateien(const std::vector<std::string>& pfade) {
    int32_t anzahl = 0;
    for (const std::string& pfad : pfade)
        if (IstJPGName(pfad)) ++anzahl;
    return anzahl;
}

}  // namespace quendrix
