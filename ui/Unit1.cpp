// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <thread>

#include "Aussehen.h"
#include "Fensterlage.h"
#include "Ganzzahlfeld.h"
#include "Panel.h"
#include "ShellComboBox.h"
#include "ShellListView.h"
#include "SpeedButton.h"
#include "Umbruchknopf.h"
#include "Umwandlung.h"
#include "Unit2.h"
#include "engine/JpgName.h"
#include "platform/Dateisystem.h"
#include "platform/Texte.h"

namespace quendrix::ui {

namespace {

// The parent owns the new widget, so the pointer returned is not to be deleted. Position and size
// are pixels relative to the parent and hold until an alignment or adjustSize replaces them.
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
    // Keeps Qt from guessing the format: a text that looks like markup is shown as it stands.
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

// Builds the window in an order that matters: font first, so the children inherit it, then the
// widgets, then the alignments, and the signal connections last. hardware_concurrency may return 0
// when the number is unknown, so threads_ is held at 1 or more.
TForm1::TForm1(const Vorgaben& vorgaben, QWidget* eltern)
    : QWidget(eltern),
      vorgaben_(vorgaben),
      threads_(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
      lauf_(*this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quendrix Version 1.2"));
    // The layout was made for a font that sets Label3's caption 171 pixels
    // wide; a wider stand-in is narrowed to that, so every caption keeps
    // its room.
    const QString zielgroesse = QStringLiteral("Zielgröße der Dateien (in kB)");
    setFont(HoechstensSoBreit(Fensterschrift(QStringLiteral("MS Sans Serif"), 13), zielgroesse, 171));
    SetzeHintergrund(this, clBtnFace());
    move(570, 125);
    resize(680, 431);
    HalteAufDemSchirm(this);

    // Creation order as stored; the panels align their children.
    Panel1 = Erzeuge<TPanel>(this, "Panel1", 233, 0, 447, 431);
    Panel4 = Erzeuge<TPanel>(Panel1, "Panel4", 1, 1, 445, 40);
    ShellComboBox1 = Erzeuge<TShellComboBox>(Panel4, "ShellComboBox1", 8, 8, 425, 25);
    ShellListView2 = Erzeuge<TShellListView>(Panel1, "ShellListView2", 1, 41, 445, 389);
    ListBox1 = Erzeuge<QListWidget>(this, "ListBox1", 56, 271, 169, 74);
    // Stays hidden here; NamenslisteGeaendert still fills it with the names of the run.
    ListBox1->setVisible(false);
    Panel3 = Erzeuge<TPanel>(this, "Panel3", 0, 0, 233, 431);

    Label3 = Beschriftung(Panel3, "Label3", 40, 292, 171, 16, zielgroesse);
    // Replaces the width and height given above with what the caption needs in the font in use.
    Label3->adjustSize();
    Label5 = Beschriftung(Panel3, "Label5", 40, 245, 101, 16, QStringLiteral("Pixel - Bildgröße "));
    Label5->adjustSize();
    Label1 = Anzeige(Panel3, "Label1", 8, 205, 220, 31, AlsText(texte::kAnzahlAnfang), clMoneyGreen);
    Label4 = Anzeige(Panel3, "Label4", 8, 104, 217, 40, QStringLiteral("Status"), clSilver);

    SBuSTOP = Erzeuge<TSpeedButton>(Panel3, "SBuSTOP", 187, 8, 41, 41);
    SBuSTOP->SetzeGlyph(StopGlyph());
    // Hidden until LaufBeginnt shows it; LaufFertig and LaufGestoppt hide it again.
    SBuSTOP->setVisible(false);

    SpinEditFileGroesse = Erzeuge<TSpinEdit>(Panel3, "SpinEditFileGroesse", 104, 311, 65, 26);
    SpinEditFileGroesse->Increment = 1;
    SpinEditFileGroesse->setText(QStringLiteral("60"));
    SpinEditBildGroesse = Erzeuge<TSpinEdit>(Panel3, "SpinEditBildGroesse", 104, 265, 65, 26);
    SpinEditBildGroesse->Increment = 20;
    SpinEditBildGroesse->setText(QStringLiteral("600"));

    Button1 = Erzeuge<Umbruchknopf>(Panel3, "Button1", 8, 344, 217, 81);
    Button1->setText(QStringLiteral("Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ..."));
    // A copy of the form's font, so the bold setting reaches Button1 alone.
    QFont fett = font();
    fett.setBold(true);
    Button1->setFont(fett);
    Ende = Erzeuge<QPushButton>(Panel3, "Ende", 8, 152, 220, 41);
    Ende->setText(QStringLiteral("Ende"));
    BuSchreibeJPGinListbox = Erzeuge<QPushButton>(Panel3, "BuSchreibeJPGinListbox", 8, 8, 177, 40);
    BuSchreibeJPGinListbox->setText(QStringLiteral("Erstelle komprimierte JPGs"));
    ProgressBar1 = Erzeuge<QProgressBar>(Panel3, "ProgressBar1", 8, 56, 217, 40);
    // DateiBeginnt sets the values from positionen_; QProgressBar ignores a value outside this
    // range.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);

    for (QPushButton* k : {static_cast<QPushButton*>(Button1), Ende, BuSchreibeJPGinListbox}) {
        k->setAutoDefault(false);
        k->setDefault(false);
    }

    // Each call lays out the parent anew. Panel3 takes 233 of the 680 pixels at the left and
    // Panel1 the remaining 447, although Panel1 was created first, because RichteAus places alLeft
    // before alClient.
    SetzeAlign(Panel3, Align::alLeft);
    SetzeAlign(Panel1, Align::alClient);
    SetzeAlign(Panel4, Align::alTop);
    SetzeAlign(ShellListView2, Align::alClient);

    // Names for assistive technology where no caption gives one. The two
    // labels whose text changes keep their text as their name (a name of
    // their own would hide what the run and the count write there) and
    // say what they show in their description.
    ShellComboBox1->setAccessibleName(AlsText(texte::kNameOrdnerauswahl));
    ShellListView2->setAccessibleName(AlsText(texte::kNameDateiliste));
    SBuSTOP->setAccessibleName(AlsText(texte::kNameStopp));
    SpinEditBildGroesse->setAccessibleName(AlsText(texte::kNamePixelgroesse));
    SpinEditFileGroesse->setAccessibleName(AlsText(texte::kNameZielgroesse));
    Label5->setBuddy(SpinEditBildGroesse);
    Label3->setBuddy(SpinEditFileGroesse);
    ProgressBar1->setAccessibleName(AlsText(texte::kNameFortschritt));
    Label4->setAccessibleDescription(AlsText(texte::kBeschreibungStatus));
    Label1->setAccessibleDescription(AlsText(texte::kBeschreibungAnzahl));

    setTabOrder(ShellComboBox1, ShellListView2);
    setTabOrder(ShellListView2, SpinEditFileGroesse);
    setTabOrder(SpinEditFileGroesse, SpinEditBildGroesse);
    setTabOrder(SpinEditBildGroesse, Button1);
    setTabOrder(Button1, Ende);
    setTabOrder(Ende, BuSchreibeJPGinListbox);
    // Closes the ring: from the last button the Tab key leads back to the folder chooser.
    setTabOrder(BuSchreibeJPGinListbox, ShellComboBox1);

    // The folder view starts at the root; no notification during start-up.
    ShellComboBox1->SetzeListView(ShellListView2);
    // Each of the two gets a pointer to the other, so both must exist by now.
    ShellListView2->SetzeComboBox(ShellComboBox1);
    ShellListView2->ZeigeOrdner({});

    // Connected after the folder view was filled, so that cannot start a handler. The file name is
    // passed as a function and not as a value, because the click sets it after this line has run.
    connect(BuSchreibeJPGinListbox, &QPushButton::clicked, this,
            [this] { Behandle([this] { BuSchreibeJPGinListboxClick(); }, [this] { return aktuelleDatei_; }); });
    connect(SBuSTOP, &QAbstractButton::clicked, this, [this] { Behandle([this] { SBuSTOPClick(); }); });
    connect(Ende, &QPushButton::clicked, this, [this] { Behandle([this] { EndeClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Behandle([this] { Button1Click(); }); });
    // A folder chosen in the box and a double click in the list lead to the same recount of the
    // JPG files.
    connect(ShellComboBox1, &TShellComboBox::Change, this, [this] { Behandle([this] { ShellListView2DblClick(); }); });
    connect(ShellListView2, &TShellListView::DblClick, this, [this] { Behandle([this] { ShellListView2DblClick(); }); });

    ShellComboBox1->setFocus();
}

// The widgets are children of the form and are deleted by the base class, after the members such
// as lauf_ are gone.
TForm1::~TForm1() = default;

// Returns false, with the view unchanged, for an empty path, for one that is no folder and for one
// the namespace has no way to; RichteStartEin then falls back to the remembered folder.
bool TForm1::ZeigeStartordner(const std::string& pfad) {
    // An empty word is no folder (and not the working folder either).
    if (pfad.empty()) return false;
    const std::string absolut = Absolut(pfad);
    if (!IstOrdner(absolut)) return false;
    const std::optional<Ordnerweg> weg = Namensraum::WegFuer(absolut);
    if (!weg) return false;
    ShellComboBox1->WaehleOrdner(*weg);
    return true;
}

// Goes the same way as the window's close button, through closeEvent, so the form stays open until
// the application ends.
void TForm1::EndeClick() { close(); }

void TForm1::BuSchreibeJPGinListboxClick() {
    // Drops a name left from an earlier run, so an error before the first file is not shown as
    // that file's.
    aktuelleDatei_.clear();
    Laufweise weise;
    weise.threads = threads_;
    // The run was given this form at construction and reports back through methods such as
    // LaufBeginnt and DateiBeginnt; the outcome is known when Starte returns.
    const Ausgang ausgang = lauf_.Starte(vorgaben_, weise);
    // A file's error goes on to the handler boundary, which shows it with
    // the file's name.
    if (ausgang.ende == Laufende::Fehlgeschlagen) {
        // Must be set before the throw: the function given to Behandle in the constructor reads
        // this member.
        aktuelleDatei_ = ausgang.fehler.name;
        // Rethrows the stored exception with its own type, so the handler can still tell the kinds
        // of error apart.
        std::rethrow_exception(ausgang.fehler.fehler);
    }
}

void TForm1::Button1Click() {
    // Without a second window the click has no effect.
    if (!Form2) return;
    Form2->show();
    // show alone does nothing for a window that is already open behind this one; raising and
    // activating it brings it to the front.
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::ShellListView2DblClick() { Label1->setText(AlsText(texte::JpgAnzahl(ZaehleJPGDateien(*this)))); }

// Just passes the click on; the label and the button change in LaufGestoppt.
void TForm1::SBuSTOPClick() { lauf_.SBuSTOPClick(); }

std::string TForm1::SelectedFolderPath() { return ShellComboBox1->SelectedFolderPath(); }
int32_t TForm1::EntryCount() { return ShellListView2->EntryCount(); }
std::string TForm1::EntryPath(int32_t index) { return ShellListView2->EntryPath(index); }
// Copies the settings of the run and puts in what the two fields hold at this moment, so a value
// changed during a run counts from the next call on. With the fields at their first values the
// result has pixel 600 and kB 60; the other settings come from lauf.
Vorgaben TForm1::VorgabenFuerDatei(const Vorgaben& lauf) {
    Vorgaben v = lauf;
    v.pixel = SpinEditBildGroesse->Value();
    v.kB = SpinEditFileGroesse->Value();
    return v;
}

void TForm1::ZeigeStatus(const QString& text, const QColor& farbe, bool sofortZeichnen) {
    Label4->setText(text);
    SetzeHintergrund(Label4, farbe);
    // repaint draws before it returns, while setText waits for the event loop, which may not get a
    // turn soon during a run.
    if (sofortZeichnen) Label4->repaint();
}

void TForm1::ZeigeStopKnopf(bool sichtbar) { SBuSTOP->setVisible(sichtbar); }

// Lets clicks through, so the stop button works during a run; other handlers can therefore run
// inside the run too.
void TForm1::VerarbeiteEreignisse() { QCoreApplication::processEvents(); }

// Input waits for the moment between two files.
void TForm1::Warte() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TForm1::Information(const std::string& text) {
    // Without an application object the message is dropped.
    if (Anwendung* a = Anwendung::Instanz()) a->Information(AlsText(text));
}

bool TForm1::AusgabenLoeschen(const std::string& zielOrdner) {
    Anwendung* a = Anwendung::Instanz();
    // Anything but a clear Ja, or no application object to ask with, gives false.
    return a && a->Warnfrage(AlsText(texte::LoeschFrage(zielOrdner))) == Antwort::Ja;
}

void TForm1::LaufBeginnt(int32_t eintraege) {
    // Set first because NamenslisteGeaendert and DateiAnDerReihe use the count later in the run.
    eintraege_ = eintraege;
    ZeigeStopKnopf(true);
    ZeigeStatus(AlsText(texte::Arbeitet(0, eintraege)), clRed, true);
}

void TForm1::OrdnerProblem(const std::string& grund) { Information(texte::OrdnerProblemMitGrund(grund)); }

void TForm1::NamenslisteGeaendert(const std::vector<std::string>& namen) {
    // The new list replaces the old one, and the positions of the progress bar are worked out anew
    // for its length.
    ListBox1->clear();
    for (const std::string& n : namen) ListBox1->addItem(AlsText(n));
    positionen_ = Fortschrittspositionen(eintraege_, static_cast<int32_t>(namen.size()));
}

void TForm1::DateiAnDerReihe(std::size_t index) {
    // index counts from 0 and the display from 1: index 4 of 20 entries shows 5 and 20. The label
    // is not drawn at once but when events are next processed.
    ZeigeStatus(AlsText(texte::Arbeitet(static_cast<int64_t>(index) + 1, eintraege_)), clRed, false);
}

// A file's error leaves the run with its name set; the click handler keeps
// it for the error box.
void TForm1::DateiBeginnt(std::size_t index, const std::string& name) {
    // An index past the computed positions leaves the bar where it is.
    if (index < positionen_.size()) ProgressBar1->setValue(positionen_[index]);
    aktuelleDatei_ = name;
}

// Cleared so that an error between two files is not shown under the name of the finished one.
void TForm1::DateiFertig(std::size_t /*index*/, const Ergebnis& /*ergebnis*/) { aktuelleDatei_.clear(); }

void TForm1::ZeigeFertig() {
    // Also takes back the red ground that the run gave the label.
    ZeigeStatus(AlsText(texte::kFertig), clBtnFace(), true);
    ProgressBar1->setValue(0);
}

void TForm1::LaufFertig(const Bilanz& bilanz) {
    // The status and the bar are reset before the boxes, so the window already shows the end of
    // the run when they appear.
    ZeigeFertig();
    Information(texte::kKomprimiert);
    ZeigeBilanz(bilanz);
    ZeigeStopKnopf(false);
}

void TForm1::ZeigeBilanz(const Bilanz& bilanz) {
    // Each list in a box of its own, only when not empty.
    const auto liste = [this](const char* kopf, const auto& dateien, const auto& zeile) {
        // No heading without entries: an empty list opens no box.
        if (dateien.empty()) return;
        std::string text = kopf;
        // The heading comes first and each entry follows on a line of its own, so two files give
        // three lines. The line's wording comes from the function passed in, as the lists hold
        // different types.
        for (const auto& d : dateien) text += "\n" + zeile(d);
        Information(text);
    };
    liste(texte::kUeberZielKopf, bilanz.ueberZiel,
          [](const UeberZiel& d) { return texte::UeberZielZeile(d.name, d.bytes, d.kB); });
    liste(texte::kUebersprungenKopf, bilanz.uebersprungen,
          [](const Vermerkt& d) { return texte::UebersprungenZeile(d.name, d.grund); });
    // For these files the line gets the name alone, without the reason.
    liste(texte::kBeschaedigtKopf, bilanz.beschaedigt, [](const Vermerkt& d) { return texte::BeschaedigtZeile(d.name); });
}

void TForm1::LaufGestoppt() {
    // This text lasts until NachDemStopp, which sets the finished status and shows the lists,
    // without the completion message that LaufFertig gives.
    ZeigeStatus(AlsText(texte::kAbbruch), clRed, true);
    ZeigeStopKnopf(false);
}

void TForm1::NachDemStopp(const Bilanz& bilanz) {
    ZeigeFertig();
    ZeigeBilanz(bilanz);
}

// The lists of the files before it come first; the error box follows at
// the handler's boundary.
void TForm1::LaufFehlgeschlagen(const Fehlschlag& /*fehlschlag*/, const Bilanz& bilanz) { ZeigeBilanz(bilanz); }

void TForm1::closeEvent(QCloseEvent* e) {
    // Closing never hides the main window: it asks the application to end,
    // which happens once no handler is running any more.
    e->ignore();
    // The event is refused in any case, so even without an application object the window stays
    // open.
    if (Anwendung* a = Anwendung::Instanz()) a->FordereBeendenAn();
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The form has no bevel, so its children get the whole area. The resize events that SetzeAlign
    // sends for Panel1 and Panel3 arrive here as well.
    RichteAus(this, rect());
}

}  // namespace quendrix::ui
