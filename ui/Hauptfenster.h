// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the control column on the left (start and stop, progress,
// status, quit, JPG count, the two fields, info button) and on the right
// the folder chooser, the strip with the metadata and subfolder choices and
// the folder view. Its run (over the folder, or over it and every folder
// below) goes on a thread of its own; the window renders the
// run's events, which the bridge hands it on its own thread, and asks the
// clean-up question. Every handler runs inside the application's handler
// boundary.
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "Anwendung.h"
#include "engine/Gastgeber.h"
#include "Laufbruecke.h"
#include "engine/Lauf.h"

class QColor;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;

namespace quendrix::ui {

class Infofenster;
class Fenstergedaechtnis;
class Flaeche;
class Ordnerwahl;
class Eintragsliste;
class Bildknopf;
class Ganzzahlfeld;
class Optionsleiste;
class Umbruchknopf;
class Vorschaufenster;

class Hauptfenster : public QWidget, public IGastgeber {
    Q_OBJECT
public:
    // vorgaben: the settings of its runs that have no field in the window
    // (the 8-bit decode, from the screen's colour depth).
    explicit Hauptfenster(const Vorgaben& vorgaben = {}, QWidget* eltern = nullptr);
    ~Hauptfenster() override;

    // The info window the info button shows.
    void SetzeInfoFenster(Infofenster* fenster) { infofenster_ = fenster; }

    // A folder given at start (a file manager's "open with"), or the folder
    // of a file given: shown in the folder view as if picked in the
    // chooser, so the JPG count follows.
    // False, with the start-up left as it was, when it is no folder that
    // can be shown.
    bool ZeigeStartordner(const std::string& pfad);

    // Takes from the memory the two fields, the metadata and subfolder
    // choices and the window's place and size (none: the window is centred
    // on its screen), and the folder unless mitOrdner is false (a folder
    // given at start wins), each only where it is usable: a remembered
    // folder that is no folder any more leaves the view at its start, and
    // the status says where to choose one. From then on the window
    // writes to the memory when a run starts and when it is closed.
    void Erinnere(Fenstergedaechtnis& gedaechtnis, bool mitOrdner = true);
    // Writes the folder, the fields and the place and size as they are now.
    // A field that holds no valid size, a virtual folder and the place of a
    // maximised window keep what was remembered before (the folder: none).
    void Merke();

    // Presets given at start (quendrix --pixel, --kb, --metadaten, -r): they
    // win over what was remembered.
    void StelleVor(std::optional<int32_t> pixel, std::optional<int32_t> kB, std::optional<Metadatenwahl> metadaten,
                   bool mitUnterordnern);

    // The preview window open now, if one is.
    Vorschaufenster* OffeneVorschau() const;

    // The run's host on the run's thread, whose hooks let a caller look at
    // the window between two files.
    Laufbruecke& Bruecke() { return bruecke_; }
    // From the click on start until the run's end has been shown.
    bool LaeuftEinLauf() const { return laufFaden_.joinable(); }
    // The stop request of the current or last run (the stop sign, closing).
    bool StoppAngefordert() const { return stop_.load(); }

    // IGastgeber, on the window's thread: the files of the folder view as
    // they are now (the bridge hands them to the run), and the run's events
    // as the bridge passes them on.
    Laufdateien Dateien() override;
    bool AusgabenLoeschen(const std::string& zielOrdner) override;
    void LaufBeginnt(int32_t eintraege) override;
    void OrdnerProblem(const std::string& grund) override;
    // A box that says so; the window stays ready for another start.
    void OrdnerBelegt(const std::string& ordner) override;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override;
    void DateiAnDerReihe(std::size_t index) override;
    void DateiBeginnt(std::size_t index, const std::string& name) override;
    // Each file done, also one that failed: the time left in the bar.
    void DateiFertig(std::size_t index, const Ergebnis& ergebnis) override;
    void DateiFehlgeschlagen(const Fehlschlag& fehlschlag) override;
    void LaufFertig(const Bilanz& bilanz) override;
    void LaufGestoppt() override;
    void NachDemStopp(const Bilanz& bilanz) override;
    void LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A folder, or a photo (its folder), dragged from a file manager opens;
    // drags of the fields' own kind (text) stay theirs.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Components, in declaration order; all owned by the window. Each has
    // the object name of its member.
    Flaeche* Ordnerseite;
    Flaeche* Bedienseite;
    Flaeche* Wahlleiste;
    Ordnerwahl* Ordnerauswahl;
    // Under the folder chooser: the metadata kept, and subfolders.
    Optionsleiste* Laufoptionen;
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
    QPushButton* Vorschauknopf;

