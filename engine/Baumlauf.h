// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run over a folder and every folder below it, for both front ends: each
// folder of the tree treated as a run over that folder alone would, one
// after the other, with one clean-up question after a stop for all of them.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Gastgeber.h"
#include "engine/Lauf.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// How a run over a tree ended.
struct Baumausgang {
    // Fertig: every folder was gone through; Gestoppt; otherwise how the
    // folder's run ended that ended the tree's (Fehlgeschlagen, also for a
    // folder that could not be read, OhneZielordner, Belegt).
    Laufende ende = Laufende::Fertig;
    // Fehlgeschlagen: the file, or the folder, named relative to the chosen
    // folder, and its error.
    Fehlschlag fehler;
    // A folder or a file failed, also in a run that went on after errors.
    bool mitFehlern = false;
};

// Reads the tree below wurzel (LiesOrdnerbaum), tells BaumBeginnt, then
// runs each folder with JPG files as Stapellauf::Starte would over it
// alone, into its own "Komprimiert", its events told to the host between
// OrdnerBeginnt and the run's end. A folder without JPG files is passed
// over. A folder that cannot be read, and a folder's run that ends before
// its files, end the tree's run unless weise.weiterNachFehler. After a
// stop the host is asked once for the whole tree (in the stopped folder's
// run as that run asks; between two folders after LaufGestoppt, when a
// folder's run went to its end before), and a yes deletes the outputs of
// every folder's run; then BaumGestoppt. The last event of a run
// that went through is BaumFertig. Dateifehler when wurzel itself cannot be
// read.
Baumausgang FuehreBaumlaufAus(const Quellordner& wurzel, const Vorgaben& vorgaben, const Laufweise& weise,
                              IGastgeber& gastgeber);

// Shows a run over a tree to a host as one run over all its files: one
// LaufBeginnt and one name list (the names relative to the chosen folder),
// the files numbered through the whole tree, and one end with the balance
// of all folders (LaufFertig, NachDemStopp or LaufFehlgeschlagen; a folder
// that could not be read counts as a file that failed, named by its path
// relative to the chosen folder).
class Gesamtlauf : public IGastgeber {
public:
    // weiterNachFehler: as the tree's run goes; a folder that cannot be
    // read is then one more failed entry instead of the end.
    Gesamtlauf(IGastgeber& ziel, bool weiterNachFehler) : ziel_(ziel), weiterNachFehler_(weiterNachFehler) {}

    Laufdateien Dateien() override { return ziel_.Dateien(); }
    bool AusgabenLoeschen(const std::string& zielOrdner) override { return ziel_.AusgabenLoeschen(zielOrdner); }
    void OrdnerProblem(const std::string& grund) override { ziel_.OrdnerProblem(grund); }
    void OrdnerBelegt(const std::string& ordner) override { ziel_.OrdnerBelegt(ordner); }
    void DateiAnDerReihe(std::size_t index) override { ziel_.DateiAnDerReihe(versatz_ + index); }
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    void LaufFertig(const Bilanz& bilanz) override { Sammle(bilanz); }
    void LaufGestoppt() override { ziel_.LaufGestoppt(); }
    void NachDemStopp(const Bilanz& bilanz) override { Sammle(bilanz); }
    void LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) override;

    void BaumBeginnt(const std::vector<std::string>& namen) override;
    void OrdnerBeginnt(const std::string& relativ, const Laufdateien& dateien) override;
    void OrdnerFehlgeschlagen(const std::string& relativ, std::exception_ptr fehler) override;
    void BaumFertig(std::size_t /*behandelt*/) override { ziel_.LaufFertig(gesamt_); }
    void BaumGestoppt() override { ziel_.NachDemStopp(gesamt_); }

private:
    // A name of the present folder as the whole run names it.
    std::string Name(const std::string& name) const;
    Fehlschlag ImBaum(const Fehlschlag& f) const;
    void Sammle(const Bilanz& bilanz);

    IGastgeber& ziel_;
    const bool weiterNachFehler_;
    std::string relativ_;
    std::size_t versatz_ = 0;  // of the present folder's first file
    std::size_t naechster_ = 0;
    Bilanz gesamt_;
};

}  // namespace quendrix
