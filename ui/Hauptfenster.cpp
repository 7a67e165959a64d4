// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hauptfenster.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <thread>
#include <utility>

#include "Aussehen.h"
#include "Fenstergedaechtnis.h"
#include "Fensterlage.h"
#include "Ganzzahlfeld.h"
#include "Fenstertexte.h"
#include "Flaeche.h"
#include "Ordnerwahl.h"
#include "Optionsleiste.h"
#include "Eintragsliste.h"
#include "Eintragsmodell.h"
#include "Bildknopf.h"
#include "Umbruchknopf.h"
#include "Umwandlung.h"
#include "Infofenster.h"
#include "Vorschaufenster.h"
#include "engine/Baumlauf.h"
#include "engine/JpgName.h"
#include "engine/Ordnerbaum.h"
#include "engine/Plan.h"
#include "engine/Restzeit.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

template <class T>
T* Erzeuge(QWidget* eltern, const char* name, int x, int y, int b, int h) {
    auto* w = new T(eltern);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, b, h);
    return w;
}

QLabel* Beschriftung(QWidget* eltern, const char* name, int x, int y, int b, int h, const QString& text) {
    auto* l = Erzeuge<QLabel>(eltern, name, x, y, b, h);
    l->setText(text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A label of fixed size on a coloured ground, its one line centred both ways.
QLabel* Anzeige(QWidget* eltern, const char* name, int x, int y, int b, int h, const QString& text, const QColor& grund) {
    QLabel* l = Beschriftung(eltern, name, x, y, b, h, text);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(false);
    SetzeHintergrund(l, grund);
    return l;
}

}  // namespace

Hauptfenster::Hauptfenster(const Vorgaben& vorgaben, QWidget* eltern)
    : QWidget(eltern),
      vorgaben_(vorgaben),
      faeden_(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
      bruecke_(*this, *this),
      lauf_(bruecke_) {
    setObjectName(QStringLiteral("Hauptfenster"));
    setWindowTitle(AlsText(texte::Fenstertitel(QUENDRIX_VERSION)));
    // The controls have fixed sizes: the font is narrowed until the longest
    // caption of the column (the target size's) fits its 171 pixels, so
    // every caption keeps its room whatever sans-serif family the system has;
    // the wider of the German caption and its translation decides, so the
    // window has the same font in every language.
    const QString zielgroesse = AlsText(texte::kZielgroesseBeschriftung);
    const QString deutsch = QString::fromUtf8(texte::kZielgroesseBeschriftung.deutsch);
    const QFontMetrics schrift(Fensterschrift(13));
    setFont(HoechstensSoBreit(Fensterschrift(13),
                              schrift.horizontalAdvance(deutsch) > schrift.horizontalAdvance(zielgroesse) ? deutsch : zielgroesse,
                              171));
    SetzeHintergrund(this, Knopfgrund());
    move(570, 125);
    resize(680, 431);
    // The controls have fixed places: the window never gets smaller than
    // the size they are laid out for, the control column's height and the
    // folder chooser's width.
    setMinimumSize(680, 431);
    HalteAufDemSchirm(this);

    // The panels fill the window (the control column left, the folder view
    // the rest) and place their children; later siblings lie above earlier ones.
    Ordnerseite = Erzeuge<Flaeche>(this, "Ordnerseite", 233, 0, 447, 431);
    Wahlleiste = Erzeuge<Flaeche>(Ordnerseite, "Wahlleiste", 1, 1, 445, 40);
    // The chooser leaves the row's right end to the preview's button.
    Ordnerauswahl = Erzeuge<Ordnerwahl>(Wahlleiste, "Ordnerauswahl", 8, 8, 335, 25);
    Vorschauknopf = Erzeuge<QPushButton>(Wahlleiste, "Vorschauknopf", 349, 7, 84, 27);
    Vorschauknopf->setText(AlsText(texte::kVorschauknopf));
    Vorschauknopf->setEnabled(false);
    Dateiliste = Erzeuge<Eintragsliste>(Ordnerseite, "Dateiliste", 1, 117, 445, 313);
    // Under the chooser's bar: a row of controls and two lines of text.
    Laufoptionen = Erzeuge<Optionsleiste>(Ordnerseite, "Laufoptionen", 1, 41, 445, 76);
    Bedienseite = Erzeuge<Flaeche>(this, "Bedienseite", 0, 0, 233, 431);

    ZielgroessenBeschriftung = Beschriftung(Bedienseite, "ZielgroessenBeschriftung", 40, 292, 171, 16, zielgroesse);
    ZielgroessenBeschriftung->adjustSize();
    PixelBeschriftung = Beschriftung(Bedienseite, "PixelBeschriftung", 40, 245, 101, 16, AlsText(texte::kPixelBeschriftung));
    PixelBeschriftung->adjustSize();
    Anzahlanzeige = Anzeige(Bedienseite, "Anzahlanzeige", 8, 205, 220, 31, AlsText(texte::kAnzahlAnfang), kBlassgruen);
    Statuszeile = Anzeige(Bedienseite, "Statuszeile", 8, 104, 217, 40, AlsText(texte::kStatusAnfang), kSilber);

    Stoppknopf = Erzeuge<Bildknopf>(Bedienseite, "Stoppknopf", 187, 8, 41, 41);
    Stoppknopf->SetzeBild(Stoppschild());
    Stoppknopf->setVisible(false);

    Zielgroessenfeld = Erzeuge<Ganzzahlfeld>(Bedienseite, "Zielgroessenfeld", 104, 311, 65, 26);
    Zielgroessenfeld->Schrittweite = 1;
    Zielgroessenfeld->setText(QStringLiteral("60"));
    Pixelfeld = Erzeuge<Ganzzahlfeld>(Bedienseite, "Pixelfeld", 104, 265, 65, 26);
    Pixelfeld->Schrittweite = 20;
    Pixelfeld->setText(QStringLiteral("600"));

    Infoknopf = Erzeuge<Umbruchknopf>(Bedienseite, "Infoknopf", 8, 344, 217, 81);
    Infoknopf->setText(AlsText(texte::kInfoknopf));
    QFont fett = font();
    fett.setBold(true);
    Infoknopf->setFont(fett);
    Endeknopf = Erzeuge<QPushButton>(Bedienseite, "Endeknopf", 8, 152, 220, 41);
    Endeknopf->setText(AlsText(texte::kEndeknopf));
    Startknopf = Erzeuge<QPushButton>(Bedienseite, "Startknopf", 8, 8, 177, 40);
    Startknopf->setText(AlsText(texte::kStartknopf));
    Fortschrittsbalken = Erzeuge<QProgressBar>(Bedienseite, "Fortschrittsbalken", 8, 56, 217, 40);
    Fortschrittsbalken->setRange(0, 100);
    Fortschrittsbalken->setValue(0);
    Fortschrittsbalken->setTextVisible(false);
    Fortschrittsbalken->setFocusPolicy(Qt::NoFocus);

    // Enter on a focused button presses it, as Space does; none is the
    // window's default.
    for (QPushButton* k : {static_cast<QPushButton*>(Infoknopf), Endeknopf, Startknopf, Vorschauknopf}) {
        k->setAutoDefault(true);
        k->setDefault(false);
    }

    SetzeFuellart(Bedienseite, Fuellart::Links);
    SetzeFuellart(Ordnerseite, Fuellart::Rest);
    SetzeFuellart(Wahlleiste, Fuellart::Oben);
    SetzeFuellart(Laufoptionen, Fuellart::Oben);
    SetzeFuellart(Dateiliste, Fuellart::Rest);

    // Names for assistive technology where no caption gives one. The two
    // labels whose text changes keep their text as their name (a name of
    // their own would hide what the run and the count write there) and
    // say what they show in their description.
    Ordnerauswahl->setAccessibleName(AlsText(texte::kNameOrdnerauswahl));
    Dateiliste->setAccessibleName(AlsText(texte::kNameDateiliste));
    Stoppknopf->setAccessibleName(AlsText(texte::kNameStopp));
    Pixelfeld->setAccessibleName(AlsText(texte::kNamePixelgroesse));
    Zielgroessenfeld->setAccessibleName(AlsText(texte::kNameZielgroesse));
    PixelBeschriftung->setBuddy(Pixelfeld);
    ZielgroessenBeschriftung->setBuddy(Zielgroessenfeld);
    Fortschrittsbalken->setAccessibleName(AlsText(texte::kNameFortschritt));
    Statuszeile->setAccessibleDescription(AlsText(texte::kBeschreibungStatus));
    Anzahlanzeige->setAccessibleDescription(AlsText(texte::kBeschreibungAnzahl));

    // Top down: the folder, then the control column (the stop sign only
    // while it shows).
    setTabOrder(Ordnerauswahl, Vorschauknopf);
    setTabOrder(Vorschauknopf, Laufoptionen->Metadatenauswahl);
    setTabOrder(Laufoptionen->Metadatenauswahl, Laufoptionen->Unterordnerwahl);
    setTabOrder(Laufoptionen->Unterordnerwahl, Dateiliste);
    setTabOrder(Dateiliste, Startknopf);
    setTabOrder(Startknopf, Stoppknopf);
    setTabOrder(Stoppknopf, Endeknopf);
    setTabOrder(Endeknopf, Pixelfeld);
    setTabOrder(Pixelfeld, Zielgroessenfeld);
    setTabOrder(Zielgroessenfeld, Infoknopf);
    setTabOrder(Infoknopf, Ordnerauswahl);

    // The folder view starts at the root; no notification during start-up.
    Ordnerauswahl->SetzeListe(Dateiliste);
    Dateiliste->SetzeAuswahl(Ordnerauswahl);
    Dateiliste->ZeigeOrdner({});

    connect(Startknopf, &QPushButton::clicked, this, [this] { Behandle([this] { StartGeklickt(); }); });
    connect(Stoppknopf, &QAbstractButton::clicked, this, [this] { Behandle([this] { StoppGeklickt(); }); });
    connect(Endeknopf, &QPushButton::clicked, this, [this] { Behandle([this] { EndeGeklickt(); }); });
    connect(Infoknopf, &QPushButton::clicked, this, [this] { Behandle([this] { InfoGeklickt(); }); });
    connect(Ordnerauswahl, &Ordnerwahl::Gewechselt, this, [this] { Behandle([this] { OrdnerGewechselt(); }); });
    connect(Dateiliste, &Eintragsliste::Doppelgeklickt, this, [this] { Behandle([this] { OrdnerGewechselt(); }); });
    // Queued: the list has finished its move before the box opens.
    connect(
        Dateiliste, &Eintragsliste::Verschwunden, this,
        [this](const QString& pfad) { Behandle([&] { Information(texte::OrdnerNichtMehrVorhanden(AlsBytes(pfad))); }); },
        Qt::QueuedConnection);
    // The count follows the list: moves, refreshes, renames and deletions.
    const auto zaehle = [this] { Behandle([this] { ZaehleJpgDateien(); }); };
    QAbstractItemModel* eintraege = Dateiliste->model();
    connect(eintraege, &QAbstractItemModel::modelReset, this, zaehle);
    connect(eintraege, &QAbstractItemModel::rowsInserted, this, zaehle);
    connect(eintraege, &QAbstractItemModel::rowsRemoved, this, zaehle);
    connect(eintraege, &QAbstractItemModel::dataChanged, this, zaehle);
    // The preview is there for a JPG file selected in the list, outside a run.
    const auto vorschauFrei = [this] { Vorschauknopf->setEnabled(!LaeuftEinLauf() && GewaehltesJpg().has_value()); };
    connect(Dateiliste->selectionModel(), &QItemSelectionModel::selectionChanged, this, vorschauFrei);
    connect(eintraege, &QAbstractItemModel::modelReset, this, vorschauFrei);
    connect(eintraege, &QAbstractItemModel::rowsRemoved, this, vorschauFrei);
    connect(eintraege, &QAbstractItemModel::dataChanged, this, vorschauFrei);
    connect(Vorschauknopf, &QPushButton::clicked, this, [this] { Behandle([this] { VorschauGeklickt(); }); });
    Dateiliste->ZeigeVorschau = [this](const std::string& pfad) { ZeigeVorschau(pfad); };

    // A folder dragged onto a field opens like one dragged onto the window,
    // instead of landing in it as text.
    setAcceptDrops(true);
    for (QLineEdit* feld : {Ordnerauswahl->lineEdit(), static_cast<QLineEdit*>(Pixelfeld),
                            static_cast<QLineEdit*>(Zielgroessenfeld)})
        feld->installEventFilter(this);

    Ordnerauswahl->setFocus();
}

Hauptfenster::~Hauptfenster() {
    // Normally the event loop has waited for the run's end. Else the run is
    // stopped here; its question is answered no, its events are dropped.
    stop_ = true;
    bruecke_.Schliesse();
    if (laufFaden_.joinable()) laufFaden_.join();
    if (haelt_) haelt_->LasseSchleife();
}

bool Hauptfenster::ZeigeStartordner(const std::string& pfad) {
    // An empty word is no folder (and not the working folder either).
    if (pfad.empty()) return false;
    std::string absolut = Absolut(pfad);
    // A photo given ("open with" on a file) opens the folder it lies in.
    if (Existiert(absolut) && !IstOrdner(absolut)) absolut = std::filesystem::path(absolut).parent_path().string();
    if (!IstOrdner(absolut)) return false;
    const std::optional<Ordnerweg> weg = Namensraum::WegFuer(absolut);
    if (!weg) return false;
    Ordnerauswahl->WaehleOrdner(*weg);
    return true;
}

void Hauptfenster::StelleVor(std::optional<int32_t> pixel, std::optional<int32_t> kB,
                             std::optional<Metadatenwahl> metadaten, bool mitUnterordnern) {
    if (pixel) Pixelfeld->setText(QString::number(*pixel));
    if (kB) Zielgroessenfeld->setText(QString::number(*kB));
    if (metadaten) Laufoptionen->SetzeMetadaten(*metadaten);
    if (mitUnterordnern) Laufoptionen->SetzeMitUnterordnern(true);
}

void Hauptfenster::Erinnere(Fenstergedaechtnis& gedaechtnis, bool mitOrdner) {
    gedaechtnis_ = &gedaechtnis;
    const Erinnerung e = gedaechtnis.Lies(minimumSize());
    if (e.pixel) Pixelfeld->setText(QString::number(*e.pixel));
    if (e.kB) Zielgroessenfeld->setText(QString::number(*e.kB));
    if (e.metadaten) Laufoptionen->SetzeMetadaten(*e.metadaten);
    if (e.mitUnterordnern) Laufoptionen->SetzeMitUnterordnern(*e.mitUnterordnern);
    if (e.lage) {
        // Kept on the screen's area when shown (a screen may be gone since).
        move(e.lage->topLeft());
        resize(e.lage->size());
    } else if (const QScreen* schirm = screen()) {
        // Nothing remembered: in the middle of the screen.
        move(schirm->availableGeometry().center() - rect().center());
    }
    if (!mitOrdner) return;
    if (e.ordner && IstOrdner(*e.ordner) && ZeigeStartordner(*e.ordner)) return;
    // No folder to start with: the status says where to choose one, until
    // the folder changes.
    ZeigeStatus(AlsText(texte::kOrdnerWaehlen), kSilber, false);
    ordnerHinweis_ = true;
}

void Hauptfenster::Merke() {
    if (!gedaechtnis_) return;
    Erinnerung e = gedaechtnis_->Lies();
    const std::string ordner = Ordnerauswahl->GewaehlterOrdnerpfad();
    if (IstAbsolut(ordner))
        e.ordner = ordner;
    else
        e.ordner.reset();
    if (Pixelfeld->Zahl() >= 1) e.pixel = Pixelfeld->Zahl();
    if (Zielgroessenfeld->Zahl() >= 1) e.kB = Zielgroessenfeld->Zahl();
    e.metadaten = Laufoptionen->Metadaten();
    e.mitUnterordnern = Laufoptionen->MitUnterordnern();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        const QRect lage(pos(), size());
        if (IstBrauchbareLage(lage)) e.lage = lage;
    }
    gedaechtnis_->Schreibe(e);
}

void Hauptfenster::EndeGeklickt() { close(); }

void Hauptfenster::PruefeFelder() const {
    for (const Ganzzahlfeld* feld : {Zielgroessenfeld, Pixelfeld})
        if (!feld->IstGanzeZahl()) throw Eingabefehler(texte::KeineGanzeZahl(AlsBytes(feld->text())));
    if (Zielgroessenfeld->Zahl() < 1) throw Eingabefehler(texte::UngueltigeZielgroesse(Zielgroessenfeld->Zahl()));
    if (Pixelfeld->Zahl() < 1) throw Eingabefehler(texte::UngueltigePixelgroesse(Pixelfeld->Zahl()));
}

std::optional<bool> Hauptfenster::MitUnterordnern(const Laufdateien& dateien) const {
    // A place that is no folder of the file system has no tree: the run
    // over it says so.
    if (!IstAbsolut(dateien.ordner)) return false;
    if (Laufoptionen->MitUnterordnern()) return true;
    if (ZaehleJPGDateien(dateien.eintraege) > 0) return false;
    std::size_t unten = 0;
    for (const Baumordner& b : LiesOrdnerbaum(Quellordner(dateien.ordner))) unten += b.jpgNamen.size();
    if (unten == 0) return false;
    Anwendung* a = Anwendung::Instanz();
    if (!a || a->Frage(AlsText(texte::KeineJpgAberInUnterordnern(static_cast<int64_t>(unten)))) != Antwort::Ja)
        return std::nullopt;
    return true;
}

Vorgaben Hauptfenster::Laufvorgaben() const {
    Vorgaben v = vorgaben_;
    v.pixel = Pixelfeld->Zahl();
    v.kB = Zielgroessenfeld->Zahl();
    v.metadaten = Laufoptionen->Metadaten();
    return v;
}

void Hauptfenster::SperreFuerDenLauf(bool gesperrt) {
    for (QWidget* w : std::initializer_list<QWidget*>{Startknopf, Ordnerauswahl, Pixelfeld, Zielgroessenfeld, Laufoptionen})
        w->setEnabled(!gesperrt);
    // The preview reads the fields too; after the run it follows the selection again.
    Vorschauknopf->setEnabled(!gesperrt && GewaehltesJpg().has_value());
    Dateiliste->HalteOrdner(gesperrt);
}

void Hauptfenster::StartGeklickt() {
    if (LaeuftEinLauf()) return;  // one run at a time
    PruefeFelder();
    Laufdateien dateien = Dateien();
    const std::optional<bool> baum = MitUnterordnern(dateien);
    if (!baum) return;
    Merke();
    stop_ = false;
    geloescht_ = false;
    ordnerHinweis_ = false;
    const Vorgaben vorgaben = Laufvorgaben();
    // Until the run's end (and its clean-up) has been shown. The focus goes
    // to the list, which stays usable, not on to "Ende" beside start.
    SperreFuerDenLauf(true);
    Dateiliste->setFocus();
    baum_ = *baum;
    zielOrdner_ = baum_ ? dateien.ordner : PlaneOrdner(dateien.ordner).ZielOrdner;
    quellOrdner_ = dateien.ordner;
    statusOrdner_ = Ordnerauswahl->GewaehlterOrdnerpfad();
    jpgDateien_ = ZaehleJPGDateien(dateien.eintraege);
    bruecke_.SetzeDateien(std::move(dateien));
    Laufweise weise;
    weise.faeden = faeden_;
    weise.stop = &stop_;
    // The quit request waits for the run's end, as for a running handler.
    haelt_ = Anwendung::Instanz();
    if (haelt_) haelt_->HalteSchleife();
    laufFaden_ = std::thread([this, vorgaben, weise, baum = baum_, ordner = quellOrdner_] {
        Ausgang ausgang;
        std::exception_ptr fehler;
        try {
            if (baum) {
                // The tree's run shows as one run over all its files.
                Gesamtlauf gesamt(bruecke_, weise.weiterNachFehler);
                const Baumausgang b = FuehreBaumlaufAus(Quellordner(ordner, weise.alleLinksFolgen), vorgaben, weise, gesamt);
                ausgang = {b.ende, b.fehler};
            } else {
                ausgang = lauf_.Starte(vorgaben, weise);
            }
        } catch (...) {
            // An error outside any file (no memory): shown like a file's.
            fehler = std::current_exception();
        }
        bruecke_.ReiheEin([this, ausgang, fehler] { LaufBeendet(ausgang, fehler); });
    });
}

void Hauptfenster::LaufBeendet(const Ausgang& ausgang, std::exception_ptr fehler) {
    LaufEndet();
    if (laufFaden_.joinable()) laufFaden_.join();
    // Every end leaves the window ready: no stop sign, start enabled, a
    // status that no longer says the run is at work, the focus off start
    // (one Enter too many would start the next run).
    ZeigeStopKnopf(false);
    SperreFuerDenLauf(false);
    Fortschrittsbalken->setTextVisible(false);
    if (ausgang.ende == Laufende::Fehlgeschlagen || ausgang.ende == Laufende::OhneZielordner ||
        ausgang.ende == Laufende::Belegt || fehler) {
        ZeigeStatus(AlsText(texte::kMitFehlerBeendet), Knopfgrund(), true);
        Fortschrittsbalken->setValue(0);
    }
    Dateiliste->setFocus();
    Anwendung* haelt = std::exchange(haelt_, nullptr);
    // Let go after the error box: a quit request taken meanwhile ends the
    // loop once the box is closed.
    const auto lassen = qScopeGuard([haelt] {
        if (haelt) haelt->LasseSchleife();
    });
    // A file's error was shown in the box of the run's end.
    if (fehler) Behandle([&] { std::rethrow_exception(fehler); });
}

void Hauptfenster::InfoGeklickt() {
    if (!infofenster_) return;
    infofenster_->show();
    infofenster_->raise();
    infofenster_->activateWindow();
}

void Hauptfenster::OrdnerGewechselt() {
    if (std::exchange(ordnerHinweis_, false)) ZeigeStatus(AlsText(texte::kStatusAnfang), kSilber, false);
    ZaehleJpgDateien();
}

void Hauptfenster::ZaehleJpgDateien() {
    Anzahlanzeige->setText(AlsText(texte::JpgAnzahl(ZaehleJPGDateien(Dateien().eintraege))));
    // "Fertig!" or an error of the last run belongs to its folder; another
    // folder starts with the status of a fresh start.
    const std::string ordner = Ordnerauswahl->GewaehlterOrdnerpfad();
    if (LaeuftEinLauf() || ordner == statusOrdner_) return;
    statusOrdner_ = ordner;
    ZeigeStatus(AlsText(texte::kStatusAnfang), kSilber, false);
    Fortschrittsbalken->setValue(0);
}

// The run sees the request at once; the status says it was seen until the
// run takes it up (the question follows then).
void Hauptfenster::StoppGeklickt() {
    if (!LaeuftEinLauf() || stop_) return;
    stop_ = true;
    ZeigeRestzeit();
    ZeigeStatus(AlsText(texte::kWirdAngehalten), kRot, true);
}

std::optional<std::string> Hauptfenster::GewaehltesJpg() const {
    const int zeile = Dateiliste->ErsteAuswahl();
    if (zeile < 0) return std::nullopt;
    const Eintrag& e = Dateiliste->Modell().EintragBei(zeile);
    if (e.art != Eintragsart::Datei || !IstJPGName(e.name)) return std::nullopt;
    return e.pfad;
}

void Hauptfenster::VorschauGeklickt() {
    if (const std::optional<std::string> pfad = GewaehltesJpg()) ZeigeVorschau(*pfad);
}

Vorschaufenster* Hauptfenster::OffeneVorschau() const { return vorschau_; }

void Hauptfenster::ZeigeVorschau(const std::string& pfad) {
    // The last one ends its computation as it goes.
    delete vorschau_;
    vorschau_ = new Vorschaufenster(pfad, Laufvorgaben(), this);
    vorschau_->setAttribute(Qt::WA_DeleteOnClose);
    vorschau_->show();
}

Laufdateien Hauptfenster::Dateien() {
    Laufdateien dateien{Ordnerauswahl->GewaehlterOrdnerpfad(), {}};
    const int32_t n = Dateiliste->Eintragsanzahl();
    dateien.eintraege.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) dateien.eintraege.push_back(Dateiliste->Eintragspfad(i));
    return dateien;
}

