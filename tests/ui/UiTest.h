// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared fixture of the desktop program's tests: the application object,
// answers for its boxes, and a home folder of the test's own, so the folder
// view's root (the desktop) holds only what a test puts there.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "Anwendung.h"
#include "Testbilder.h"

namespace quendrix::test {

using Antwort = std::function<void(QMessageBox&)>;

inline Antwort Taste(Qt::Key taste) {
    return [taste](QMessageBox& b) { QTest::keyClick(&b, taste); };
}
inline Antwort Knopf(const QString& text) {
    return [text](QMessageBox& b) {
        for (QAbstractButton* k : b.buttons())
            if (k->text() == text) return k->click();
        QFAIL(qPrintable("Kein Knopf " + text));
    };
}
inline Antwort Schliessfeld() {
    return [](QMessageBox& b) { b.close(); };
}
// Leaves the box alone (for boxes that close by themselves).
inline Antwort NurAnsehen() {
    return [](QMessageBox&) {};
}

struct GeseheneBox {
    QString titel;
    QString text;
    QMessageBox::Icon symbol;
    QStringList knoepfe;  // left to right
    QString standard;
    bool offen;  // still open when the test looked
};

class TestAnwendung {
public:
    // The quit request cannot be taken back: a test that closes the main
    // window makes a TestAnwendung of its own, which stands in for the
    // program's until it goes.
    TestAnwendung() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) vorher_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        std::filesystem::create_directories(Schreibtisch());
        qputenv("HOME", QByteArray::fromStdString(heim.Str()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((heim / ".config").string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((heim / ".local/share").string()));
        anwendung.BeiMeldung = [this](QMessageBox& b) { Sieh(b); };
        anwendung.BeiPiep = [this] { ++piepser; };
        anwendung.BeendeSchleife = [this] { ++beendet; };
    }

    ~TestAnwendung() {
        for (const Variable& v : vorher_) {
            if (v.gesetzt)
                qputenv(v.name, v.wert);
            else
                qunsetenv(v.name);
        }
    }
    TestAnwendung(const TestAnwendung&) = delete;
    TestAnwendung& operator=(const TestAnwendung&) = delete;

    std::filesystem::path Schreibtisch() const { return heim / "Desktop"; }

    // Forgets what was seen.
    void Neu() {
        boxen.clear();
        antworten.clear();
        piepser = 0;
        beendet = 0;
        haengend = 0;
    }

    TempOrdner heim;
    ui::Anwendung anwendung;
    std::vector<GeseheneBox> boxen;
    // Answers for the next boxes in turn; without one the default button.
    std::deque<Antwort> antworten;
    int piepser = 0;
    int beendet = 0;
    int haengend = 0;  // boxes still open after the safety time

private:
    struct Variable {
        const char* name;
        QByteArray wert;
        bool gesetzt;
    };
    std::vector<Variable> vorher_;

    void Sieh(QMessageBox& b) {
        GeseheneBox g{b.windowTitle(), b.text(), b.icon(), {}, {}, b.isVisible()};
        const QList<QAbstractButton*> liste = b.buttons();
        std::vector<QAbstractButton*> knoepfe(liste.begin(), liste.end());
        std::sort(knoepfe.begin(), knoepfe.end(), [](QAbstractButton* x, QAbstractButton* y) { return x->x() < y->x(); });
        for (QAbstractButton* k : knoepfe) g.knoepfe << k->text();
        if (b.defaultButton()) g.standard = b.defaultButton()->text();
        boxen.push_back(g);
        Antwort a = antworten.empty() ? Antwort([](QMessageBox& x) {
            if (x.defaultButton())
                x.defaultButton()->click();
            else if (!x.buttons().isEmpty())
                x.buttons().first()->click();
        })
                                      : antworten.front();
        if (!antworten.empty()) antworten.pop_front();
        // A test must never hang on a box nobody answers.
        QTimer::singleShot(5000, &b, [this, &b] {
            ++haengend;
            b.done(0);
        });
        a(b);
    }
};

}  // namespace quendrix::test
