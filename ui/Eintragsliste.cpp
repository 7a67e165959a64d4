// SPDX-License-Identifier: GPL-3.0-or-later
#include "Eintragsliste.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "Anwendung.h"
#include "Eintragsmodell.h"
#include "Fenstertexte.h"
#include "Ordnerwahl.h"
#include "Umwandlung.h"
#include "engine/JpgName.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

// Shows the entries of one folder and lets the user open, rename, trash and inspect them.
// ZeigeOrdner stops the watcher, reads the folder, fills the model and starts the watcher again;
// Nachlesen then compares a fresh listing with the rows and refills where names differ. Keys,
// mouse and context menu lead to the same row actions, which throw Fehler when something goes
// wrong. The flag bewegt_ marks a running move or fill: moves asked for meanwhile are ignored, and
// change reports are put off to the event loop. Rows are valid only until the next fill, so what
// must outlast one is kept by path.
struct Wartezeiger {
    Wartezeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartezeiger() { QApplication::restoreOverrideCursor(); }
};

// Whether anything, also a dangling link, stands at pfad.
bool BelegtDurch(const std::string& pfad) {
    // symlink_status looks at the link itself and does not follow it, so a link whose target is
    // missing still counts as an entry in the way.
    std::error_code egal;
    return std::filesystem::exists(std::filesystem::symlink_status(pfad, egal));
}

// The kind shown in the properties box. A file with an ending gets it added, so "foto.jpg" is
// passed on as ".jpg"; a file without one is just a file.
std::string Art(const Eintrag& e) {
    switch (e.art) {
    case Eintragsart::Datei: return TypText(e).isEmpty() ? std::string(texte::kArtDatei) : texte::DateiMitTyp(AlsBytes(TypText(e)));
    case Eintragsart::Ordner:
    case Eintragsart::Heim: return std::string(texte::kArtOrdner);
    case Eintragsart::Computer: return std::string(texte::kArtSystemordner);
    case Eintragsart::Laufwerk: return std::string(texte::kArtLaufwerk);
    }
    return {};
}

}  // namespace

namespace {

// Asks the desktop (xdg-mime) for the program set for the file's type or
// one it derives from (a C++ source opens as plain text), as the opening
// itself looks. When it cannot be asked, the opening itself decides.
bool DesktopHatProgramm(const QString& pfad) {
    const QMimeType art = QMimeDatabase().mimeTypeForFile(pfad);
    // The file's own type is asked first, then the types it derives from; the first one with a
    // program set settles the question.
    const QStringList arten = QStringList{art.name()} + art.allAncestors();
    for (const QString& name : arten) {
        QProcess abfrage;
        abfrage.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), name});
        // Each type may block the calling thread for up to 2 seconds to start and 2 seconds to
        // finish. A missing xdg-mime ends here with true, so the file is still handed to the
        // opening.
        if (!abfrage.waitForStarted(2000)) return true;
        if (!abfrage.waitForFinished(2000) || abfrage.exitStatus() != QProcess::NormalExit || abfrage.exitCode() != 0) {
            // A query that hangs is ended and waited for, because a QProcess must not be destroyed
            // while its program is running.
            abfrage.kill();
            abfrage.waitForFinished(1000);
            return true;
        }
        if (!abfrage.readAllStandardOutput().trimmed().isEmpty()) return true;
    }
    // Reached only when the query succeeded for each type and printed nothing; one failed query is
    // enough to give true instead.
    return false;
}

}  // namespace

