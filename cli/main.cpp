// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>

#include "cli/Befehl.h"
#include "platform/Sprache.h"
#include "platform/Signale.h"

int main(int argc, char** argv) {
    // Every text after this in the user's language, German or English.
    quendrix::sprache::WaehleSpracheDerUmgebung();
    // The system's error texts in the user's language; numbers stay as they are.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    // Ctrl+C is the stop button: files being treated are ended at once, not written.
    const std::atomic<bool>& stop = quendrix::RichteSignaleEin();
    return quendrix::FuehreBefehlAus(argc, argv, stop);
}
