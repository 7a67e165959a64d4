// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object of the desktop program: its title, the quit
// request, the boundary every handler runs inside, and the three message
// boxes (information box, warning question, error box).
//
// Invariants: no exception ever leaves Behandle(); the event loop ends only
// when the quit request has been taken and no handler is running.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <vector>


namespace quendrix::ui {

// Result of the warning question.
enum class Antwort { Ja, Nein, Abbrechen };

// The icon of a box that tells something, by how it went.
enum class Boxsymbol { Keins, Information, Warnung, Fehler };

// The text of the box for an error while the windows are created: first
// line "Exception <class> in Modul <module> bei <address>.", second line the
// message with "." added unless it already ends with one.
QString Anwendungsfehlertext(const QString& klasse, const QString& modul, const void* adresse,
                             const QString& meldung);

// The error box's text for the exception being handled (inside a catch).
QString TextDesAktuellenFehlers();

// Writes the error box's text for an error to stderr: for an error that no
// box can show.
void MeldeAufStandardfehler(std::exception_ptr fehler) noexcept;

class Anwendung : public QObject {
    Q_OBJECT
public:
    // Its title, the caption of the boxes, is the program's name, whatever
    // the executable is called.
    explicit Anwendung(QObject* eltern = nullptr);
    ~Anwendung() override;

    // The application object of the process, or nullptr. A second one (in a
    // test) stands in for the first until it goes.
    static Anwendung* Instanz();

    // Set once the quit request has been taken from the event queue.
    bool BeendenAngenommen() const { return beendenAngenommen_; }
    bool LaeuftHandler() const { return tiefe_ > 0; }

    // Closing the main window: posts the quit request and returns.
    void FordereBeendenAn();

    // Work that goes on after its handler returned (the window's run on its
    // own thread) holds the event loop open as a running handler does: a
    // quit request taken meanwhile ends the loop once it is let go.
    void HalteSchleife() { ++tiefe_; }
    void LasseSchleife() {
        if (--tiefe_ == 0 && beendenAngenommen_) BeendeSchleifeSicher();
    }

    // Runs one event handler. An error leaving it is shown in the error box
    // and goes no further; when the quit request was taken and this was the
    // outermost handler, the event loop is told to end. datei, where given,
    // names the file the handler was treating when the error left it (empty
    // for none): the box adds that name on a line of its own.
    template <class F>
    void Behandle(F&& handler, const std::function<std::string()>& datei = {}) noexcept {
        ++tiefe_;
        try {
            handler();
        } catch (...) {
            ZeigeAktuellenFehler(datei);
        }
        --tiefe_;
        if (tiefe_ == 0 && beendenAngenommen_) BeendeSchleifeSicher();
    }

    // Every box shows its text in a read-only field that wraps long words
    // too and scrolls where the text is taller than the screen leaves room
    // for: the box with its buttons fits the screen's available area.

    // The one box that tells something: no icon, "OK" (Enter, Esc and the
    // close box too); it closes by itself once the quit request was taken.
    void Mitteilung(const QString& titel, const QString& text);
    // The information box: a Mitteilung captioned with the title.
    void Information(const QString& text);
    // A Mitteilung with a caption, an icon and a second button beside
    // "OK", which stays the default (Enter) and the answer of Esc and the
    // close box: true when the second button closed it. No second button
    // when knopf is empty.
    bool MitteilungMitKnopf(const QString& titel, const QString& text, const QString& knopf, Boxsymbol symbol);
    // The warning question: caption "Warnung", "&Nein" default and on Esc,
    // Abbrechen for the close box.
    Antwort Warnfrage(const QString& text);
    // A question that risks nothing: caption the title, "&Ja" default,
    // "&Nein" on Esc, Abbrechen for the close box.
    Antwort Frage(const QString& text);
    // Closes the warning questions open now as if by their close box
    // (Abbrechen): for a question that no longer applies.
    void SchliesseWarnfragen();
    // The error box: caption the title, error icon, OK. Waits also after the
    // quit request.
    void ZeigeFehler(const QString& text);
    // The box for an error while the windows are created (caption
    // "Anwendungsfehler").
    void ZeigeAnwendungsfehler(const QString& text);

    // The system's default beep, or BeiPiep.
    void Piep();

    // Seams for tests and the screenshot tool. BeiMeldung runs inside the
    // loop of every box once it is shown (it may press a button);
    // BeendeSchleife ends the event loop (default: QCoreApplication::exit(0));
    // BeiPiep replaces the beep.
    std::function<void(QMessageBox&)> BeiMeldung;
    std::function<void()> BeendeSchleife;
    std::function<void()> BeiPiep;

protected:
    bool event(QEvent* e) override;

private:
    // Shows the box, and closes it at once with cancel when the quit request
    // has been taken (schliesstBeiEnde).
    void ZeigeBox(QMessageBox& box, bool schliesstBeiEnde);
    // "&Ja" and "&Nein", the latter on Esc; Abbrechen for the close box.
    Antwort JaNeinFrage(QMessageBox::Icon symbol, const QString& titel, const QString& text, bool standardJa);
    void ZeigeAktuellenFehler(const std::function<std::string()>& datei) noexcept;
    void BeendeSchleifeSicher() noexcept;

    QString titel_;
    Anwendung* vorige_;
    bool beendenAngenommen_ = false;
    // The loop is told to end once: handlers that still run after that (a
    // refresh of the folder view) end without telling it again.
    bool schleifeBeendet_ = false;
    int tiefe_ = 0;
    // Information boxes and warning questions open right now, innermost last.
    std::vector<QMessageBox*> offeneBoxen_;
};

// Behandle() of the application object. Without one (a control used on its
// own) there is no box to show an error in, and an exception must not leave
// an event handler into Qt: the error's text goes to stderr.
template <class F>
void Behandle(F&& handler, const std::function<std::string()>& datei = {}) noexcept {
    if (Anwendung* a = Anwendung::Instanz()) {
        a->Behandle(std::forward<F>(handler), datei);
        return;
    }
    try {
        handler();
    } catch (...) {
        MeldeAufStandardfehler(std::current_exception());
    }
}

// Anwendung::Piep() of the application object, the system's beep without one.
void Piep();

}  // namespace quendrix::ui
