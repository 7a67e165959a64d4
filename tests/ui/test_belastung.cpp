// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program under load: runs over 2,000 files while another
// thread keeps creating, renaming and deleting entries of the shown folder,
// one with the window closed in the middle, one with the stop button
// pressed while the last file is treated. Every output is whole and the
// texts are the run's own.
#include <QListWidget>
#include <QRegularExpression>
#include <atomic>
#include <system_error>
#include <thread>

#include "Umwandlung.h"
#include "Fenstertexte.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "engine/Lauf.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

constexpr int kDateien = 2000;

std::string Bildname(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "bild_%04d.jpg", i);
    return name;
}

// Creates, renames and deletes files and folders in a folder on a thread of
// its own until it goes, in a burst of changes every quarter of a second;
// none of its names is a JPG name. The folder view watches the folder, so
// the bursts reach the run's event handling. (Each burst makes the view
// read the whole folder again, so a faster pace makes a run over 2,000
// entries mostly a matter of reading the folder.)
class Wirbel {
public:
    explicit Wirbel(fs::path ordner) : ordner_(std::move(ordner)), faden_([this] { Laufe(); }) {}
    ~Wirbel() {
        ende_ = true;
        faden_.join();
        std::error_code f;
        for (int n = 0; n < kJeStoss; ++n) {
            fs::remove(Name(n, ".txt"), f);
            fs::remove(Name(n, ".dat"), f);
            fs::remove(Name(n, "_ordner"), f);
        }
    }
    Wirbel(const Wirbel&) = delete;
    Wirbel& operator=(const Wirbel&) = delete;

    int Stoesse() const { return stoesse_; }

private:
    static constexpr int kJeStoss = 5;
    fs::path Name(int n, const char* endung) const { return ordner_ / ("wirbel_" + std::to_string(n) + endung); }

    void Laufe() {
        std::error_code f;
        for (int stoss = 0; !ende_; ++stoss) {
            for (int n = 0; n < kJeStoss; ++n) {
                switch (stoss % 3) {
                case 0:
                    test::SchreibeBytes(Name(n, ".txt"), {'x'});
                    fs::create_directory(Name(n, "_ordner"), f);
                    break;
                case 1: fs::rename(Name(n, ".txt"), Name(n, ".dat"), f); break;
                case 2:
                    fs::remove(Name(n, ".dat"), f);
                    fs::remove(Name(n, "_ordner"), f);
                    break;
                }
            }
            ++stoesse_;
            for (int ms = 0; ms < 250 && !ende_; ms += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    fs::path ordner_;
    std::atomic<bool> ende_{false};
    std::atomic<int> stoesse_{0};
    std::thread faden_;
};

}  // namespace

class TestBelastung : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempOrdner> tmp_;
    fs::path quelle_;  // kDateien small JPG files, all below the target: copied
    fs::path ziel_;

    // The run's status texts between its files: one N, the counter from 1
    // up, the bar at the positions the single-precision sum gives.
    void PruefeStaende(const test::PruefHauptfenster& haupt, int turns = kDateien) {
        const auto& s = haupt.staende;
        QCOMPARE(s.size(), static_cast<std::size_t>(turns));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d+)/(\\d+)\\)$")).match(s[0].status);
        QVERIFY2(m.hasMatch(), qPrintable(s[0].status));
        const int32_t n = m.captured(2).toInt();
        QVERIFY(n >= kDateien);
        const std::vector<int> positionen = Fortschrittspositionen(n, turns);
        for (std::size_t k = 0; k < s.size(); ++k) {
            QCOMPARE(s[k].status, QString::fromStdString(texte::Arbeitet(static_cast<int64_t>(k) + 1, n)));
            QCOMPARE(s[k].fortschritt, k == 0 ? 0 : positionen[k - 1]);
        }
    }

    // The target folder holds one output per source, each equal to its
    // source byte for byte, and nothing else (no temporary file).
    void PruefeAusgaben(int anzahl = kDateien) {
        int gezaehlt = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(ziel_)) {
            const std::string name = e.path().filename().string();
            QVERIFY2(name.rfind("klein_", 0) == 0, name.c_str());
            QVERIFY2(test::LeseBytes(e.path()) == test::LeseBytes(quelle_ / name.substr(6)), name.c_str());
            ++gezaehlt;
        }
        QCOMPARE(gezaehlt, anzahl);
    }