// The model and the watcher are children of the list, so Qt deletes them with it.
Eintragsliste::Eintragsliste(QWidget* eltern)
    : QTreeView(eltern), modell_(new Eintragsmodell(this)), waechter_(new QFileSystemWatcher(this)) {
    setModel(modell_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(16, 16));
    // A click on a heading sorts by that column; until then the folder's
    // own order stands.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so the indicator has to stand at
    // -1 beforehand. The model's sort(-1) then leaves the order alone.
    setSortingEnabled(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ort) { Behandle([&] { ZeigeKontextmenue(ort); }); });
    // A report that arrives for a folder the list has already left does not match bewachterPfad_
    // and is dropped.
    connect(waechter_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& pfad) {
        if (pfad == bewachterPfad_) OrdnerGeaendert();
    });

    // The model calls this from setData when the name editor commits. Umbenennen does the work on
    // disk and then updates the row through Ersetze.
    modell_->Umbenenne = [this](int zeile, const QString& neu) {
        try {
            Umbenennen(zeile, neu);
        } catch (...) {
            // Not dropped: shown once the editor has closed, not from inside
            // its commit.
            const QString text = TextDesAktuellenFehlers();
            // The text is copied into the callback because the exception is gone by the time it
            // runs. With the list as context object, the callback is dropped if the list is
            // destroyed first.
            QTimer::singleShot(0, this, [text] {
                Behandle([&] {
                    if (Anwendung* a = Anwendung::Instanz()) a->ZeigeFehler(text);
                });
            });
        }
    };
    Oeffne = [](const QString& pfad) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad)); };
    HatProgramm = &DesktopHatProgramm;

    umbenennVerzoegerung_.setSingleShot(true);
    // Selection and focus may have changed while the timer ran. Editing starts only if exactly one
    // row is selected, it is the current one and no editor is open; it is the name cell that
    // opens, whichever column is current.
    connect(&umbenennVerzoegerung_, &QTimer::timeout, this, [this] {
        const QModelIndex i = currentIndex();
        if (i.isValid() && state() != EditingState && selectionModel()->selectedRows().size() == 1 &&
            selectionModel()->isRowSelected(i.row(), {}))
            edit(modell_->index(i.row(), 0));
    });
}

int32_t Eintragsliste::Eintragsanzahl() const { return modell_->rowCount(); }

std::string Eintragsliste::Eintragspfad(int32_t index) const { return modell_->EintragBei(index).pfad; }

// The selection model promises no row order, so the smallest row is searched for: with rows 7, 2
// and 5 selected, erste goes from -1 to 7, then to 2, and stays there.
int Eintragsliste::ErsteAuswahl() const {
    int erste = -1;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (erste < 0 || i.row() < erste) erste = i.row();
    return erste;
}

bool Eintragsliste::Bewacht() const { return !bewachterPfad_.isEmpty(); }

void Eintragsliste::ZeigeOrdner(const Ordnerweg& weg, bool auffrischen) {
    if (bewegt_) return;  // a move asked for during a move is ignored
    // Choosing the folder already shown costs no reading. gezeigt_ lets the very first call
    // through, even if its path equals the still empty weg_.
    if (!auffrischen && gezeigt_ && weg == weg_) return;
    // While held, only another folder is turned away; a refresh of the same one passes.
    if (gehalten_ && gezeigt_ && !(weg == weg_)) return;
    {
        bewegt_ = true;
        // The guard clears the flag on an exception too. Left set, it would make the list ignore
        // every later move and refresh.
        const auto bewegtEnde = qScopeGuard([this] { bewegt_ = false; });
        const Ordnerweg ziel = weg;  // weg may be weg_ itself
        StoppeWaechter();
        weg_ = ziel;
        gezeigt_ = true;
        // bewegt_ is already set here, so should the folder choice react by asking for a move,
        // that call returns at once.
        if (ordnerwahl_) ordnerwahl_->Folge(weg_);
        std::vector<Eintrag> eintraege;
        {
            // The wait cursor lasts for the reading alone; its destructor restores the old cursor
            // also when the reading throws.
            Wartezeiger zeiger;
            try {
                eintraege = Namensraum::Eintraege(weg_);
            } catch (const Dateifehler&) {
                // An unreadable folder (gone, no permission, no medium) shows
                // empty, without a message of its own.
            }
        }
        Fuelle(std::move(eintraege));
        StarteWaechter();
    }
    // This stands outside the block because Nachlesen returns at once while bewegt_ is set. It
    // catches what changed between the listing and the start of the watcher.
    Nachlesen();
}

