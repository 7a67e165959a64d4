// SPDX-License-Identifier: GPL-3.0-or-later
// The strip under the folder chooser: the metadata choice reaching the run,
// both choices remembered and preset at start, and the run over every
// folder below the chosen one (a camera's card).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

#include "Fenstergedaechtnis.h"
#include "Fenstertexte.h"
#include "Ganzzahlfeld.h"
#include "Optionsleiste.h"
#include "Start.h"
#include "Testfenster.h"
#include "UiTest.h"
#include "Umwandlung.h"
#include "cli/Optionen.h"
#include "cli/Optionsliste.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;
using test::Fenster;

namespace {

// A photo with a capture date and a GPS position: large enough to be
// shrunk, or so small that it is copied.
std::vector<uint8_t> Urlaubsfoto(bool gross, uint32_t saat) {
    if (gross)
        return test::ErzeugeJpeg(
            {.breite = 900, .hoehe = 700, .aufnahmeUndOrt = true, .muster = test::Muster::Rauschen, .saat = saat});
    return test::ErzeugeJpeg({.breite = 32, .hoehe = 24, .aufnahmeUndOrt = true, .saat = saat});
}

struct ExifFrei {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

// The capture date of an output ("" for none), and whether it names a place.
struct Metadaten {
    std::string datum;
    bool ort = false;
};
Metadaten LiesMetadaten(const fs::path& datei) {
    const std::vector<uint8_t> bytes = test::LeseBytes(datei);
    std::unique_ptr<ExifData, ExifFrei> d(exif_data_new_from_data(bytes.data(), static_cast<unsigned>(bytes.size())));
    Metadaten m;
    if (!d) return m;
    if (ExifEntry* e = exif_content_get_entry(d->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL))
        m.datum.assign(reinterpret_cast<const char*>(e->data), e->size > 0 ? e->size - 1 : 0);
    m.ort = d->ifd[EXIF_IFD_GPS]->count > 0;
    return m;
}

std::vector<char*> Worte(std::vector<std::string>& worte) {
    std::vector<char*> argv;
    for (std::string& w : worte) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

class TestFensteroptionen : public test::Fenstertest {
    Q_OBJECT
    fs::path karte_;  // DCIM: no JPG itself, 100CANON with two, 101CANON with one

    void LegeAn() override {
        karte_ = tmp_->Pfad() / "DCIM";
        fs::create_directories(karte_ / "100CANON");
        fs::create_directories(karte_ / "101CANON");
        test::SchreibeBytes(karte_ / "100CANON" / "IMG_0001.JPG", Urlaubsfoto(true, 1));
        test::SchreibeBytes(karte_ / "100CANON" / "IMG_0002.JPG", Urlaubsfoto(true, 2));
        test::SchreibeBytes(karte_ / "101CANON" / "IMG_0003.JPG", Urlaubsfoto(true, 3));
        test::SchreibeBytes(karte_ / "MISC.TXT", {'x'});
    }

    std::size_t Boxen(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(umgebung_->boxen.begin(), umgebung_->boxen.end(),
                                                      [&](const test::GeseheneBox& b) { return b.text == AlsText(text); }));
    }

private slots:
    // "Nur Aufnahmedatum": a shrunk and a copied photo both keep the
    // capture date and lose the place; "Keine Metadaten" shrinks to the
    // picture alone and copies the small one as it is, place and all.
    void metadatenwahlErreichtDenLauf() {
        const fs::path urlaub = tmp_->Pfad() / "Urlaub";
        fs::create_directories(urlaub);
        test::SchreibeBytes(urlaub / "gross.jpg", Urlaubsfoto(true, 4));
        test::SchreibeBytes(urlaub / "klein.jpg", Urlaubsfoto(false, 5));
        const struct {
            int wahl;
            const char* datumGross;
            const char* datumKlein;
            bool ortKlein;
        } faelle[] = {
            {1, test::kAufnahmezeit, test::kAufnahmezeit, false},
            {0, "", test::kAufnahmezeit, true},
        };
        for (const auto& fall : faelle) {
            fs::remove_all(urlaub / "Komprimiert");
            Fenster f;
            f.Gehe(urlaub);
            teil::Laufoptionen(f.haupt)->Metadatenauswahl->setCurrentIndex(fall.wahl);
            f.Starte();
            const Metadaten gross = LiesMetadaten(urlaub / "Komprimiert" / "klein_gross.jpg");
            const Metadaten klein = LiesMetadaten(urlaub / "Komprimiert" / "klein_klein.jpg");
            QCOMPARE(gross.datum, std::string(fall.datumGross));
            QVERIFY(!gross.ort);
            QCOMPARE(klein.datum, std::string(fall.datumKlein));
            QCOMPARE(klein.ort, fall.ortKlein);
        }
    }

    // Both choices kept across a restart, and a value edited by hand that
    // is no choice leaves the default.
    void gemerktUeberEinenNeustart() {
        const fs::path datei = tmp_->Pfad() / "einstellungen.conf";
        Fenstergedaechtnis g(AlsText(datei.string()));
        {
            Fenster f;
            f.haupt.Erinnere(g);
            QCOMPARE(teil::Laufoptionen(f.haupt)->Metadaten(), Metadatenwahl::Keine);
            QVERIFY(!teil::Laufoptionen(f.haupt)->MitUnterordnern());
            teil::Laufoptionen(f.haupt)->Metadatenauswahl->setCurrentIndex(2);
            QTest::mouseClick(teil::Laufoptionen(f.haupt)->Unterordnerwahl, Qt::LeftButton, {},
                              teil::Laufoptionen(f.haupt)->Unterordnerwahl->rect().center());
            f.haupt.Merke();
        }
        {
            Fenster f;
            f.haupt.Erinnere(g);
            QCOMPARE(teil::Laufoptionen(f.haupt)->Metadaten(), Metadatenwahl::Alle);
            QVERIFY(teil::Laufoptionen(f.haupt)->MitUnterordnern());
        }
        {
            QSettings s(AlsText(datei.string()), QSettings::IniFormat);
            QCOMPARE(s.value(QStringLiteral("Hauptfenster/Metadaten")).toString(), QStringLiteral("alle"));
            s.setValue(QStringLiteral("Hauptfenster/Metadaten"), QStringLiteral("ort"));
            s.setValue(QStringLiteral("Hauptfenster/Unterordner"), QStringLiteral("vielleicht"));
        }
        const Erinnerung e = g.Lies();
        QVERIFY(!e.metadaten);
        QVERIFY(!e.mitUnterordnern);
    }

    // quendrix --pixel 800 --kb 100 --metadaten datum -r DIR opens ready:
    // the controls preset, over what was remembered, and the folder shown.
    void startoptionenStellenVor() {
        std::vector<std::string> worte = {"quendrix", "--pixel", "800", "--kb=100", "--metadaten", "datum", "-r",
                                          karte_.string()};
        std::vector<char*> argv = Worte(worte);
        const Startangaben angaben = LiesStartangaben(static_cast<int>(worte.size()), argv.data());
        Fenstergedaechtnis g(AlsText((tmp_->Pfad() / "leer.conf").string()));
        Fenster f;
        RichteStartEin(f.haupt, g, angaben.ordner);
        StelleVor(f.haupt, angaben);
        QCOMPARE(teil::Pixelfeld(f.haupt)->text(), QStringLiteral("800"));
        QCOMPARE(teil::Zielgroessenfeld(f.haupt)->text(), QStringLiteral("100"));
        QCOMPARE(teil::Laufoptionen(f.haupt)->Metadaten(), Metadatenwahl::Datum);
        QVERIFY(teil::Laufoptionen(f.haupt)->MitUnterordnern());
        QCOMPARE(teil::Ordnerauswahl(f.haupt)->GewaehlterOrdnerpfad(), karte_.string());
    }

    // A wrong value is refused with the command's own message, and so is
    // an option of the command the window has no control for.
    void falscheStartoptionen_data() {
        QTest::addColumn<QStringList>("worte");
        QTest::addColumn<QString>("meldung");
        const auto text = [](const std::string& t) { return QString::fromStdString(t); };
        QTest::newRow("Pixel 0") << QStringList{"--pixel", "0"} << text(texte::KeineGanzeZahl("--pixel", INT32_MAX, "0"));
        QTest::newRow("kB Wort") << QStringList{"--kb=viel"} << text(texte::KeineGanzeZahl("--kb", INT32_MAX, "viel"));
        QTest::newRow("Metadaten ort") << QStringList{"--metadaten", "ort"}
                                       << text(texte::KeineAuswahl("--metadaten", "keine|datum|alle", "ort"));
        QTest::newRow("ohne Wert") << QStringList{"--pixel"} << text(texte::OptionOhneWert("--pixel"));
        QTest::newRow("jobs") << QStringList{"--jobs", "2"} << text(texte::UnbekannteOption("--jobs"));
    }
    void falscheStartoptionen() {
        QFETCH(QStringList, worte);
        QFETCH(QString, meldung);
        std::vector<std::string> w = {"quendrix"};
        for (const QString& x : worte) w.push_back(x.toStdString());
        std::vector<char*> argv = Worte(w);
        try {
            LiesStartangaben(static_cast<int>(w.size()), argv.data());
            QFAIL("angenommen");
        } catch (const Nutzungsfehler& f) {
            QCOMPARE(QString::fromStdString(f.text), meldung);
        }
    }

    // The window takes the options the command's list gives it, and no
    // other; its help and its usage line name each of them, with its value.
    void startoptionenAusDerListe() {
        const std::string hilfe = std::string(texte::kProgrammAufruf) + texte::kProgrammHilfe;
        for (const Option& o : Optionsliste()) {
            const std::string name = o.name;
            if (name == "--") continue;
            const std::string bezeichnung = "  " + name + (*o.wert ? std::string(" ") + o.wert : "");
            QVERIFY2((hilfe.find(bezeichnung) != std::string::npos) == o.fenster, o.name);
            if (!o.setze) continue;  // --help and --version are answered before
            std::vector<std::string> w = {"quendrix", name};
            if (o.auswahl) w.push_back(o.auswahl[0]);
            else if (*o.wert) w.push_back("7");
            std::vector<char*> argv = Worte(w);
            bool angenommen = true;
            try {
                LiesStartangaben(static_cast<int>(w.size()), argv.data());
            } catch (const Nutzungsfehler& f) {
                QCOMPARE(QString::fromStdString(f.text), QString::fromStdString(texte::UnbekannteOption(name)));
                angenommen = false;
            }
            QVERIFY2(angenommen == o.fenster, o.name);
        }
    }

    // "mit Unterordnern" on a card: each subfolder's outputs in its own
    // "Komprimiert", none in DCIM, one box at the end; stopped in the
    // second folder, one question for all, and "Ja" cleans up both.
    void karteMitUnterordnern() {
        Fenster f;
        f.Gehe(karte_);
        teil::Laufoptionen(f.haupt)->SetzeMitUnterordnern(true);
        f.Starte();
        for (const char* aus : {"100CANON/Komprimiert/klein_IMG_0001.JPG", "100CANON/Komprimiert/klein_IMG_0002.JPG",
                                "101CANON/Komprimiert/klein_IMG_0003.JPG"})
            QVERIFY2(fs::exists(karte_ / aus), aus);
        QVERIFY(!fs::exists(karte_ / "Komprimiert"));
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        // The summary counts the outputs of both folders.
        QVERIFY2(umgebung_->boxen[0].text.startsWith(QStringLiteral("3 Fotos verkleinert")),
                 qPrintable(umgebung_->boxen[0].text));
        // One progress over the tree's three files.
        QCOMPARE(f.haupt.staende.size(), std::size_t{3});
        QCOMPARE(f.haupt.staende[2].status, AlsText(texte::Arbeitet(3, 3)));

        for (const bool ja : {false, true}) {
            umgebung_->Neu();
            fs::remove_all(karte_ / "100CANON" / "Komprimiert");
            fs::remove_all(karte_ / "101CANON" / "Komprimiert");
            f.haupt.staende.clear();
            // At the turn of the third file, in 101CANON.
            f.haupt.beiEreignissen = [&](int n) {
                if (n == 3) QTest::mouseClick(teil::Stoppknopf(f.haupt), Qt::LeftButton);
            };
            umgebung_->antworten.push_back(test::Knopf(AlsText(ja ? texte::kJa : texte::kNein)));
            f.Starte();
            f.haupt.beiEreignissen = nullptr;
            // The one question, then the box that says the run was stopped.
            QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
            QCOMPARE(umgebung_->boxen[0].text, AlsText(texte::LoeschFrageBaum(karte_.string())));
            QCOMPARE(fs::exists(karte_ / "100CANON" / "Komprimiert" / "klein_IMG_0002.JPG"), !ja);
            QVERIFY(!fs::exists(karte_ / "101CANON" / "Komprimiert" / "klein_IMG_0003.JPG"));
            QCOMPARE(fs::exists(karte_ / "100CANON" / "Komprimiert"), !ja);
        }
    }

    // Without "mit Unterordnern" the card's folder holds no JPG file: a
    // question instead of a run. "Nein" makes nothing; "Ja" runs with
    // subfolders.
    void karteOhneUnterordnernFragt() {
        Fenster f;
        f.Gehe(karte_);
        const std::string frage = texte::KeineJpgAberInUnterordnern(3);
        umgebung_->antworten.push_back(test::Knopf(AlsText(texte::kNein)));
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, AlsText(frage));
        QCOMPARE(umgebung_->boxen[0].knoepfe, (QStringList{AlsText(texte::kJa), AlsText(texte::kNein)}));
        for (const char* o : {"Komprimiert", "100CANON/Komprimiert", "101CANON/Komprimiert"})
            QVERIFY2(!fs::exists(karte_ / o), o);
        QVERIFY(teil::Startknopf(f.haupt)->isEnabled());

        umgebung_->Neu();
        f.Starte();  // "Ja" is the default
        QCOMPARE(Boxen(frage), std::size_t{1});
        QCOMPARE(umgebung_->boxen.size(), std::size_t{2});
        QVERIFY(umgebung_->boxen[1].text.startsWith(QStringLiteral("3 Fotos verkleinert")));
        QVERIFY(fs::exists(karte_ / "101CANON" / "Komprimiert" / "klein_IMG_0003.JPG"));
        QVERIFY(!fs::exists(karte_ / "Komprimiert"));
    }