void Hauptfenster::ZeigeStatus(const QString& text, const QColor& farbe, bool sofortZeichnen) {
    Statuszeile->setText(text);
    SetzeHintergrund(Statuszeile, farbe);
    if (sofortZeichnen) Statuszeile->repaint();
}

void Hauptfenster::ZeigeStopKnopf(bool sichtbar) { Stoppknopf->setVisible(sichtbar); }

void Hauptfenster::Information(const std::string& text) {
    if (Anwendung* a = Anwendung::Instanz()) a->Information(AlsText(text));
}

bool Hauptfenster::AusgabenLoeschen(const std::string& zielOrdner) {
    // The program ends: what is done is kept, without asking.
    if (beendenAngefordert_) return geloescht_ = false;
    Anwendung* a = Anwendung::Instanz();
    const std::string frage = baum_ ? texte::LoeschFrageBaum(quellOrdner_) : texte::LoeschFrage(zielOrdner);
    geloescht_ = a && a->Warnfrage(AlsText(frage)) == Antwort::Ja;
    return geloescht_;
}

void Hauptfenster::LaufBeginnt(int32_t /*eintraege*/) {
    fertig_ = 0;
    beginn_ = std::chrono::steady_clock::now();
    ZeigeRestzeit();
    ZeigeStopKnopf(true);
    ZeigeStatus(AlsText(texte::Arbeitet(0, jpgDateien_)), kRot, true);
}

