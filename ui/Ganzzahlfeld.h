// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-number field: a one-line text with a pair of arrow buttons at
// its right edge. The text is the field's only state: the value is read from
// it whenever it is asked for, and the field never corrects it.
#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace quendrix::ui {

// The text read as a whole number: decimal digits, after a minus sign for
// a negative one (the down arrow writes those). Nothing for any other text
// (blanks, a plus sign, a thousands point, hexadecimal) and for numbers
// outside the signed 32-bit range.
std::optional<int32_t> LiesGanzzahl(const QString& text);

class Pfeilknoepfe;

class Ganzzahlfeld : public QLineEdit {
    Q_OBJECT
public:
    explicit Ganzzahlfeld(QWidget* eltern = nullptr);

    // The text's value; 0 (Mindestwert) for unreadable text. Equal bounds mean
    // no range.
    int32_t Zahl() const;
    // Whether the text is a whole number at all, as LiesGanzzahl reads one.
    bool IstGanzeZahl() const;
    void SetzeZahl(int64_t wert);
    // The up arrow (+1) or the down arrow (-1): the value plus or minus
    // Schrittweite, written as plain decimal.
    void Schritt(int richtung);

    Pfeilknoepfe* Pfeile() const { return pfeile_; }

    int32_t Schrittweite = 1;
    int32_t Mindestwert = 0;
    int32_t Hoechstwert = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int64_t Begrenzt(int64_t wert) const;
    bool IstErlaubtesZeichen(QChar c) const;

    Pfeilknoepfe* pfeile_;
};

}  // namespace quendrix::ui