// Expects weg_ to name the new folder already, since the number of columns is derived from it, and
// the watcher to be stopped.
void Eintragsliste::Fuelle(std::vector<Eintrag> eintraege) {
    // A refresh of the same folder keeps the selection where the entries stay.
    QSet<QString> gewaehlt;
    // Selection and current entry are noted by path before Setze, because the model reset clears
    // both and the row numbers may differ afterwards.
    for (const QModelIndex& i : selectionModel()->selectedRows()) gewaehlt.insert(AlsText(modell_->EintragBei(i.row()).pfad));
    const QString aktuell = currentIndex().isValid() ? AlsText(modell_->EintragBei(currentIndex().row()).pfad) : QString();

    // A rename still waiting for its delay would otherwise open the editor on whatever row is
    // current after the fill.
    umbenennVerzoegerung_.stop();
    modell_->Setze(std::move(eintraege), SpaltenzahlFuer(weg_));
    // The margin the item delegate keeps on either side of a cell's text.
    const int rand = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (int s = 0; s < modell_->columnCount(); ++s)
        setColumnWidth(s, Spaltenbreite(kSpalten[static_cast<std::size_t>(s)], fontMetrics(), rand));
    // The name column's own width is kept apart, because PasseNamensspalteAn overwrites the
    // column's actual width and needs this value as its lower limit.
    namensbreite_ = columnWidth(0);
    PasseNamensspalteAn();

    if (!gewaehlt.isEmpty() || !aktuell.isEmpty()) {
        QItemSelection auswahl;
        for (int z = 0; z < modell_->rowCount(); ++z) {
            const QString pfad = AlsText(modell_->EintragBei(z).pfad);
            if (gewaehlt.contains(pfad)) auswahl.select(modell_->index(z, 0), modell_->index(z, modell_->columnCount() - 1));
            // NoUpdate moves the current row without touching the selection, which is set in one
            // step after the loop. Entries that are gone simply find no row again.
            if (pfad == aktuell) selectionModel()->setCurrentIndex(modell_->index(z, 0), QItemSelectionModel::NoUpdate);
        }
        selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
    }
    ++fuellungen_;
}

void Eintragsliste::PasseNamensspalteAn() {
    int andere = 0;
    for (int s = 1; s < modell_->columnCount(); ++s) andere += columnWidth(s);
    // With an own width of 250 and 340 for the other columns, a viewport of 800 gives the name
    // 460. A viewport of 500 would leave 160, so the name stays at 250 and the view scrolls
    // sideways.
    setColumnWidth(0, std::max(namensbreite_, viewport()->width() - andere));
}

bool Eintragsliste::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Resize) PasseNamensspalteAn();
    return QTreeView::viewportEvent(e);
}

void Eintragsliste::StarteWaechter() {
    if (Namensraum::IstComputer(weg_)) return;  // a virtual folder has nothing to watch
    const QString pfad = AlsText(Namensraum::Pfad(weg_));
    // If the watcher refuses the path, bewachterPfad_ stays empty. Bewacht is then false,
    // Nachlesen does nothing, and only a refresh or a move reads again.
    if (waechter_->addPath(pfad)) bewachterPfad_ = pfad;
}

void Eintragsliste::StoppeWaechter() {
    if (bewachterPfad_.isEmpty()) return;
    // The watcher drops a deleted folder by itself, so the path is removed only if it is still on
    // its list.
    if (waechter_->directories().contains(bewachterPfad_)) waechter_->removePath(bewachterPfad_);
    bewachterPfad_.clear();
}

void Eintragsliste::OrdnerGeaendert() {
    ++wachmeldungen_;
    if (bewegt_) {
        PlaneNachlesen();  // remembered: read once the move is over
        return;
    }
    Nachlesen();
}

void Eintragsliste::PlaneNachlesen() {
    // Several requests before the event loop runs lead to one reading.
    if (nachlesenGeplant_) return;
    nachlesenGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the reading, so that Nachlesen can plan the next one from inside this
        // call.
        nachlesenGeplant_ = false;
        Nachlesen();
    });
}

