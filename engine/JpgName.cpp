// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/JpgName.h"

#include "engine/Gastgeber.h"
#include "platform/Dateisystem.h"

namespace quendrix {

bool IstJPGName(const std::string& pfad) {
    std::string name = Dateiname(pfad);
    // Only A to Z: umlauts and other bytes stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name.find(".jpg") != std::string::npos;
}

int32_t ZaehleJPGDateien(IGastgeber& gastgeber) {
    const int32_t n = gastgeber.EntryCount();
    int32_t anzahl = 0;
    for (int32_t i = 0; i < n; ++i)
        if (IstJPGName(gastgeber.EntryPath(i))) ++anzahl;
    return anzahl;
}

}  // namespace quendrix
