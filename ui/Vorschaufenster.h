// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of one photo: what a run at the window's settings makes of
// it beside the original, both upright at the output's pixel size and shown
// at the same scale and the same area. The engine computes it
// (BerechneVorschau) on a thread of its own, within the process's memory
// budget, and never writes a file; closing the dialog ends the computation.
#include <QDialog>
#include <QImage>
#include <QPointF>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/Vorgaben.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quendrix::ui {

// What both halves show: the whole picture fitted (prozent 0), or output
// pixels at prozent of screen pixels around mitte (the picture's
// coordinates, 0 to 1 across).
class Ausschnitt : public QObject {
    Q_OBJECT
public:
    int prozent = 0;
    QPointF mitte{0.5, 0.5};
    void Setze(int neuProzent, QPointF neueMitte);
signals:
    void Geaendert();
};

// One half: a picture at the shared scale and area. Both halves lay their
// picture out at the output's pixel size, whatever pixels it has, so the
// same spot lies at the same place in each. A click on the fitted picture
// shows that spot at 100 %, a drag moves the area of both halves.
class Bildansicht : public QWidget {
    Q_OBJECT
public:
    Bildansicht(Ausschnitt& ausschnitt, QWidget* eltern);
    // flaeche: the output's pixel size.
    void SetzeBild(QImage bild, QSize flaeche);
    const QImage& Bild() const { return bild_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // Screen pixels per output pixel.
    double Massstab() const;
    Ausschnitt& ausschnitt_;
    QImage bild_;
    QSize flaeche_;
    QPointF griff_;  // where a drag started, and the area's centre then
    QPointF mitteBeimGriff_;
};

class Vorschaufenster : public QDialog {
    Q_OBJECT
public:
    // pfad: the photo; vorgaben: the settings a run would read now. The
    // computation starts at once.
    Vorschaufenster(const std::string& pfad, const Vorgaben& vorgaben, QWidget* eltern = nullptr);
    ~Vorschaufenster() override;

    // True once the result, the reason it has none, or the error is shown.
    bool Fertig() const { return fertig_; }

    // Components, all owned by the dialog.
    QComboBox* Massstabwahl;
    Bildansicht* Originalansicht;
    Bildansicht* Ausgabeansicht;
    QLabel* OriginalKopf;
    QLabel* AusgabeKopf;
    QLabel* OriginalAngaben;  // pixel size and kB
    QLabel* AusgabeAngaben;   // pixel size, kB and quality, or copied unchanged
    QLabel* Meldung;          // while it computes, and why there is no output
    QPushButton* Schliessknopf;

signals:
    void Berechnet();

private:
    // What the thread hands the window: the texts and the two pictures.
    struct Anzeige;
    void Zeige(const Anzeige& anzeige);

    Ausschnitt ausschnitt_;
    bool fertig_ = false;
    // Set when the dialog goes: the engine's stop request.
    std::atomic<bool> ende_ = false;
    std::thread faden_;
};

}  // namespace quendrix::ui
