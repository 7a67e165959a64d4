// SPDX-License-Identifier: GPL-3.0-or-later
// A tool of the build, not installed: writes the man page of
// quendrix-batch from its template and the bash completion, both from the
// list of options. Both are kept in packaging/erzeugt/, so that a build
// (also a cross build) installs them without running a program it made;
// `make texte` writes them anew, and a test holds them to the list.
//
//   quendrix-batch-texte handbuch VORLAGE AUSGABE
//   quendrix-batch-texte vervollstaendigung AUSGABE
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/Optionsliste.h"

int main(int argc, char** argv) {
    const std::string modus = argc > 1 ? argv[1] : "";
    std::string text;
    if (modus == "handbuch" && argc == 4) {
        std::ifstream vorlage(argv[2]);
        std::stringstream inhalt;
        inhalt << vorlage.rdbuf();
        if (!vorlage) {
            std::cerr << "quendrix-batch-texte: " << argv[2] << " ist nicht lesbar\n";
            return 1;
        }
        text = ".\\\" Erzeugt aus packaging/man/quendrix-batch.1.in und der Liste der Optionen;\n"
               ".\\\" nicht von Hand ändern, sondern mit make texte neu schreiben.\n" +
               quendrix::Handbuchseite(inhalt.str());
    } else if (modus == "vervollstaendigung" && argc == 3) {
        text = quendrix::BashVervollstaendigung();
    } else {
        std::cerr << "Aufruf: quendrix-batch-texte handbuch VORLAGE AUSGABE | vervollstaendigung AUSGABE\n";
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
