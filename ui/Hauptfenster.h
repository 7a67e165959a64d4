// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the control column on the left (start and stop, progress,
// status, quit, JPG count, the two fields, info button) and the folder view
// on the right. It is the batch run's host; every handler runs inside the
// application's handler boundary.
#include <QWidget>

#include "Anwendung.h"
#include "engine/Gastgeber.h"
#include "engine/Lauf.h"

class QColor;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace quendrix::ui {

class Infofenster;
class Flaeche;
class Ordnerwahl;
class Eintragsliste;
class Bildknopf;
class Ganzzahlfeld;
class Umbruchknopf;

class Hauptfenster : public QWidget, public IGastgeber {
    Q_OBJECT
public:
    // vorgaben: the settings of its runs that have no field in the window
    // (the 8-bit decode, from the screen's colour depth).
    explicit Hauptfenster(const Vorgaben& vorgaben = {}, QWidget* eltern = nullptr);
    ~Hauptfenster() override;

    // The info window the info button shows.
    void SetzeInfoFenster(Infofenster* fenster) { infofenster_ = fenster; }

    // A folder given at start (a file manager's "open with"): shown in the
    // folder view as if picked in the chooser, so the JPG count follows.
    // False, with the start-up left as it was, when it is no folder that
    // can be shown.
    bool ZeigeStartordner(const std::string& pfad);

    // Components, in declaration order; all owned by the window.
    QListWidget* Laufnamen;
    Flaeche* Ordnerseite;
    Flaeche* Bedienseite;
    Flaeche* Wahlleiste;
    Ordnerwahl* Ordnerauswahl;
    Eintragsliste* Dateiliste;
    QLabel* ZielgroessenBeschriftung;
    QLabel* PixelBeschriftung;
    Ganzzahlfeld* Zielgroessenfeld;
    Ganzzahlfeld* Pixelfeld;
    Umbruchknopf* Infoknopf;
    QLabel* Anzahlanzeige;
    QLabel* Statuszeile;
    QPushButton* Endeknopf;
    QPushButton* Startknopf;
    QProgressBar* Fortschrittsbalken;
    Bildknopf* Stoppknopf;

    // Handlers.
    void EndeGeklickt();
    void StartGeklickt();
    void InfoGeklickt();
    void ZaehleJpgDateien();
    void StoppGeklickt();

    // The run with its state (QuellOrdner, ZielOrdner, StopGedrueckt).
    Stapellauf& Lauf() { return lauf_; }

    // The status label; sofortZeichnen asks for a redraw before returning.
    void ZeigeStatus(const QString& text, const QColor& farbe, bool sofortZeichnen);
    void ZeigeStopKnopf(bool sichtbar);

    // IGastgeber
    std::string GewaehlterOrdnerpfad() override;
    int32_t EntryCount() override;
    std::string EntryPath(int32_t index) override;
    Vorgaben VorgabenFuerDatei(const Vorgaben& lauf) override;
    void VerarbeiteEreignisse() override;
    void Warte() override;
    bool AusgabenLoeschen(const std::string& zielOrdner) override;
    void LaufBeginnt(int32_t eintraege) override;
    void OrdnerProblem(const std::string& grund) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override;
    void DateiAnDerReihe(std::size_t index) override;
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    void LaufFertig(const Bilanz& bilanz) override;
    void LaufGestoppt() override;
    void NachDemStopp() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Information(const std::string& text);
    // The status after a run: "Fertig!" on the button face, the bar at 0.
    void ZeigeFertig();

    const Vorgaben vorgaben_;
    // The run uses every core: the files after the current one are treated
    // ahead on worker threads.
    const int threads_;
    Stapellauf lauf_;
    // The run's number of entries and the bar's position before each file.
    int32_t eintraege_ = 0;
    std::vector<int> positionen_;
    // The name of the file the run is treating, empty between files: an
    // error leaving the run from that file names it in the error box.
    std::string aktuelleDatei_;
    Infofenster* infofenster_ = nullptr;
};

}  // namespace quendrix::ui
