// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program quendrix [ORDNER]: a folder given is shown at start.
#include "Start.h"

int main(int argc, char** argv) { return quendrix::ui::Hauptroutine(argc, argv); }