    // Handlers.
    void EndeGeklickt();
    void StartGeklickt();
    void InfoGeklickt();
    void ZaehleJpgDateien();
    // A folder picked or opened: the JPG count follows, the hint where to
    // choose one goes.
    void OrdnerGewechselt();
    void StoppGeklickt();
    // The preview of the JPG file selected in the list, or of the photo
    // `pfad`, at the fields' values now; one preview at a time.
    void VorschauGeklickt();
    void ZeigeVorschau(const std::string& pfad);

    // The status label; sofortZeichnen asks for a redraw before returning.
    void ZeigeStatus(const QString& text, const QColor& farbe, bool sofortZeichnen);
    void ZeigeStopKnopf(bool sichtbar);

    void Information(const std::string& text);
    // The status after a run: "Fertig!" on the button face, the bar at 0.
    void ZeigeFertig();
    // The one box at a run's end: its caption and icon by the worst that
    // happened (a file's error, a stop, files named in the lists), kopf
    // (the stop, the error) above the sentence of what the run did, the
    // lists below it, and "Ordner öffnen" while "Komprimiert" is there.
    // With mitSatz false the sentence is left out (outputs deleted after a
    // stop). None once the program is ending.
    void ZeigeBilanz(const Bilanz& bilanz, Laufende ende, const std::string& kopf, bool mitSatz = true);
    // The time left, estimated as the command does, as the bar's text.
    void ZeigeRestzeit();
    // Whether the run goes over every folder below the chosen one too: as
    // chosen, or, for a chosen folder without JPG files whose subfolders
    // hold some, as the user answers. Nothing when no run is to start.
    std::optional<bool> MitUnterordnern(const Laufdateien& dateien) const;
    // Refuses fields that hold no whole number or no valid size, before a
    // run.
    void PruefeFelder() const;
    // The run's settings: those without a field and the fields as they are
    // at its start, for all its files.
    Vorgaben Laufvorgaben() const;
    // What would change the run's settings or its folder is locked from its
    // start until its end has been shown; the list stays scrollable and
    // selectable, it only keeps its folder.
    void SperreFuerDenLauf(bool gesperrt);
    // Closing during a run asks first; true when the program is to end.
    bool DarfBeenden();
    // The run's end has come: a question about stopping it no longer
    // applies and is closed.
    void LaufEndet();
    // The run's end, after all its events: the thread is joined, the
    // window made ready for the next run, a file's error shown.
    void LaufBeendet(const Ausgang& ausgang, std::exception_ptr fehler);
    // The last run's "Komprimiert" in the desktop's file manager.
    void OeffneZielordner();
    // The local path a drag brings that the window would open: the first
    // local file or folder that exists. None while a run goes, as the run's
    // folder should stay in view until its end.
    std::optional<std::string> Ziehgut(const QMimeData* daten) const;
    // Takes a drag of Ziehgut's kind, never as a move (a file manager
    // would delete what was moved).
    bool NimmZiehgutAn(QDropEvent* e) const;

    const Vorgaben vorgaben_;
    // The run uses every core: the files after the current one are treated
    // ahead on worker threads.
    const int faeden_;
    Laufbruecke bruecke_;
    Stapellauf lauf_;
    // Set by the stop sign and by closing; the run and its workers see it
    // at once.
    std::atomic<bool> stop_ = false;
    std::thread laufFaden_;
    // The application object that holds its event loop open for the run.
    Anwendung* haelt_ = nullptr;
    // The run's number of JPG files, the bar's position before each file,
    // the files done and the run's start, for the time left.
    int32_t jpgDateien_ = 0;
    std::vector<int> positionen_;
    std::size_t fertig_ = 0;
    std::chrono::steady_clock::time_point beginn_;
    // The folder the status line speaks of: it starts anew for another.
    std::string statusOrdner_;
    // The answer to the last clean-up question.
    bool geloescht_ = false;
    // The program is to end: a run stopped for it keeps what it has done.
    bool beendenAngefordert_ = false;
    // The question whether to stop the run and end is open.
    bool beendenFrage_ = false;
    Infofenster* infofenster_ = nullptr;
    Fenstergedaechtnis* gedaechtnis_ = nullptr;
    // The target folder of the current or last run; for a run over the
    // chosen folder and every folder below, the chosen folder.
    std::string zielOrdner_;
    bool baum_ = false;
    // The chosen folder of the current or last run, and whether its name
    // list held no JPG file.
    std::string quellOrdner_;
    bool ohneJpg_ = false;
    // The path of the JPG file selected in the list, if one is.
    std::optional<std::string> GewaehltesJpg() const;
    QPointer<Vorschaufenster> vorschau_;
    // The status says where to choose a folder (a start without one).
    bool ordnerHinweis_ = false;
};

}  // namespace quendrix::ui