private slots:
    void initTestCase() {
        tmp_ = std::make_unique<test::TempOrdner>();
        quelle_ = tmp_->Pfad() / "fotos";
        ziel_ = quelle_ / "Komprimiert";
        fs::create_directories(quelle_);
        for (int i = 0; i < kDateien; ++i)
            test::SchreibeBytes(quelle_ / Bildname(i),
                                test::ErzeugeJpeg({.breite = 8, .hoehe = 8, .muster = test::Muster::Rauschen,
                                                   .saat = static_cast<uint32_t>(i) + 1}));
    }
    void init() { fs::remove_all(ziel_); }
    void cleanupTestCase() { tmp_.reset(); }

    // Closing in the middle of the run, while the folder keeps changing: the
    // view follows the folder between the files, the run keeps to its own
    // list and count, and, the question to end answered "Ja", stops at the
    // next turn as the stop sign does (without the clean-up question,
    // nothing is deleted), and the program is told to end only once the
    // run has ended.
    void schliessenMittenImLauf() {
        test::TestAnwendung umgebung;
        umgebung.antworten.push_back(test::Knopf(AlsText(texte::kJa)));
        Fenster f;
        f.Gehe(quelle_);
        Wirbel wirbel(quelle_);
        int beendetImLauf = 0;
        int fuellungenBeimErsten = 0;
        f.haupt.beiEreignissen = [&](int aufruf) {
            beendetImLauf += umgebung.beendet;
            if (aufruf == 1) fuellungenBeimErsten = teil::Dateiliste(f.haupt)->Fuellungen();
            if (aufruf == kDateien / 2) f.haupt.close();
        };
        f.Starte();
        PruefeStaende(f.haupt, kDateien / 2);
        QVERIFY(wirbel.Stoesse() > 1);
        QVERIFY(teil::Dateiliste(f.haupt)->Fuellungen() > fuellungenBeimErsten);
        QCOMPARE(f.haupt.laufnamen.size(), std::size_t{kDateien});
        QCOMPARE(beendetImLauf, 0);
        QCOMPARE(umgebung.beendet, 1);
        QCOMPARE(umgebung.boxen.size(), std::size_t{1});
        QCOMPARE(umgebung.boxen[0].text, AlsText(texte::kLaufBeendenFrage));
        QCOMPARE(umgebung.haengend, 0);
        PruefeAusgaben(kDateien / 2 - 1);
    }

    // The stop button pressed while the last file is treated, the folder
    // changing all the while: that file is abandoned at once, the run stops
    // with its question (looked at only, nothing deleted), and every output
    // before it stays.
    void stopBeimLetztenBild() {
        test::TestAnwendung umgebung;
        umgebung.antworten.push_back(test::NurAnsehen());
        Fenster f;
        f.Gehe(quelle_);
        Wirbel wirbel(quelle_);
        f.haupt.beiDatei = [&](std::size_t index) {
            if (index + 1 != kDateien) return;
            QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
            QVERIFY(f.haupt.StoppAngefordert());
        };
        f.Starte();
        PruefeStaende(f.haupt);
        QCOMPARE(umgebung.boxen.size(), std::size_t{2});
        QCOMPARE(umgebung.boxen[0].titel, AlsText(texte::kWarnung));
        QCOMPARE(umgebung.boxen[1].titel, AlsText(texte::kTitelAngehalten));
        QCOMPARE(teil::Statuszeile(f.haupt)->text(), AlsText(texte::kAbbruch));
        QCOMPARE(teil::Fortschrittsbalken(f.haupt)->value(), 0);
        QVERIFY(!teil::Stoppknopf(f.haupt)->isVisible());
        PruefeAusgaben(kDateien - 1);
    }
};

QTEST_MAIN(TestBelastung)
#include "test_belastung.moc"
