// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small icons of the folder view, from the desktop's icon theme.
#include <QIcon>

#include "Namensraum.h"

namespace quendrix::ui {

// The icon of a folder of the namespace (for the chooser's items).
QIcon OrdnerSymbol(const Ordnerweg& weg);
// The icon of an entry (for the list's first column).
QIcon EintragsSymbol(const Eintrag& e);

}  // namespace quendrix::ui