void Hauptfenster::OrdnerProblem(const std::string& grund) { Information(texte::OrdnerProblemMitGrund(grund)); }

void Hauptfenster::OrdnerBelegt(const std::string& ordner) { Information(texte::OrdnerBelegt(ordner)); }

void Hauptfenster::NamenslisteGeaendert(const std::vector<std::string>& namen) {
    ohneJpg_ = namen.empty();
    // The counter and the bar count the run's JPG files, as the green
    // label does.
    jpgDateien_ = static_cast<int32_t>(namen.size());
    positionen_ = Fortschrittspositionen(jpgDateien_, jpgDateien_);
}

void Hauptfenster::DateiAnDerReihe(std::size_t index) {
    if (stop_) return;  // the status says the stop was seen
    ZeigeStatus(AlsText(texte::Arbeitet(static_cast<int64_t>(index) + 1, jpgDateien_)), kRot, false);
}

void Hauptfenster::DateiFertig(std::size_t /*index*/, const Ergebnis& /*ergebnis*/) {
    ++fertig_;
    ZeigeRestzeit();
}

void Hauptfenster::DateiFehlgeschlagen(const Fehlschlag& /*fehlschlag*/) {
    ++fertig_;
    ZeigeRestzeit();
}

void Hauptfenster::ZeigeRestzeit() {
    // A run that is being stopped has no time left to tell.
    const std::optional<int64_t> rest =
        stop_ ? std::nullopt
              : Restsekunden(std::chrono::steady_clock::now() - beginn_, fertig_, static_cast<std::size_t>(jpgDateien_));
    if (rest) Fortschrittsbalken->setFormat(AlsText(texte::Restzeit(static_cast<long>(*rest))));
    Fortschrittsbalken->setTextVisible(rest.has_value());
}

