// SPDX-License-Identifier: GPL-3.0-or-later
#include "Optionsleiste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <iterator>

#include "Fenstertexte.h"
#include "Umwandlung.h"

namespace quendrix::ui {

Optionsleiste::Optionsleiste(QWidget* eltern) : Flaeche(eltern) {
    // Each component gets the strip as its parent, so Qt deletes it along with the strip.
    MetadatenBeschriftung = new QLabel(AlsText(texte::kMetadatenBeschriftung), this);
    MetadatenBeschriftung->setObjectName(QStringLiteral("MetadatenBeschriftung"));
    Metadatenauswahl = new QComboBox(this);
    Metadatenauswahl->setObjectName(QStringLiteral("Metadatenauswahl"));
    // In the order of Metadatenwahl: an item's index is its value.
    for (sprache::Text wahl : texte::kMetadatenwahl) Metadatenauswahl->addItem(AlsText(wahl));
    Metadatenauswahl->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Metadatenauswahl->setAccessibleName(AlsText(texte::kNameMetadaten));
    // A mnemonic in the label's text then moves the focus to the combo box.
    MetadatenBeschriftung->setBuddy(Metadatenauswahl);
    Unterordnerwahl = new QCheckBox(AlsText(texte::kMitUnterordnern), this);
    Unterordnerwahl->setObjectName(QStringLiteral("Unterordnerwahl"));
    MetadatenErklaerung = new QLabel(this);
    MetadatenErklaerung->setObjectName(QStringLiteral("MetadatenErklaerung"));
    MetadatenErklaerung->setTextFormat(Qt::PlainText);
    MetadatenErklaerung->setWordWrap(true);
    MetadatenErklaerung->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(8, 6, 8, 6);
    raster->setHorizontalSpacing(6);
    raster->setVerticalSpacing(4);
    raster->addWidget(MetadatenBeschriftung, 0, 0);
    raster->addWidget(Metadatenauswahl, 0, 1);
    raster->addWidget(Unterordnerwahl, 0, 3);
    // Column 2 holds no widget and takes the spare width, which pushes the check box to the right
    // edge.
    raster->setColumnStretch(2, 1);
    raster->addWidget(MetadatenErklaerung, 1, 0, 1, 4);
    raster->setRowStretch(1, 1);

    // The range test covers index -1, which a combo box reports when nothing is selected, and any
    // item without an explanation; both give an empty line.
    const auto erklaere = [this] {
        const int k = Metadatenauswahl->currentIndex();
        MetadatenErklaerung->setText(k >= 0 && k < static_cast<int>(std::size(texte::kMetadatenErklaerung))
                                         ? AlsText(texte::kMetadatenErklaerung[k])
                                         : QString());
    };
    // Called by hand because the first item became current while the box was being filled, before
    // the signal was connected.
    erklaere();
    // The explanation is renewed before Geaendert goes out, so receivers find the strip already
    // consistent.
    connect(Metadatenauswahl, &QComboBox::currentIndexChanged, this, [this, erklaere] {
        erklaere();
        emit Geaendert();
    });
    connect(Unterordnerwahl, &QCheckBox::toggled, this, &Optionsleiste::Geaendert);
}

// The plain cast holds as long as the items keep the order of the enum and one of them is
// selected.
Metadatenwahl Optionsleiste::Metadaten() const { return static_cast<Metadatenwahl>(Metadatenauswahl->currentIndex()); }

// Selecting a different value runs the same handler as a user's choice, Geaendert included; the
// value already selected emits nothing.
void Optionsleiste::SetzeMetadaten(Metadatenwahl wahl) { Metadatenauswahl->setCurrentIndex(static_cast<int>(wahl)); }

bool Optionsleiste::MitUnterordnern() const { return Unterordnerwahl->isChecked(); }

void Optionsleiste::SetzeMitUnterordnern(bool ja) { Unterordnerwahl->setChecked(ja); }

}  // namespace quendrix::ui
