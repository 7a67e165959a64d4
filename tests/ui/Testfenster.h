// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and the info window as the desktop program's tests use
// them: the main window recording its state between two files of a run,
// with hooks around the events it lets through there; and the frame of a
// test class around them.
#include <QColor>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bedienteile.h"
#include "Namensraum.h"
#include "Ordnerwahl.h"
#include "Eintragsliste.h"
#include "Bildknopf.h"
#include "Hauptfenster.h"
#include "Infofenster.h"
#include "UiTest.h"
#include "platform/Dateisystem.h"
#include "platform/Sprache.h"

namespace quendrix::test {

// The main window, looked at between two files of a run: at each file's
// turn the run's thread waits until the window has shown what it was told
// and the hooks have run on the window's thread.
class PruefHauptfenster : public ui::Hauptfenster {
public:
    explicit PruefHauptfenster(const Vorgaben& vorgaben = {}) : ui::Hauptfenster(vorgaben) {
        Bruecke().BeiDateiAnDerReihe = [this](std::size_t) {
            QMetaObject::invokeMethod(this, [this] { ZwischenDateien(); }, Qt::BlockingQueuedConnection);
        };
        Bruecke().BeiDateiBeginnt = [this](std::size_t index) {
            if (beiDatei) QMetaObject::invokeMethod(this, [this, index] { beiDatei(index); }, Qt::BlockingQueuedConnection);
        };
    }
    struct Stand {
        QString status;
        QColor farbe;
        int fortschritt;
        bool stop;
    };
    std::vector<Stand> staende;
    // The run's name list, as the run told it last.
    std::vector<std::string> laufnamen;
    void NamenslisteGeaendert(const std::vector<std::string>& namen) override {
        laufnamen = namen;
        ui::Hauptfenster::NamenslisteGeaendert(namen);
    }
    // Run before and after the pending events are handled, with the turn's
    // number (from 1); after them the run looks at the stop request and
    // treats the next file.
    std::function<void(int)> beiEreignissen;
    std::function<void(int)> nachEreignissen;

    // A file of the name list (by index) is about to be treated: the run
    // has looked at the stop request for it already.
    std::function<void(std::size_t)> beiDatei;

private:
    void ZwischenDateien() {
        const QLabel* status = teil::Statuszeile(*this);
        staende.push_back({status->text(), status->palette().color(QPalette::Window),
                           teil::Fortschrittsbalken(*this)->value(), teil::Stoppknopf(*this)->isVisible()});
        const int aufruf = static_cast<int>(staende.size());
        if (beiEreignissen) beiEreignissen(aufruf);
        QCoreApplication::processEvents();
        if (nachEreignissen) nachEreignissen(aufruf);
    }
};

struct Fenster {
    PruefHauptfenster haupt;
    ui::Infofenster info;
    QStringList geoeffnet;
    explicit Fenster(const Vorgaben& vorgaben = {}) : haupt(vorgaben) {
        haupt.SetzeInfoFenster(&info);
        teil::Dateiliste(haupt)->Oeffne = [this](const QString& p) {
            geoeffnet << p;
            return true;
        };
        teil::Dateiliste(haupt)->HatProgramm = [](const QString&) { return true; };
        haupt.show();
    }
    void Gehe(const std::filesystem::path& ordner) { teil::Ordnerauswahl(haupt)->WaehleOrdner(*ui::Namensraum::WegFuer(ordner.string())); }
    int Zeile(const std::string& name) const {
        for (int32_t i = 0; i < teil::Dateiliste(haupt)->Eintragsanzahl(); ++i)
            if (Dateiname(teil::Dateiliste(haupt)->Eintragspfad(i)) == name) return i;
        return -1;
    }
    void Doppelklick(int zeile) {
        ui::Eintragsliste* l = teil::Dateiliste(haupt);
        const QPoint ort = l->visualRect(l->model()->index(zeile, 0)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ort);
    }
    // A click on start, and the wait until the window has shown the run's end.
    void Starte() {
        QTest::mouseClick(teil::Startknopf(haupt), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!haupt.LaeuftEinLauf(), 120000);
    }
    QString Anzahl() const { return teil::Anzahlanzeige(haupt)->text(); }
};

// A test class of the windows: one application object for all its test
// functions, a fresh temporary folder for each, filled by LegeAn. The texts
// are German, or English with the catalogues of the folder
// QUENDRIX_ENGLISCH names (the layout checks run once in each language).
class Fenstertest : public QObject {
    Q_OBJECT
protected:
    virtual void LegeAn() {}
    std::unique_ptr<TestAnwendung> umgebung_;
    std::unique_ptr<TempOrdner> tmp_;

private slots:
    void initTestCase() {
        if (const QString kataloge = qEnvironmentVariable("QUENDRIX_ENGLISCH"); !kataloge.isEmpty())
            sprache::WaehleSprache(sprache::Sprache::Englisch, kataloge.toStdString());
        umgebung_ = std::make_unique<TestAnwendung>();
    }
    void cleanupTestCase() { umgebung_.reset(); }
    void init() {
        umgebung_->Neu();
        tmp_ = std::make_unique<TempOrdner>();
        LegeAn();
    }
    void cleanup() { tmp_.reset(); }
};

}  // namespace quendrix::test
