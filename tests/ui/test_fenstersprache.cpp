// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the chosen language: its captions, the info window, and the
// list's sizes and dates.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QHeaderView>
#include <QStyle>
#include <QTextEdit>
#include <fstream>
#include <utime.h>

#include "Eintragsliste.h"
#include "Eintragsmodell.h"
#include "Testfenster.h"
#include "Umwandlung.h"
#include "platform/Sprache.h"

using namespace quendrix;
using namespace quendrix::ui;
using sprache::Sprache;

Q_DECLARE_METATYPE(quendrix::sprache::Sprache)

namespace {

// Chooses a language until the guard goes; German after it.
auto Sprich(Sprache s) {
    sprache::WaehleSprache(s, QUENDRIX_KATALOGE);
    return qScopeGuard([] { sprache::WaehleSprache(Sprache::Deutsch, QUENDRIX_KATALOGE); });
}

// A file of the list, changed on 4 March 2026 at 5:06 local time.
Eintrag Datei() {
    Eintrag e{"a.jpg", "/a.jpg", Eintragsart::Datei};
    e.groesse = 16376668;
    e.geaendert = QDateTime(QDate(2026, 3, 4), QTime(5, 6)).toSecsSinceEpoch();
    return e;
}

// The blanks some locales put before "AM" are no blanks a reader tells apart.
QString Einfach(QString text) { return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' ')); }

}  // namespace

class TestFenstersprache : public test::Fenstertest {
    Q_OBJECT
private slots:
    // What a user reads first, in each language.
    void fensterInDerSprache_data() {
        QTest::addColumn<Sprache>("sprache");
        QTest::addColumn<QString>("name");  // a control of the main window, or the info window's
        QTest::addColumn<QString>("text");
        QTest::newRow("de Startknopf") << Sprache::Deutsch << "Startknopf" << "Erstelle komprimierte JPGs";
        QTest::newRow("de Info") << Sprache::Deutsch << "Textfeld" << "Informationen zum JPG-Dateiformat";
        QTest::newRow("en Startknopf") << Sprache::Englisch << "Startknopf" << "Create compressed JPGs";
        QTest::newRow("en Endeknopf") << Sprache::Englisch << "Endeknopf" << "Quit";
        QTest::newRow("en Zielgröße") << Sprache::Englisch << "ZielgroessenBeschriftung" << "Target file size (in kB)";
        QTest::newRow("en Vorschau") << Sprache::Englisch << "Vorschauknopf" << "Preview";
        QTest::newRow("en Metadaten") << Sprache::Englisch << "Metadatenauswahl" << "No metadata";
        QTest::newRow("en Unterordner") << Sprache::Englisch << "Unterordnerwahl" << "with &subfolders";
        QTest::newRow("en Info") << Sprache::Englisch << "Textfeld" << "Information about the JPG file format";
        QTest::newRow("en Infotitel") << Sprache::Englisch << "infofenster_" << "About the program";
    }
    void fensterInDerSprache() {
        QFETCH(Sprache, sprache);
        QFETCH(QString, name);
        QFETCH(QString, text);
        const auto deutsch = Sprich(sprache);
        test::Fenster f;
        QWidget* w = f.haupt.findChild<QWidget*>(name);
        if (!w) w = name == f.info.objectName() ? &f.info : f.info.findChild<QWidget*>(name);
        QVERIFY(w);
        QString gezeigt = w->windowTitle();
        if (auto* k = qobject_cast<QAbstractButton*>(w)) gezeigt = k->text();
        if (auto* l = qobject_cast<QLabel*>(w)) gezeigt = l->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) gezeigt = c->itemText(0);
        if (auto* t = qobject_cast<QTextEdit*>(w)) gezeigt = t->toPlainText().section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(gezeigt, text);
    }

    // The list's size and date columns: German as ever; English with
    // English grouping and, on a system that speaks no English, American
    // dates.
    void spaltenInDerSprache_data() {
        QTest::addColumn<Sprache>("sprache");
        QTest::addColumn<QString>("groesse");
        QTest::addColumn<QString>("datum");
        QTest::newRow("de") << Sprache::Deutsch << "16.376.668" << "04.03.2026 05:06";
        QTest::newRow("en") << Sprache::Englisch << "16,376,668" << "3/4/26 5:06 AM";
    }
    void spaltenInDerSprache() {
        QFETCH(Sprache, sprache);
        QFETCH(QString, groesse);
        QFETCH(QString, datum);
        if (QLocale::system().language() == QLocale::English) QSKIP("the system speaks English");
        const auto deutsch = Sprich(sprache);
        QCOMPARE(GroessenText(Datei()), groesse);
        QCOMPARE(Einfach(DatumText(Datei())), datum);
    }

    // The list shows a date whole in either language, whatever its digits
    // and, in English, with "PM".
    void datumGanzInDerListe_data() {
        QTest::addColumn<Sprache>("sprache");
        QTest::newRow("de") << Sprache::Deutsch;
        QTest::newRow("en") << Sprache::Englisch;
    }
    void datumGanzInDerListe() {
        QFETCH(Sprache, sprache);
        const auto deutsch = Sprich(sprache);
        const std::filesystem::path datei = tmp_->Pfad() / "a.jpg";
        std::ofstream(datei) << "x";
        const time_t spaet = QDateTime(QDate(2025, 12, 28), QTime(22, 58)).toSecsSinceEpoch();
        const utimbuf zeiten{spaet, spaet};
        QCOMPARE(utime(datei.c_str(), &zeiten), 0);
        test::Fenster f;
        f.Gehe(tmp_->Pfad());
        auto* liste = f.haupt.findChild<Eintragsliste*>(QStringLiteral("Dateiliste"));
        QVERIFY(liste);
        const int zeile = f.Zeile("a.jpg");
        QVERIFY(zeile >= 0);
        const QModelIndex datum = liste->model()->index(zeile, 3);
        const QString text = datum.data().toString();
        QVERIFY(text.contains(QStringLiteral("28")));
        // The room the cell leaves its text: its width less the delegate's margins.
        const int rand = 2 * (liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1);
        QVERIFY2(liste->fontMetrics().horizontalAdvance(text) <= liste->header()->sectionSize(3) - rand, qPrintable(text));
    }

    // On a British system the English window writes British dates.
    void datumNachDemSystem() {
        if (QLocale::system().name() != QStringLiteral("en_GB")) QSKIP("needs a British system (LC_ALL=en_GB.UTF-8)");
        const auto deutsch = Sprich(Sprache::Englisch);
        QCOMPARE(Einfach(DatumText(Datei())), QStringLiteral("04/03/2026 05:06"));
    }
};

QTEST_MAIN(TestFenstersprache)
#include "test_fenstersprache.moc"
