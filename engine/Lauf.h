#pragma once
// The batch run over the chosen folder, with the stop request and the
// clean-up after a stop. One TLauf belongs to one host (the main window);
// everything of a run happens on the host's thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Gastgeber.h"

namespace quendrix {

class TLauf {
public:
    explicit TLauf(IGastgeber& gastgeber) : g_(gastgeber) {}

    // The start button: treats every JPG entry of the chosen folder and
    // returns when the run has ended. Errors of a file pass through to the
    // caller (the host shows them); a call while a run is going on (a click
    // let through between two files) is ignored.
    void Starte();
    bool Laeuft() const { return laeuft_; }

    // The stop button: records the request, which the run takes up before
    // its next file.
    void SBuSTOPClick() { StopGedrueckt = true; }

    // Run state; kept after a run until the next one overwrites it.
    std::string QuellOrdner;
    std::string ZielOrdner;
    bool StopGedrueckt = false;
    // Names (without folder) of the run's JPG files, in list order.
    std::vector<std::string> Namensliste;

private:
    void BrecheLaufAb();

    IGastgeber& g_;
    bool laeuft_ = false;
};

// The target folder for a chosen folder: quellOrdner + "/Komprimiert".
std::string ZielOrdnerFuer(const std::string& quellOrdner);
// The output for a name: zielOrdner + "/klein_" + name.
std::string Ausgabepfad(const std::string& zielOrdner, const std::string& name);
// Creates the target folder with its parents. False when the chosen path is
// not absolute (a virtual folder's plain name, or none) or the folder cannot
// be made.
bool ErstelleZielOrdner(const std::string& quellOrdner, const std::string& zielOrdner);
// The clean-up after a stop: deletes the output of every name that exists
// as a file, then removes the folder if it is empty. Reports nothing.
void LoescheAusgaben(const std::string& zielOrdner, const std::vector<std::string>& namen);

// The position the progress bar shows before the file with index k when the
// folder view holds n entries (single-precision sum of 100/n, truncated).
std::vector<int> Fortschrittspositionen(int32_t n, int32_t dateien);

}  // namespace quendrix