void Hauptfenster::DateiBeginnt(std::size_t index, const std::string& /*name*/) {
    if (index < positionen_.size()) Fortschrittsbalken->setValue(positionen_[index]);
}

void Hauptfenster::ZeigeFertig() {
    ZeigeStatus(AlsText(texte::kFertig), Knopfgrund(), true);
    Fortschrittsbalken->setValue(0);
    Fortschrittsbalken->setTextVisible(false);
}

void Hauptfenster::LaufFertig(const Bilanz& bilanz) {
    LaufEndet();
    ZeigeFertig();
    ZeigeStopKnopf(false);
    // A folder without JPG files got no "Komprimiert" to open.
    if (ohneJpg_)
        Information(baum_ ? texte::KeineJpgImBaum(quellOrdner_) : texte::KeineJpgImOrdner(quellOrdner_));
    else
        ZeigeBilanz(bilanz, Laufende::Fertig, {});
}

void Hauptfenster::OeffneZielordner() {
    if (!Dateiliste->Oeffne || !Dateiliste->Oeffne(AlsText(zielOrdner_)))
        throw Fehler(texte::OrdnerOeffnenFehlgeschlagen(zielOrdner_));
}

void Hauptfenster::ZeigeBilanz(const Bilanz& bilanz, Laufende ende, const std::string& kopf, bool mitSatz) {
    Anwendung* a = Anwendung::Instanz();
    if (!a || a->BeendenAngenommen()) return;
    std::string text = kopf;
    const auto absatz = [&](const std::string& teil) { text += (text.empty() ? "" : "\n\n") + teil; };
    if (mitSatz) {
        texte::Laufzahlen zahlen;
        zahlen.verkleinert = bilanz.verkleinert;
        zahlen.kopiert = bilanz.kopiert;
        zahlen.uebersprungen = static_cast<int64_t>(bilanz.uebersprungen.size());
        zahlen.beschaedigt = static_cast<int64_t>(bilanz.beschaedigt.size());
        zahlen.ueberZiel = static_cast<int64_t>(bilanz.ueberZiel.size());
        zahlen.fehlgeschlagen = static_cast<int64_t>(bilanz.fehlgeschlagen.size());
        zahlen.quellBytes = bilanz.quellBytes;
        zahlen.ausgabeBytes = bilanz.ausgabeBytes;
        absatz(texte::Zusammenfassung(zahlen));
    }
    // Each list that is not empty below the sentence, with its heading.
    const auto liste = [&](const char* ueberschrift, const auto& dateien, const auto& zeile) {
        if (dateien.empty()) return;
        std::string teil = ueberschrift;
        for (const auto& d : dateien) teil += "\n" + zeile(d);
        absatz(teil);
    };
    liste(texte::kUebersprungenKopf, bilanz.uebersprungen,
          [](const Vermerkt& d) { return texte::UebersprungenZeile(d.name, d.grund); });
    liste(texte::kBeschaedigtKopf, bilanz.beschaedigt, [](const Vermerkt& d) { return texte::BeschaedigtZeile(d.name); });
    liste(texte::kUeberZielKopf, bilanz.ueberZiel,
          [](const UeberZiel& d) { return texte::UeberZielZeile(d.name, d.bytes, d.kB); });
    liste(texte::kFehlgeschlagenKopf, bilanz.fehlgeschlagen,
          [](const Fehlschlag& f) { return f.name + ": " + Fehlertext(f.fehler); });

    const bool mitListen = !bilanz.uebersprungen.empty() || !bilanz.beschaedigt.empty() || !bilanz.ueberZiel.empty();
    const char* titel = texte::kTitelFertig;
    Boxsymbol symbol = Boxsymbol::Information;
    if (ende == Laufende::Fehlgeschlagen || !bilanz.fehlgeschlagen.empty()) {
        titel = texte::kTitelFehler;
        symbol = Boxsymbol::Fehler;
    } else if (ende == Laufende::Gestoppt) {
        titel = texte::kTitelAngehalten;
        symbol = Boxsymbol::Warnung;
    } else if (mitListen) {
        titel = texte::kTitelHinweise;
        symbol = Boxsymbol::Warnung;
    }
    // An error opening the folder has a box of its own.
    const QString knopf = IstOrdner(zielOrdner_) ? AlsText(texte::kOrdnerOeffnenKnopf) : QString();
    if (a->MitteilungMitKnopf(AlsText(titel), AlsText(text), knopf, symbol)) Behandle([this] { OeffneZielordner(); });
}