void Eintragsliste::Nachlesen() {
    // Returning during a move loses no change: ZeigeOrdner ends with a reading of its own, and the
    // refill below plans one.
    if (bewegt_ || !Bewacht()) return;
    std::vector<Eintrag> neu;
    try {
        neu = Namensraum::Eintraege(weg_);
    } catch (...) {
        // An automatic refresh shows no error: a folder that is still there
        // but cannot be read is no longer watched until it is shown anew
        // (F5 does that).
        StoppeWaechter();
        // With the watcher stopped, this tells a folder that is gone from one that is merely
        // unreadable. The latter keeps its rows.
        VerlasseVerschwundenen();
        return;
    }
    // Sizes, contents and times do not count: only names coming and going.
    modell_->Ordne(neu);
    const std::vector<Eintrag>& alt = modell_->Eintraege();
    // The comparison goes by position, which works because the fresh listing was just put into the
    // model's order. When the list is sorted by size or date, a changed value that alters the
    // order therefore counts as a difference too.
    const bool gleich = std::equal(neu.begin(), neu.end(), alt.begin(), alt.end(),
                                   [](const Eintrag& a, const Eintrag& b) { return a.name == b.name && a.art == b.art; });
    // This also ends the chain of planned readings: each refill plans one more, and the first that
    // finds nothing new stops here.
    if (gleich) return;
    {
        bewegt_ = true;
        const auto bewegtEnde = qScopeGuard([this] { bewegt_ = false; });
        StoppeWaechter();
        Fuelle(std::move(neu));
        StarteWaechter();
    }
    // This watcher too started after the listing: what changed in between
    // raised no event. The folder is read once more, from the event loop,
    // so a folder that never stops changing cannot hold the thread.
    PlaneNachlesen();
}

// Starts from a copy of the path and drops elements from its end until one is a folder again. If
// the last two levels of home, home/x, home/x/y are gone, home remains.
bool Eintragsliste::VerlasseVerschwundenen() {
    Ordnerweg weg = weg_;
    while (!weg.empty() && !Namensraum::IstComputer(weg) && !IstOrdner(Namensraum::Pfad(weg))) weg.pop_back();
    // Nothing was dropped, so the folder still exists and the list stays where it is.
    if (weg == weg_) return false;
    // Taken before ZeigeOrdner, which overwrites weg_; the signal reports the folder that was
    // lost, not the one now shown.
    const QString pfad = AlsText(Namensraum::Pfad(weg_));
    ZeigeOrdner(weg);
    emit Verschwunden(pfad);
    return true;
}

void Eintragsliste::NachOben() {
    if (weg_.empty()) return;
    // The path without its last element: A, B, C becomes A, B.
    ZeigeOrdner(Ordnerweg(weg_.begin(), weg_.end() - 1));
}

void Eintragsliste::Ausfuehren(int zeile) {
    const Eintrag e = modell_->EintragBei(zeile);  // a copy: moving replaces the rows
    if (e.IstOrdner()) {
        // A folder is entered by adding its path to the current way, so NachOben can later take it
        // off again.
        Ordnerweg weg = weg_;
        weg.push_back(e.pfad);
        ZeigeOrdner(weg);
        return;
    }
    if (HatProgramm && !HatProgramm(AlsText(e.pfad))) {
        const std::size_t punkt = e.name.rfind('.');
        // The message gets the ending: "foto.jpg" gives ".jpg", while "README" has no dot and
        // ".profile" has it at position 0, so both give an empty one.
        throw Fehler(texte::KeinProgrammZumOeffnen(
            e.name, punkt == std::string::npos || punkt == 0 ? std::string() : e.name.substr(punkt)));
    }
    if (!Oeffne || !Oeffne(AlsText(e.pfad))) throw Fehler(texte::OeffnenFehlgeschlagen(e.pfad));
}

