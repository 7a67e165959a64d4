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

#include "Namensraum.h"
#include "ShellComboBox.h"
#include "ShellListView.h"
#include "SpeedButton.h"
#include "Unit1.h"
#include "Unit2.h"
#include "UiTest.h"
#include "platform/Dateisystem.h"

namespace quendrix::test {

// The main window, looked at between two files of a run.
class PruefForm1 : public ui::TForm1 {
public:
    using ui::TForm1::TForm1;
    struct Stand {
        QString status;
        QColor farbe;
        int fortschritt;
        bool stop;
    };
    std::vector<Stand> staende;
    // Run before and after the pending events are handled, with the call's
    // number; after them the run looks at the stop request and treats the
    // next file.
    std::function<void(int)> beiEreignissen;
    std::function<void(int)> nachEreignissen;

    void VerarbeiteEreignisse() override {
        staende.push_back({Label4->text(), Label4->palette().color(QPalette::Window), ProgressBar1->value(),
                           SBuSTOP->isVisible()});
        const int aufruf = static_cast<int>(staende.size());
        if (beiEreignissen) beiEreignissen(aufruf);
        ui::TForm1::VerarbeiteEreignisse();
        if (nachEreignissen) nachEreignissen(aufruf);
    }

    // A file of the name list (by index) is about to be treated: the run
    // has looked at the stop request for it already.
    std::function<void(std::size_t)> beiDatei;

    void DateiBeginnt(std::size_t index, const std::string& name) override {
        if (beiDatei) beiDatei(index);
        ui::TForm1::DateiBeginnt(index, name);
    }
};

struct Fenster {
    PruefForm1 form1;
    ui::TForm2 form2;
    QStringList geoeffnet;
    explicit Fenster(const Vorgaben& vorgaben = {}) : form1(vorgaben) {
        form1.SetzeInfoFenster(&form2);
        form1.ShellListView2->Oeffne = [this](const QString& p) {
            geoeffnet << p;
            return true;
        };
        form1.show();
    }
    void Gehe(const std::filesystem::path& ordner) { form1.ShellComboBox1->WaehleOrdner(*ui::Namensraum::WegFuer(ordner.string())); }
    int Zeile(const std::string& name) const {
        for (int32_t i = 0; i < form1.ShellListView2->EntryCount(); ++i)
            if (Dateiname(form1.ShellListView2->EntryPath(i)) == name) return i;
        return -1;
    }
    void Doppelklick(int zeile) {
        ui::TShellListView* l = form1.ShellListView2;
        const QPoint ort = l->visualRect(l->model()->index(zeile, 0)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ort);
    }
    void Starte() { QTest::mouseClick(form1.BuSchreibeJPGinListbox, Qt::LeftButton); }
    QString Anzahl() const { return form1.Label1->text(); }
};

// A test class of the windows: one application object for all its test
// functions, a fresh temporary folder for each, filled by LegeAn.
class Fenstertest : public QObject {
    Q_OBJECT
protected:
    virtual void LegeAn() {}
    std::unique_ptr<TestAnwendung> umgebung_;
    std::unique_ptr<TempOrdner> tmp_;

private slots:
    void initTestCase() { umgebung_ = std::make_unique<TestAnwendung>(); }
    void cleanupTestCase() { umgebung_.reset(); }
    void init() {
        umgebung_->Neu();
        tmp_ = std::make_unique<TempOrdner>();
        LegeAn();
    }
    void cleanup() { tmp_.reset(); }
};

}  // namespace quendrix::test