    // "mit Unterordnern" where there is nothing to run over: a tree without
    // a JPG file says so and makes nothing; a place that is no folder of the
    // file system gets the box a run over it gives.
    void unterordnerOhneBaum() {
        const fs::path ohne = tmp_->Pfad() / "ohne";
        fs::create_directories(ohne / "unten");
        test::SchreibeBytes(ohne / "unten" / "notiz.txt", {'x'});
        Fenster f;
        teil::Laufoptionen(f.haupt)->SetzeMitUnterordnern(true);
        f.Gehe(ohne);
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, AlsText(texte::KeineJpgImBaum(ohne.string())));
        QVERIFY(!fs::exists(ohne / "Komprimiert"));
        QVERIFY(!fs::exists(ohne / "unten" / "Komprimiert"));

        umgebung_->Neu();
        teil::Ordnerauswahl(f.haupt)->WaehleOrdner({texte::kComputer});
        f.Starte();
        QCOMPARE(umgebung_->boxen.size(), std::size_t{1});
        QCOMPARE(umgebung_->boxen[0].text, AlsText(texte::OrdnerProblemMitGrund(texte::kKeinOrdnerImDateisystem)));
    }
};

QTEST_MAIN(TestFensteroptionen)
#include "test_fensteroptionen.moc"
