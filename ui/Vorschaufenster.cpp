// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vorschaufenster.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

#include "Fensterlage.h"
#include "Fenstertexte.h"
#include "Umwandlung.h"
#include "engine/Vorschau.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

namespace quendrix::ui {

namespace {

// The scales offered besides the whole picture.
constexpr int kProzente[] = {100, 200, 400};

// Copies the pixels, so the result stays valid after the engine's picture is gone. Without pixels,
// or if Qt cannot allocate the image, it returns a null image, which the views treat as nothing to
// draw.
QImage AlsQImage(const Jpegbild& bild) {
    if (!bild.HatPixel()) return {};
    const Pixeldaten& p = bild.Pixel()->Daten();
    const bool palette = p.format == Pixelformat::Palette;
    QImage q(p.breite, p.hoehe, palette ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (q.isNull()) return {};
    if (palette) {
        QList<QRgb> farben;
        for (const Palettenfarbe& f : p.palette) farben << qRgb(f.r, f.g, f.b);
        q.setColorTable(farben);
    }
    // Row by row, because QImage pads each row to a multiple of 4 bytes: 3 pixels of 3 bytes fill
    // 9 bytes but occupy 12. Zeilenlaenge must not exceed the QImage's row.
    for (int32_t y = 0; y < p.hoehe; ++y) std::memcpy(q.scanLine(y), p.Zeile(y), p.Zeilenlaenge());
    return q;
}


// Joins the texts with line breaks and drops empty ones, so {"", "b"} gives "b" without a blank
// line, and only empty texts give an empty string.
QString Zeilen(std::initializer_list<std::string> zeilen) {
    std::string text;
    for (const std::string& z : zeilen)
        if (!z.empty()) text += (text.empty() ? "" : "\n") + z;
    return AlsText(text);
}

}  // namespace

// Clamps before comparing, so a drag that goes on past the picture's edge yields the same centre
// and sends no further signal.
void Ausschnitt::Setze(int neuProzent, QPointF neueMitte) {
    neueMitte.setX(std::clamp(neueMitte.x(), 0.0, 1.0));
    neueMitte.setY(std::clamp(neueMitte.y(), 0.0, 1.0));
    if (neuProzent == prozent && neueMitte == mitte) return;
    prozent = neuProzent;
    mitte = neueMitte;
    emit Geaendert();
}

// Keeps only a reference: the shared area must exist as long as the view paints or takes mouse
// input.
Bildansicht::Bildansicht(Ausschnitt& ausschnitt, QWidget* eltern) : QWidget(eltern), ausschnitt_(ausschnitt) {
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // This is how a drag in one half also repaints the other.
    connect(&ausschnitt_, &Ausschnitt::Geaendert, this, qOverload<>(&QWidget::update));
}

// A null picture empties flaeche_ too, so the one test for an empty area guards painting, mouse
// handling and the divisions by its size.
void Bildansicht::SetzeBild(QImage bild, QSize flaeche) {
    bild_ = std::move(bild);
    flaeche_ = bild_.isNull() ? QSize() : flaeche;
    update();
}

// At prozent 200 the scale is 2.0. Fitted, the tighter side decides: an area of 1600 x 900 in a
// view of 400 x 300 gives min(0.25, 0.33) = 0.25. Small pictures are enlarged to fit.
double Bildansicht::Massstab() const {
    if (flaeche_.isEmpty()) return 1;
    if (ausschnitt_.prozent > 0) return ausschnitt_.prozent / 100.0;
    return std::min(double(width()) / flaeche_.width(), double(height()) / flaeche_.height());
}

void Bildansicht::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.fillRect(rect(), palette().color(QPalette::Dark));
    if (flaeche_.isEmpty()) return;
    const double s = Massstab();
    const QSizeF gross(flaeche_.width() * s, flaeche_.height() * s);
    // The area's centre, held where the picture still covers the view.
    auto lage = [](double breite, double sicht, double mitte) {
        if (breite <= sicht) return (sicht - breite) / 2;
        // For a picture 800 wide in a view of 400, centre 0.5 gives 200 - 400 = -200; centre 0
        // would give 200 and is held at 0, so no gap opens at the left.
        return std::clamp(sicht / 2 - mitte * breite, sicht - breite, 0.0);
    };
    const QPointF oben(lage(gross.width(), width(), ausschnitt_.mitte.x()),
                       lage(gross.height(), height(), ausschnitt_.mitte.y()));
    // Enlarged, each pixel stays a square: the encoding's blocks show.
    maler.setRenderHint(QPainter::SmoothPixmapTransform, gross.width() < bild_.width());
    // Stretches the picture to the output's scaled size whatever its own pixel count, which keeps
    // both halves congruent.
    maler.drawImage(QRectF(oben, gross), bild_);
}

// A press on the fitted picture first switches to 100 %, then counts as the start of a drag like
// any other, so the same press can go on to move the area.
void Bildansicht::mousePressEvent(QMouseEvent* e) {
    if (flaeche_.isEmpty() || e->button() != Qt::LeftButton) return;
    if (ausschnitt_.prozent == 0) {
        // The spot clicked, at 100 %.
        const double s = Massstab();
        // The fitted picture is centred, so this must agree with the offset paintEvent uses.
        const QPointF oben((width() - flaeche_.width() * s) / 2, (height() - flaeche_.height() * s) / 2);
        const QPointF p = (e->position() - oben) / s;
        // In a view of 400 x 300 with an area of 1600 x 900, a click at (100, 150) lies at (400,
        // 450) in the output, hence centre (0.25, 0.5). Clicks on the margin fall outside 0 to 1
        // and are clamped by Setze.
        ausschnitt_.Setze(kProzente[0], QPointF(p.x() / flaeche_.width(), p.y() / flaeche_.height()));
    }
    griff_ = e->position();
    // Read after the switch above, so it holds the new, clamped centre.
    mitteBeimGriff_ = ausschnitt_.mitte;
}

// Reckons from the point and centre at the press, not from the last move, so clamping and rounding
// do not add up. Dragging 100 pixels right at 200 % over an area 1000 wide lowers the centre by
// 100 / (2 * 1000) = 0.05.
void Bildansicht::mouseMoveEvent(QMouseEvent* e) {
    if (flaeche_.isEmpty() || !(e->buttons() & Qt::LeftButton) || ausschnitt_.prozent == 0) return;
    const double s = Massstab();
    const QPointF weg = e->position() - griff_;
    ausschnitt_.Setze(ausschnitt_.prozent, QPointF(mitteBeimGriff_.x() - weg.x() / (s * flaeche_.width()),
                                                   mitteBeimGriff_.y() - weg.y() / (s * flaeche_.height())));
}

// Filled on the computing thread and read by Zeige on the window's thread. After a skip or an
// error the pictures stay null and only meldung is set.
struct Vorschaufenster::Anzeige {
    QString original, ausgabe, meldung;
    QImage vorher, nachher;
};

// Builds all widgets and connections first and starts the thread last, since the result is shown
// through them.
Vorschaufenster::Vorschaufenster(const std::string& pfad, const Vorgaben& vorgaben, QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("Vorschaufenster"));
    const std::string name = Dateiname(pfad);
    setWindowTitle(AlsText(texte::VorschauTitel(name)));

