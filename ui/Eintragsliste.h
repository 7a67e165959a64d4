// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry list: a details view of the shown folder's entries, watched for
// entries being created, deleted or renamed.
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <string>

#include "Namensraum.h"

class QFileSystemWatcher;

namespace quendrix::ui {

class Eintragsmodell;
class Ordnerwahl;

class Eintragsliste : public QTreeView {
    Q_OBJECT
public:
    explicit Eintragsliste(QWidget* eltern = nullptr);

    void SetzeAuswahl(Ordnerwahl* combo) { ordnerwahl_ = combo; }

    // Moves the list to a folder: nothing when it is shown already, unless
    // auffrischen (F5) asks to read it again.
    void ZeigeOrdner(const Ordnerweg& weg, bool auffrischen = false);
    void Auffrischen() { ZeigeOrdner(weg_, true); }
    const Ordnerweg& Ordner() const { return weg_; }
    // While held, the list shows no other folder (a run reads this one):
    // moves are ignored, a refresh of it still reads it again.
    void HalteOrdner(bool halten) { gehalten_ = halten; }
    bool HaeltOrdner() const { return gehalten_; }

    int32_t Eintragsanzahl() const;
    std::string Eintragspfad(int32_t index) const;
    const Eintragsmodell& Modell() const { return *modell_; }
    // Row of the first selected entry, -1 when none is selected.
    int ErsteAuswahl() const;

    // Actions of the keys, the double click and the context menu, on a row.
    void Ausfuehren(int zeile);
    // The properties box, shown through the application's box function.
    void Eigenschaften(int zeile);
    void InPapierkorb(int zeile);
    // Renames an entry; on failure "Umbenennen nach %s ist fehlgeschlagen"
    // with the reason.
    void Umbenennen(int zeile, const QString& neu);
    // The parent of the shown folder (Backspace); nothing at the root.
    void NachOben();

    // Opens a file with the desktop's default application.
    std::function<bool(const QString& pfad)> Oeffne;
    // Whether the desktop has a program set for the file's type. A file
    // without one is not handed over: the desktop would open nothing and
    // say nothing.
    std::function<bool(const QString& pfad)> HatProgramm;
    // The preview of a photo: when set, the context menu of a JPG file
    // offers it.
    std::function<void(const std::string& pfad)> ZeigeVorschau;

    // For tests: how often the list was filled, and how many change reports
    // of the watched folder arrived.
    int Fuellungen() const { return fuellungen_; }
    int Wachmeldungen() const { return wachmeldungen_; }
    bool Bewacht() const;

signals:
    // Every double click, after its own action (opening a folder or file).
    void Doppelgeklickt();
    // The shown folder (its path) is gone; the list has moved to the
    // nearest folder above it that is still there.
    void Verschwunden(const QString& pfad);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void Fuelle(std::vector<Eintrag> eintraege);
    // The name column takes the width the others leave, at least its own.
    void PasseNamensspalteAn();
    // The watcher is stopped before every fill and started after it.
    void StarteWaechter();
    void StoppeWaechter();
    void OrdnerGeaendert();
    // The watcher reports only changes after its start. So once it has
    // started, the folder is read again and the list filled anew where the
    // names differ; a change reported during a fill plans such a reading.
    void Nachlesen();
    void PlaneNachlesen();
    // A folder that is gone leaves the list for the nearest one above it
    // that is still there: true when it moved.
    bool VerlasseVerschwundenen();
    void ZeigeKontextmenue(const QPoint& ort);

    Eintragsmodell* modell_;
    Ordnerwahl* ordnerwahl_ = nullptr;
    Ordnerweg weg_;
    bool gezeigt_ = false;
    bool bewegt_ = false;  // a move or fill is running
    bool gehalten_ = false;
    bool nachlesenGeplant_ = false;
    QFileSystemWatcher* waechter_;
    QString bewachterPfad_;  // empty when nothing is watched
    int namensbreite_ = 0;   // the name column's own width
    int fuellungen_ = 0;
    int wachmeldungen_ = 0;
    // A click on the already selected entry's name starts renaming once the
    // double-click time has passed without a second click.
    QTimer umbenennVerzoegerung_;
    bool klickAufAuswahl_ = false;
};

}  // namespace quendrix::ui