void Eintragsliste::Umbenennen(int zeile, const QString& neu) {
    const Eintrag e = modell_->EintragBei(zeile);
    const std::string neuerName = AlsBytes(neu);
    // Places such as drives are not renamed, and an unchanged name is no error: closing the editor
    // without typing ends here.
    if (!e.IstDateisystemeintrag() || neuerName == e.name) return;
    const std::string ziel = Namensraum::KindPfad(Namensraum::Pfad(weg_), neuerName);
    // A name with a separator would move the entry to another folder, and "." and ".." stand for
    // folders that exist already.
    const bool gueltig = !neuerName.empty() && neuerName.find(kTrenner) == std::string::npos && neuerName != "." &&
                         neuerName != "..";
    // Never over an existing entry: nothing may be lost by a rename.
    const bool frei = gueltig && !BelegtDurch(ziel);
    std::error_code fehler;
    // rename can silently replace an existing target file, which is why it runs only when the
    // place was found free.
    if (frei) std::filesystem::rename(e.pfad, ziel, fehler);
    // An invalid name makes frei false as well, so this test has to come first; otherwise the
    // message would claim that the name is taken.
    if (!gueltig) throw Fehler(texte::UmbenennenFehlgeschlagenWeil(neuerName, std::string(texte::kUngueltigerDateiname)));
    if (!frei) throw Fehler(texte::UmbenennenFehlgeschlagenWeil(neuerName, texte::Systemfehler(EEXIST)));
    if (fehler) throw Fehler(texte::UmbenennenFehlgeschlagenWeil(neuerName, texte::Systemfehler(fehler.value())));
    // The row is changed in place and keeps its position. A later reading that finds the entry
    // elsewhere in the sort order refills the list.
    modell_->Ersetze(zeile, neuerName, ziel);
}

void Eintragsliste::InPapierkorb(int zeile) {
    const Eintrag e = modell_->EintragBei(zeile);
    if (!e.IstDateisystemeintrag()) return;
    // Without the data folder the trash cannot be set up there, and the file
    // would land beside the working folder instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!QFile::moveToTrash(AlsText(e.pfad))) throw Fehler(texte::PapierkorbFehlgeschlagen(e.name));
    // The rows are read again, so zeile may stand for another entry after this call.
    Auffrischen();
}

void Eintragsliste::Eigenschaften(int zeile) {
    const Eintrag e = modell_->EintragBei(zeile);
    const QLocale schreibweise = Schreibweise();
    std::string text;
    // The line break goes before each line but the first, so the text ends without an empty line.
    auto merke = [&text](const char* merkmal, const std::string& wert) {
        text += (text.empty() ? "" : "\n") + texte::Eigenschaftszeile(merkmal, wert);
    };
    merke(texte::kMerkmalName, e.name);
    merke(texte::kMerkmalArt, Art(e));
    if (e.art != Eintragsart::Computer) merke(texte::kMerkmalOrt, e.pfad);
    if (e.art == Eintragsart::Datei) {
        merke(texte::kMerkmalGroesse, texte::Bytes(static_cast<int64_t>(e.groesse)));
        merke(texte::kMerkmalGeaendert, AlsBytes(DatumText(e)));
    }
    if (e.art == Eintragsart::Laufwerk) {
        const QStorageInfo laufwerk(AlsText(e.pfad));
        merke(texte::kMerkmalKapazitaet, AlsBytes(schreibweise.formattedDataSize(laufwerk.bytesTotal())));
        // bytesAvailable is what the current user may still write, which can be less than the free
        // space of the drive.
        merke(texte::kMerkmalFrei, AlsBytes(schreibweise.formattedDataSize(laufwerk.bytesAvailable())));
    }
    if (Anwendung* a = Anwendung::Instanz()) a->Mitteilung(AlsText(texte::kEigenschaften), AlsText(text));
}

