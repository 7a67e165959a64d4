// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows lie: the rule that keeps a frame on a screen's
// available area, and both windows shown on screens of several sizes and
// scales (ctest runs this on offscreen screens of 1920 x 1080 at 100 %,
// 1600 x 1000 and 2560 x 1600 at 200 %).
#include <QScreen>

#include "Fensterlage.h"
#include "Testfenster.h"

using namespace quendrix;
using namespace quendrix::ui;

class TestFensterlage : public test::Fenstertest {
    Q_OBJECT

private slots:
    void aufDerFlaeche_data() {
        QTest::addColumn<QRect>("rahmen");
        QTest::addColumn<QRect>("flaeche");
        QTest::addColumn<QRect>("ergebnis");
        const QRect schirm(0, 0, 800, 500);
        QTest::newRow("passt") << QRect(50, 40, 680, 431) << schirm << QRect(50, 40, 680, 431);
        QTest::newRow("genau am Rand") << QRect(120, 69, 680, 431) << schirm << QRect(120, 69, 680, 431);
        QTest::newRow("rechts hinaus") << QRect(570, 20, 680, 431) << schirm << QRect(120, 20, 680, 431);
        QTest::newRow("unten hinaus") << QRect(10, 125, 680, 431) << schirm << QRect(10, 69, 680, 431);
        QTest::newRow("rechts und unten hinaus") << QRect(807, 355, 651, 438) << schirm << QRect(149, 62, 651, 438);
        QTest::newRow("links und oben hinaus") << QRect(-30, -5, 200, 100) << schirm << QRect(0, 0, 200, 100);
        QTest::newRow("zu breit") << QRect(300, 10, 900, 300) << schirm << QRect(0, 10, 800, 300);
        QTest::newRow("zu gross") << QRect(300, 300, 900, 600) << schirm << QRect(0, 0, 800, 500);
        // An area that leaves a panel free at the top, and a second screen
        // right of the first.
        QTest::newRow("Leiste oben") << QRect(570, 10, 680, 431) << QRect(0, 32, 1280, 768) << QRect(570, 32, 680, 431);
        QTest::newRow("zweiter Schirm") << QRect(1800, 125, 680, 431) << QRect(1920, 0, 1280, 800)
                                       << QRect(1920, 125, 680, 431);
        QTest::newRow("hinter dem zweiten Schirm") << QRect(3000, 700, 680, 431) << QRect(1920, 0, 1280, 800)
                                                  << QRect(2520, 369, 680, 431);
    }
    void aufDerFlaeche() {
        QFETCH(QRect, rahmen);
        QFETCH(QRect, flaeche);
        QFETCH(QRect, ergebnis);
        QCOMPARE(AufDerFlaeche(rahmen, flaeche), ergebnis);
    }

    // Shown, each window lies wholly on the screen's available area; where
    // its frame fits at the opening place, it stays there at its opening
    // size. Shown again after the user dragged it off the screen, it comes
    // back.
    void fensterLiegenAufDemSchirm() {
        const QString schirm = qEnvironmentVariable("QUENDRIX_SCHIRM");
        Hauptfenster haupt;
        Infofenster info;
        haupt.SetzeInfoFenster(&info);
        const QRect entwurf1(haupt.pos(), haupt.size());
        const QRect entwurf2(info.pos(), info.size());
        haupt.show();
        teil::Infoknopf(haupt)->click();
        QVERIFY(info.isVisible());
        const QRect flaeche = haupt.screen()->availableGeometry();
        if (!schirm.isEmpty()) {
            // The screen asked for, in device pixels.
            const QSize geraet = haupt.screen()->geometry().size() * haupt.screen()->devicePixelRatio();
            QCOMPARE(QStringLiteral("%1x%2").arg(geraet.width()).arg(geraet.height()), schirm);
        }
        for (const auto& [fenster, entwurf] : {std::pair<QWidget*, QRect>{&haupt, entwurf1}, {&info, entwurf2}}) {
            const QRect rahmen = fenster->frameGeometry();
            QVERIFY2(flaeche.contains(rahmen), qPrintable(fenster->objectName()));
            const QSize rand = rahmen.size() - fenster->size();
            if (flaeche.contains(QRect(entwurf.topLeft(), entwurf.size() + rand))) {
                QCOMPARE(rahmen.topLeft(), entwurf.topLeft());
            }
            if (entwurf.width() + rand.width() <= flaeche.width() && entwurf.height() + rand.height() <= flaeche.height()) {
                QCOMPARE(fenster->size(), entwurf.size());
            }
        }
        info.close();
        info.move(flaeche.right() - 20, flaeche.bottom() - 20);
        teil::Infoknopf(haupt)->click();
        QVERIFY(flaeche.contains(info.frameGeometry()));
    }
};

QTEST_MAIN(TestFensterlage)
#include "test_fensterlage.moc"
