// SPDX-License-Identifier: GPL-3.0-or-later
// A tool of the build, not installed: writes the man page of
// quendrix-batch in a language from its template and the bash completion,
// both from the list of options. They are kept in packaging/erzeugt/ (the
// German page in de/), so that a build (also a cross build) installs them
// without running a program it made; `make texte` writes them anew, and a
// test holds them to the list. The English texts come from the catalogue
// the build puts in locale/ beside this tool.
//
//   quendrix-batch-texte handbuch de|en VORLAGE AUSGABE
//   quendrix-batch-texte vervollstaendigung AUSGABE
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/Optionsliste.h"
#include "platform/Rechner.h"
#include "platform/Sprache.h"

int main(int argc, char** argv) {
    const std::string modus = argc > 1 ? argv[1] : "";
    std::string text;
    const std::string sprache = argc > 2 ? argv[2] : "";
    if (modus == "handbuch" && argc == 5 && (sprache == "de" || sprache == "en")) {
        using namespace quendrix::sprache;
        if (sprache == "en") {
            WaehleSprache(Sprache::Englisch, quendrix::Programmordner() + "/locale");
            if (std::string(Uebersetze("ORDNER")) == "ORDNER") {
                std::cerr << "quendrix-batch-texte: kein englischer Katalog in " << quendrix::Programmordner()
                          << "/locale\n";
                return 1;
            }
        }
        std::ifstream vorlage(argv[3]);
        std::stringstream inhalt;
        inhalt << vorlage.rdbuf();
        if (!vorlage) {
            std::cerr << "quendrix-batch-texte: " << argv[3] << " ist nicht lesbar\n";
            return 1;
        }
        text = sprache == "de" ? ".\\\" Erzeugt aus packaging/man/quendrix-batch.1.in und der Liste der Optionen;\n"
                                 ".\\\" nicht von Hand ändern, sondern mit make texte neu schreiben.\n"
                               : ".\\\" Made from packaging/man/en/quendrix-batch.1.in and the list of options;\n"
                                 ".\\\" not to be edited by hand: make texte writes it anew.\n";
        text += quendrix::Handbuchseite(inhalt.str());
    } else if (modus == "vervollstaendigung" && argc == 3) {
        text = quendrix::BashVervollstaendigung();
    } else {
        std::cerr << "Aufruf: quendrix-batch-texte handbuch de|en VORLAGE AUSGABE | vervollstaendigung AUSGABE\n";
        return 2;
    }
    std::ofstream aus(argv[argc - 1], std::ios::binary);
    aus << text;
    aus.close();
    if (!aus) {
        std::cerr << "quendrix-batch-texte: " << argv[argc - 1] << " ist nicht schreibbar\n";
        return 1;
    }
    return 0;
}
