// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls as the tests reach them: by the object names
// the window gives them (the names the layout and accessibility checks see
// too), not through members of the window, which keeps them to itself.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "Bildknopf.h"
#include "Eintragsliste.h"
#include "Flaeche.h"
#include "Ganzzahlfeld.h"
#include "Optionsleiste.h"
#include "Ordnerwahl.h"
#include "Umbruchknopf.h"

namespace quendrix::test::teil {

// The control of that name and kind in the window; the test ends when
// there is none.
template <class T>
T* Finde(const QWidget& fenster, const char* name) {
    T* gefunden = fenster.findChild<T*>(QString::fromLatin1(name));
    if (!gefunden) qFatal("kein Bedienelement %s", name);
    return gefunden;
}

inline ui::Flaeche* Ordnerseite(const QWidget& f) { return Finde<ui::Flaeche>(f, "Ordnerseite"); }
inline ui::Flaeche* Bedienseite(const QWidget& f) { return Finde<ui::Flaeche>(f, "Bedienseite"); }
inline ui::Flaeche* Wahlleiste(const QWidget& f) { return Finde<ui::Flaeche>(f, "Wahlleiste"); }
inline ui::Ordnerwahl* Ordnerauswahl(const QWidget& f) { return Finde<ui::Ordnerwahl>(f, "Ordnerauswahl"); }
inline ui::Optionsleiste* Laufoptionen(const QWidget& f) { return Finde<ui::Optionsleiste>(f, "Laufoptionen"); }
inline ui::Eintragsliste* Dateiliste(const QWidget& f) { return Finde<ui::Eintragsliste>(f, "Dateiliste"); }
inline QLabel* ZielgroessenBeschriftung(const QWidget& f) { return Finde<QLabel>(f, "ZielgroessenBeschriftung"); }
inline QLabel* PixelBeschriftung(const QWidget& f) { return Finde<QLabel>(f, "PixelBeschriftung"); }
inline ui::Ganzzahlfeld* Zielgroessenfeld(const QWidget& f) { return Finde<ui::Ganzzahlfeld>(f, "Zielgroessenfeld"); }
inline ui::Ganzzahlfeld* Pixelfeld(const QWidget& f) { return Finde<ui::Ganzzahlfeld>(f, "Pixelfeld"); }
inline ui::Umbruchknopf* Infoknopf(const QWidget& f) { return Finde<ui::Umbruchknopf>(f, "Infoknopf"); }
inline QLabel* Anzahlanzeige(const QWidget& f) { return Finde<QLabel>(f, "Anzahlanzeige"); }
inline QLabel* Statuszeile(const QWidget& f) { return Finde<QLabel>(f, "Statuszeile"); }
inline QPushButton* Endeknopf(const QWidget& f) { return Finde<QPushButton>(f, "Endeknopf"); }
inline QPushButton* Startknopf(const QWidget& f) { return Finde<QPushButton>(f, "Startknopf"); }
inline QProgressBar* Fortschrittsbalken(const QWidget& f) { return Finde<QProgressBar>(f, "Fortschrittsbalken"); }
inline ui::Bildknopf* Stoppknopf(const QWidget& f) { return Finde<ui::Bildknopf>(f, "Stoppknopf"); }
inline QPushButton* Vorschauknopf(const QWidget& f) { return Finde<QPushButton>(f, "Vorschauknopf"); }

}  // namespace quendrix::test::teil

// Short for the tests, whichever namespaces they use.
namespace teil = quendrix::test::teil;
