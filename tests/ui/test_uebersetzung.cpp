// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the program's language: the context menu of the
// window's fields.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "Ganzzahlfeld.h"
#include "Start.h"

using namespace quendrix::ui;

class TestUebersetzung : public QObject {
    Q_OBJECT
private slots:
    // Beside German texts the edit fields' context menu speaks German;
    // beside English ones its texts stay Qt's own.
    void kontextmenueDeutsch() {
        QTranslator qtTexte;
        QVERIFY(LadeQtTexte(qtTexte, quendrix::sprache::Sprache::Deutsch));
        QVERIFY(QCoreApplication::installTranslator(&qtTexte));
        Ganzzahlfeld feld;
        feld.setText(QStringLiteral("600"));
        const std::unique_ptr<QMenu> menue(feld.createStandardContextMenu());
        QStringList texte;
        for (const QAction* a : menue->actions())
            if (!a->isSeparator()) texte << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texte.contains(QStringLiteral("Einf&ügen")), qPrintable(texte.join(QLatin1Char('|'))));
        QVERIFY2(texte.contains(QStringLiteral("Alles auswählen")), qPrintable(texte.join(QLatin1Char('|'))));
        QCoreApplication::removeTranslator(&qtTexte);
    }
    void englischLaedtNichts() {
        QTranslator qtTexte;
        QVERIFY(!LadeQtTexte(qtTexte, quendrix::sprache::Sprache::Englisch));
        QVERIFY(qtTexte.isEmpty());
    }
};

QTEST_MAIN(TestUebersetzung)
#include "test_uebersetzung.moc"