void Hauptfenster::LaufGestoppt() {
    ZeigeStatus(AlsText(texte::kAbbruch), kRot, true);
    ZeigeStopKnopf(false);
}

// "Fertig!" only when the clean-up was done; else the run stays shown as
// stopped.
void Hauptfenster::NachDemStopp(const Bilanz& bilanz) {
    if (geloescht_) {
        ZeigeFertig();
    } else {
        ZeigeStatus(AlsText(texte::kAbbruch), Knopfgrund(), true);
        Fortschrittsbalken->setValue(0);
        Fortschrittsbalken->setTextVisible(false);
    }
    // What the run made is gone after the clean-up: only the lists stay.
    ZeigeBilanz(bilanz, Laufende::Gestoppt, std::string(geloescht_ ? texte::kAngehaltenGeloescht : texte::kAngehalten),
                !geloescht_);
}

// The error, naming the file, above what the files before it gave.
void Hauptfenster::LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) {
    LaufEndet();
    ZeigeStopKnopf(false);
    ZeigeStatus(AlsText(texte::kMitFehlerBeendet), Knopfgrund(), true);
    Fortschrittsbalken->setValue(0);
    Fortschrittsbalken->setTextVisible(false);
    ZeigeBilanz(bilanz, Laufende::Fehlgeschlagen, texte::MitDateiname(Fehlertext(fehlschlag.fehler), fehlschlag.name));
}

