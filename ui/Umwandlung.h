// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one pair of converters between the system's byte strings (file names,
// the texts of platform/Texte.h, error messages) and the QString the
// widgets show. Both are UTF-8 on this system, as Qt 6 takes file names on
// Unix; a name whose bytes are no valid UTF-8 shows with replacement
// characters, so code that acts on a file keeps its bytes and converts only
// for showing.
#include <QString>
#include <string>

namespace quendrix::ui {

inline QString AlsText(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

inline std::string AlsBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace quendrix::ui
