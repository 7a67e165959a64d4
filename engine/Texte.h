#pragma once
// The run's texts, as the user sees them.
#include <cstdint>
#include <string>

namespace quendrix::texte {

inline constexpr const char* kZielUnterordner = "Komprimiert";
inline constexpr const char* kAusgabePraefix = "klein_";
inline constexpr const char* kFertig = "Fertig!";
inline constexpr const char* kAbbruch = "ABBRUCH!";
inline constexpr const char* kKomprimiert = "Die Dateien wurden komprimiert.";
inline constexpr const char* kOrdnerProblem =
    "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!";

// "Bin am Arbeiten! (k/n)"
inline std::string Arbeitet(int64_t k, int32_t n) {
    return "Bin am Arbeiten! (" + std::to_string(k) + "/" + std::to_string(n) + ")";
}
// The clean-up question after a stop.
inline std::string LoeschFrage(const std::string& zielOrdner) {
    return "Soll das Verzeichnis " + zielOrdner + " samt Dateien gelöscht werden?";
}

}  // namespace quendrix::texte