    Massstabwahl = new QComboBox(this);
    Massstabwahl->setObjectName(QStringLiteral("Massstabwahl"));
    // The item data is the prozent value itself, 0 for the whole picture; the two connections
    // below translate between entry and scale through it.
    Massstabwahl->addItem(AlsText(texte::kGanzesBild), 0);
    for (int p : kProzente) Massstabwahl->addItem(AlsText(texte::Prozent(p)), p);
    Massstabwahl->setAccessibleName(AlsText(texte::kNameMassstab));
    Originalansicht = new Bildansicht(ausschnitt_, this);
    Originalansicht->setObjectName(QStringLiteral("Originalansicht"));
    Ausgabeansicht = new Bildansicht(ausschnitt_, this);
    Ausgabeansicht->setObjectName(QStringLiteral("Ausgabeansicht"));
    const auto beschriftung = [this](const char* objekt, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(objekt));
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    OriginalKopf = beschriftung("OriginalKopf", AlsText(texte::kVorschauOriginal));
    AusgabeKopf = beschriftung("AusgabeKopf", AlsText(texte::kVorschauAusgabe));
    for (QLabel* kopf : {OriginalKopf, AusgabeKopf}) {
        QFont fett = kopf->font();
        fett.setBold(true);
        kopf->setFont(fett);
    }
    Originalansicht->setAccessibleName(OriginalKopf->text());
    Ausgabeansicht->setAccessibleName(AusgabeKopf->text());
    OriginalAngaben = beschriftung("OriginalAngaben", {});
    AusgabeAngaben = beschriftung("AusgabeAngaben", {});
    Meldung = beschriftung("Meldung", AlsText(texte::kWirdBerechnet));
    Meldung->setWordWrap(true);
    Schliessknopf = new QPushButton(AlsText(texte::kSchliessen), this);
    Schliessknopf->setObjectName(QStringLiteral("Schliessknopf"));
    // Otherwise Enter could trigger the button and close the dialog.
    Schliessknopf->setAutoDefault(false);

