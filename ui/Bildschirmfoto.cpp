// quendrix-bildschirmfoto ZIELORDNER BEISPIELORDNER: writes PNG pictures of
// the main window before, during and after a run over the sample folder, and
// of the info window. Under another scale than 100 % (QT_SCALE_FACTOR=2) it
// writes only the main window before the run, as hauptfenster-200.png. Needs
// no display (QT_QPA_PLATFORM=offscreen); every box is answered with its
// default button.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>
#include <functional>

#include "Anwendung.h"
#include "Namensraum.h"
#include "ShellComboBox.h"
#include "Umwandlung.h"
#include "Unit1.h"
#include "Unit2.h"
#include "platform/Texte.h"

namespace {

using namespace quendrix::ui;

// The main window, looking in between two files of the run.
class FotoForm1 : public TForm1 {
public:
    std::function<void(int)> beiEreignissen;

    void VerarbeiteEreignisse() override {
        ++aufrufe_;
        if (beiEreignissen) beiEreignissen(aufrufe_);
        TForm1::VerarbeiteEreignisse();
    }

private:
    int aufrufe_ = 0;
};

void Warte(int ms) {
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Speichere(QWidget& w, const QString& datei) {
    if (w.grab().save(datei, "PNG")) {
        std::printf("%s\n", AlsBytes(datei).c_str());
        return true;
    }
    std::fprintf(stderr, "%s\n", quendrix::texte::BildKannNichtGeschriebenWerden(AlsBytes(datei)).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() != 3) {
        std::fprintf(stderr, "%s\n", quendrix::texte::kBildschirmfotoAufruf);
        return 2;
    }
    const QDir ziel(argumente[1]);
    const QString beispiel = QDir(argumente[2]).absolutePath();

    Anwendung anwendung(QStringLiteral("Quendrix"));
    anwendung.BeiMeldung = [](QMessageBox& box) {
        if (QAbstractButton* k = box.defaultButton())
            k->click();
        else if (!box.buttons().isEmpty())
            box.buttons().first()->click();
    };

    FotoForm1 form1;
    TForm2 form2;
    form1.SetzeInfoFenster(&form2);
    form1.show();
    const auto weg = Namensraum::WegFuer(AlsBytes(beispiel));
    if (!weg) {
        std::fprintf(stderr, "%s\n", quendrix::texte::kBeispielordnerNichtAbsolut);
        return 2;
    }
    form1.ShellComboBox1->WaehleOrdner(*weg);
    Warte(300);
    const int prozent = qRound(form1.devicePixelRatioF() * 100);
    if (prozent != 100) return Speichere(form1, ziel.filePath(QStringLiteral("hauptfenster-%1.png").arg(prozent))) ? 0 : 1;
    bool ok = Speichere(form1, ziel.filePath(QStringLiteral("hauptfenster.png")));

    form1.beiEreignissen = [&](int aufruf) {
        if (aufruf == 4) ok = Speichere(form1, ziel.filePath(QStringLiteral("hauptfenster-lauf.png"))) && ok;
    };
    form1.BuSchreibeJPGinListbox->click();
    form1.beiEreignissen = nullptr;
    // The watcher shows the new folder "Komprimiert".
    Warte(1000);
    ok = Speichere(form1, ziel.filePath(QStringLiteral("hauptfenster-fertig.png"))) && ok;

    form1.Button1Click();
    Warte(300);
    ok = Speichere(form2, ziel.filePath(QStringLiteral("infofenster.png"))) && ok;
    return ok ? 0 : 1;
}
