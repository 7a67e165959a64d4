// SPDX-License-Identifier: GPL-3.0-or-later
#include "Symbole.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include "Umwandlung.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

// Created at the first call and then shared, so no icon provider is built before the application
// object exists unless an icon is asked for that early.
QFileIconProvider& Anbieter() {
    static QFileIconProvider anbieter;
    return anbieter;
}

}  // namespace

// The empty path is the root and shows as the desktop. A path of two parts that starts with
// kComputer is a drive; with a third part it gets the icon of its last part, looked up as a file
// path.
QIcon OrdnerSymbol(const Ordnerweg& weg) {
    if (weg.empty()) return Anbieter().icon(QFileIconProvider::Desktop);
    if (Namensraum::IstComputer(weg)) return Anbieter().icon(QFileIconProvider::Computer);
    if (weg.size() == 2 && weg[0] == texte::kComputer) return Anbieter().icon(QFileIconProvider::Drive);
    const QIcon symbol = Anbieter().icon(QFileInfo(AlsText(weg.back())));
    return symbol.isNull() ? Anbieter().icon(QFileIconProvider::Folder) : symbol;
}

QIcon EintragsSymbol(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Computer: return Anbieter().icon(QFileIconProvider::Computer);
    case Eintragsart::Laufwerk: return Anbieter().icon(QFileIconProvider::Drive);
    // These kinds take the icon that belongs to their path.
    case Eintragsart::Datei:
    case Eintragsart::Ordner:
    case Eintragsart::Heim: break;
    }
    return Anbieter().icon(QFileInfo(AlsText(e.pfad)));
}

}  // namespace quendrix::ui
