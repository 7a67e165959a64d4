// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip under the folder chooser: what the outputs keep of the photos'
// metadata, with a line on what the choice does, and whether the run goes
// through every folder below the chosen one too.
#include "Flaeche.h"
#include "engine/Vorgaben.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quendrix::ui {

class Optionsleiste : public Flaeche {
    Q_OBJECT
public:
    explicit Optionsleiste(QWidget* eltern);

    Metadatenwahl Metadaten() const;
    void SetzeMetadaten(Metadatenwahl wahl);
    bool MitUnterordnern() const;
    void SetzeMitUnterordnern(bool ja);

    // Components, all owned by the strip.
    QLabel* MetadatenBeschriftung;
    QComboBox* Metadatenauswahl;
    QCheckBox* Unterordnerwahl;
    QLabel* MetadatenErklaerung;

signals:
    // The user or a call changed either choice.
    void Geaendert();
};

}  // namespace quendrix::ui