bool Hauptfenster::DarfBeenden() {
    // A stop already asked for, and the end of the session, do not wait
    // for an answer.
    if (!LaeuftEinLauf() || stop_ || (qGuiApp && qGuiApp->isSavingSession())) return true;
    Anwendung* a = Anwendung::Instanz();
    if (!a) return true;  // nobody to ask
    beendenFrage_ = true;
    const auto gefragt = qScopeGuard([this] { beendenFrage_ = false; });
    // A run that ends while the question is open closes it (LaufEndet): the
    // window stays.
    return a->Warnfrage(AlsText(texte::kLaufBeendenFrage)) == Antwort::Ja;
}

void Hauptfenster::LaufEndet() {
    if (!beendenFrage_) return;
    if (Anwendung* a = Anwendung::Instanz()) a->SchliesseWarnfragen();
}

void Hauptfenster::closeEvent(QCloseEvent* e) {
    // Closing never hides the main window: it stops a run as the stop sign
    // does, keeping what is done (no clean-up question; one already open
    // closes by itself, answered no), and asks the application to end,
    // which happens once no handler and no run is going any more.
    e->ignore();
    bool beenden = false;
    Behandle([&] { beenden = DarfBeenden(); });
    if (!beenden) return;
    beendenAngefordert_ = true;
    Behandle([this] { Merke(); });
    StoppGeklickt();
    if (Anwendung* a = Anwendung::Instanz()) a->FordereBeendenAn();
}