void Eintragsliste::ZeigeKontextmenue(const QPoint& ort) {
    // The menu acts on the first selected row; ort only decides where it opens.
    const int zeile = ErsteAuswahl();
    if (zeile < 0) return;
    const Eintrag e = modell_->EintragBei(zeile);
    QMenu menue(this);
    QAction* oeffnen = menue.addAction(AlsText(texte::kMenueOeffnen));
    menue.setDefaultAction(oeffnen);
    QAction* vorschau = nullptr;
    if (ZeigeVorschau && e.art == Eintragsart::Datei && IstJPGName(e.name))
    {
        vorschau = menue.addAction(AlsText(texte::kMenueVorschau));
        // While a run holds the folder, its settings are locked, the preview's too.
        vorschau->setEnabled(!gehalten_);
    }
    QAction* umbenennen = nullptr;
    QAction* papierkorb = nullptr;
    if (e.IstDateisystemeintrag()) {
        umbenennen = menue.addAction(AlsText(texte::kMenueUmbenennen));
        papierkorb = menue.addAction(AlsText(texte::kMenuePapierkorb));
    }
    menue.addSeparator();
    QAction* eigenschaften = menue.addAction(AlsText(texte::kMenueEigenschaften));
    // exec runs its own event loop, so the watcher may refill the list before it returns. That is
    // why the chosen entry is searched for again by its path.
    QAction* gewaehlt = menue.exec(viewport()->mapToGlobal(ort));
    // Must come before the comparisons: a cancelled menu gives null, and null would equal an
    // action that was not offered, such as vorschau for a folder.
    if (!gewaehlt) return;
    // The rows may have changed while the menu was open.
    int jetzt = -1;
    for (int z = 0; z < modell_->rowCount(); ++z)
        if (modell_->EintragBei(z).pfad == e.pfad) jetzt = z;
    if (jetzt < 0) return;
    if (gewaehlt == oeffnen)
        Ausfuehren(jetzt);
    else if (gewaehlt == vorschau)
        ZeigeVorschau(e.pfad);
    else if (gewaehlt == umbenennen)
        edit(modell_->index(jetzt, 0));
    else if (gewaehlt == papierkorb)
        InPapierkorb(jetzt);
    else if (gewaehlt == eigenschaften)
        Eigenschaften(jetzt);
}

void Eintragsliste::keyPressEvent(QKeyEvent* e) {
    // While a name is being edited, Return, Backspace and F5 must not open, leave or reread the
    // folder under the editor.
    if (state() == EditingState) {
        QTreeView::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Alt with Return or Enter shows the properties instead of opening the entry.
        const bool alt = e->modifiers() & Qt::AltModifier;
        Behandle([&] {
            const int zeile = ErsteAuswahl();
            if (zeile < 0) return;
            if (alt)
                Eigenschaften(zeile);
            else
                Ausfuehren(zeile);
        });
        e->accept();
        return;
    }
    case Qt::Key_Backspace:
        Behandle([&] { NachOben(); });
        e->accept();
        return;
    case Qt::Key_F5:
        Behandle([&] { Auffrischen(); });
        e->accept();
        return;
    default: QTreeView::keyPressEvent(e);
    }
}

void Eintragsliste::mousePressEvent(QMouseEvent* e) {
    umbenennVerzoegerung_.stop();
    const QModelIndex i = indexAt(e->position().toPoint());
    // Worked out before the base class handles the press, because that changes the selection.
    // Afterwards, the first click on an unselected entry would look like a click on a selected
    // one.
    klickAufAuswahl_ = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && i.isValid() &&
                       i.column() == 0 && selectionModel()->isRowSelected(i.row(), {}) &&
                       selectionModel()->selectedRows().size() == 1;
    QTreeView::mousePressEvent(e);
}

void Eintragsliste::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // The release has to be over the name of the current row, so a press dragged elsewhere starts
    // no rename. With a double-click interval of 400 ms the editor opens after 500 ms.
    if (klickAufAuswahl_ && i.isValid() && i.column() == 0 && i.row() == currentIndex().row())
        umbenennVerzoegerung_.start(QApplication::doubleClickInterval() + 100);
    klickAufAuswahl_ = false;
}

void Eintragsliste::mouseDoubleClickEvent(QMouseEvent* e) {
    // The first click's release may have started the delay. Clearing klickAufAuswahl_ as well
    // keeps the second release from starting it again.
    umbenennVerzoegerung_.stop();
    klickAufAuswahl_ = false;
    if (e->button() != Qt::LeftButton) return;
    e->accept();
    // The base class is not called, so its own reaction to a double click does not come on top of
    // Ausfuehren.
    Behandle([&] {
        const int zeile = ErsteAuswahl();
        if (zeile >= 0) Ausfuehren(zeile);
        emit Doppelgeklickt();
    });
}

}  // namespace quendrix::ui