    auto* raster = new QGridLayout(this);
    raster->addWidget(Massstabwahl, 0, 1, Qt::AlignRight);
    raster->addWidget(Originalansicht, 1, 0);
    raster->addWidget(Ausgabeansicht, 1, 1);
    raster->addWidget(OriginalKopf, 2, 0);
    raster->addWidget(AusgabeKopf, 2, 1);
    raster->addWidget(OriginalAngaben, 3, 0, Qt::AlignTop);
    raster->addWidget(AusgabeAngaben, 3, 1, Qt::AlignTop);
    raster->addWidget(Meldung, 4, 0, 1, 2);
    raster->addWidget(Schliessknopf, 5, 1, Qt::AlignRight);
    raster->setRowStretch(1, 1);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(1, 1);
    resize(900, 620);
    HalteAufDemSchirm(this);

    connect(Schliessknopf, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires on the user's choice only, so the setCurrentIndex below does not call back
    // into Setze.
    connect(Massstabwahl, &QComboBox::activated, this,
            [this](int i) { ausschnitt_.Setze(Massstabwahl->itemData(i).toInt(), ausschnitt_.mitte); });
    connect(&ausschnitt_, &Ausschnitt::Geaendert, this,
            [this] { Massstabwahl->setCurrentIndex(Massstabwahl->findData(ausschnitt_.prozent)); });

    // The folder and the name as a run opens them: the photo relative to
    // its folder, held open.
    const std::string ordner = std::filesystem::path(pfad).parent_path().string();
    // Captures copies, as the constructor's arguments may be gone while the thread runs. It
    // touches no widget; this stays valid because the destructor joins.
    faden_ = std::thread([this, ordner, name, vorgaben] {
        Anzeige a;
        try {
            const Abbruch abbruch{&ende_};
            Vorschau v = BerechneVorschau(Quellordner(ordner), name, vorgaben, &abbruch);
            const quendrix::Ergebnis& e = v.ergebnis;
            if (e.uebersprungen != Auslassung::Keine) {
                a.meldung = AlsText(texte::UebersprungenZeile(name, e.uebersprungen));
            } else {
                a.nachher = AlsQImage(v.nachher);
                // Without a separate original picture, both halves show the output.
                a.vorher = v.vorher.HatPixel() ? AlsQImage(v.vorher) : a.nachher;
                a.original = Zeilen({texte::Pixelmasse(v.original.breite, v.original.hoehe), texte::Groesse(v.originalBytes)});
                if (e.kopiert)
                    a.ausgabe = Zeilen({texte::kWirdUnveraendertKopiert.str(),
                                        texte::Pixelmasse(Pixelbreite(v.nachher), Pixelhoehe(v.nachher)),
                                        texte::Groesse(e.bytes)});
                else
                    a.ausgabe = Zeilen({texte::Pixelmasse(e.breite, e.hoehe), texte::Groesse(e.bytes), texte::Qualitaet(e.qualitaet)});
                // Both remarks can apply at once; with neither, the text is empty and Zeige hides
                // the label.
                a.meldung = Zeilen({e.beschaedigt ? texte::BeschaedigtZeile(name) : std::string(),
                                    e.ueberZiel ? texte::UeberZielZeile(name, e.bytes, vorgaben.kB) : std::string()});
            }
        } catch (...) {
            // An exception leaving the thread function would terminate the program, so each one
            // becomes the message.
            a.meldung = AlsText(Fehlertext(std::current_exception()));
        }
        if (ende_) return;
        // Widgets may be used on their own thread only, so the result is queued to the dialog's
        // event loop.
        QMetaObject::invokeMethod(this, [this, a] { Zeige(a); }, Qt::QueuedConnection);
    });
}

// Sets the stop request before joining, or closing would wait for the whole computation. The join
// is required: destroying a joinable std::thread terminates the program. A result still queued is
// discarded by Qt along with the dialog.
Vorschaufenster::~Vorschaufenster() {
    ende_ = true;
    if (faden_.joinable()) faden_.join();
}

void Vorschaufenster::Zeige(const Anzeige& a) {
    // Posting the result was the thread's last act, so this hardly waits, and the destructor then
    // finds nothing to join.
    if (faden_.joinable()) faden_.join();
    // The original gets the output's size, not its own, so both halves cover the same area.
    Originalansicht->SetzeBild(a.vorher, a.nachher.size());
    Ausgabeansicht->SetzeBild(a.nachher, a.nachher.size());
    OriginalAngaben->setText(a.original);
    AusgabeAngaben->setText(a.ausgabe);
    Meldung->setText(a.meldung);
    Meldung->setVisible(!a.meldung.isEmpty());
    // Set before the signal, so that receivers already find Fertig() true.
    fertig_ = true;
    emit Berechnet();
}

}  // namespace quendrix::ui