void Hauptfenster::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RichteAus(this, rect());
}

std::optional<std::string> Hauptfenster::Ziehgut(const QMimeData* daten) const {
    if (LaeuftEinLauf() || !daten || !daten->hasUrls()) return std::nullopt;
    for (const QUrl& url : daten->urls()) {
        if (!url.isLocalFile()) continue;
        // file://server/... names another machine's file, not /...
        if (!url.host().isEmpty() && url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) continue;
        // Bytes as the file system has them, as a name need not be UTF-8.
        const std::string pfad = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
        if (IstAbsolut(pfad) && pfad.find('\0') == std::string::npos && Existiert(pfad)) return pfad;
    }
    return std::nullopt;
}

bool Hauptfenster::NimmZiehgutAn(QDropEvent* e) const {
    if (!Ziehgut(e->mimeData())) return false;
    if (e->possibleActions() & Qt::CopyAction)
        e->setDropAction(Qt::CopyAction);
    else if (e->possibleActions() & Qt::LinkAction)
        e->setDropAction(Qt::LinkAction);
    else
        return false;
    e->accept();
    return true;
}

void Hauptfenster::dragEnterEvent(QDragEnterEvent* e) {
    if (!NimmZiehgutAn(e)) e->ignore();
}

void Hauptfenster::dragMoveEvent(QDragMoveEvent* e) {
    if (!NimmZiehgutAn(e)) e->ignore();
}

void Hauptfenster::dropEvent(QDropEvent* e) {
    const std::optional<std::string> pfad = Ziehgut(e->mimeData());
    if (!pfad || !NimmZiehgutAn(e)) {
        e->ignore();
        return;
    }
    Behandle([&] { ZeigeStartordner(*pfad); });
}

bool Hauptfenster::eventFilter(QObject* o, QEvent* e) {
    // A drag of local files is the window's: the field lets it go on to the
    // window, which takes it or not. Every other drag stays the field's.
    const QEvent::Type art = e->type();
    if (art == QEvent::DragEnter || art == QEvent::DragMove || art == QEvent::Drop) {
        const QMimeData* daten = static_cast<QDropEvent*>(e)->mimeData();
        bool lokal = false;
        if (daten && daten->hasUrls())
            for (const QUrl& url : daten->urls()) lokal = lokal || url.isLocalFile();
        if (lokal) {
            if (art == QEvent::Drop) {
                dropEvent(static_cast<QDropEvent*>(e));
            } else {
                e->ignore();
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace quendrix::ui
