// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one pair of converters between the system's byte strings (file names,
// texts with parts, error messages) and the QString the widgets show, and
// the one from a text of the tables. All are UTF-8 on this system, as Qt 6
// takes file names on Unix; a name whose bytes are no valid UTF-8 shows with
// replacement characters, so code that acts on a file keeps its bytes and
// converts only for showing.
#include <QLocale>
#include <QString>
#include <string>

#include "platform/Sprache.h"

namespace quendrix::ui {

inline QString AlsText(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }
// A text of the tables, in the chosen language.
inline QString AlsText(sprache::Text text) { return QString::fromUtf8(text.c_str()); }

// The locale dates and sizes are written in: German, or under English the
// system's own when it speaks English, else American English.
inline QLocale Schreibweise() {
    if (sprache::GewaehlteSprache() == sprache::Sprache::Deutsch) return QLocale(QLocale::German, QLocale::Germany);
    const QLocale system = QLocale::system();
    return system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedStates);
}

inline std::string AlsBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace quendrix::ui
