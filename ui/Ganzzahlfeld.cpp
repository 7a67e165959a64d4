// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ganzzahlfeld.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "Anwendung.h"
#include "Pfeilknoepfe.h"

namespace quendrix::ui {

std::optional<int32_t> LiesGanzzahl(const QString& text) {
    const bool negativ = text.startsWith(QLatin1Char('-'));
    const qsizetype anfang = negativ ? 1 : 0;
    // Refuses the empty text and a lone minus sign.
    if (text.size() <= anfang) return std::nullopt;
    // Magnitude limit: one more on the negative side.
    const int64_t grenze = negativ ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t betrag = 0;
    for (qsizetype i = anfang; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        betrag = betrag * 10 + (c - u'0');
        // Checking after each digit keeps betrag below 2^31 + 1 before the next multiplication, so
        // 64 bits suffice for text of any length. "-2147483648" is read, "2147483648" is not.
        if (betrag > grenze) return std::nullopt;
    }
    return static_cast<int32_t>(negativ ? -betrag : betrag);
}

Ganzzahlfeld::Ganzzahlfeld(QWidget* eltern) : QLineEdit(eltern), pfeile_(new Pfeilknoepfe(this)) {
    setTextMargins(0, 0, Pfeilknoepfe::kBreite, 0);
}

int64_t Ganzzahlfeld::Begrenzt(int64_t wert) const {
    // std::clamp needs Mindestwert to be no greater than Hoechstwert; whoever sets the bounds has
    // to keep to that.
    if (Mindestwert == Hoechstwert) return wert;
    return std::clamp<int64_t>(wert, Mindestwert, Hoechstwert);
}

bool Ganzzahlfeld::IstGanzeZahl() const { return LiesGanzzahl(text()).has_value(); }

int32_t Ganzzahlfeld::Zahl() const {
    const std::optional<int32_t> wert = LiesGanzzahl(text());
    return static_cast<int32_t>(Begrenzt(wert.value_or(Mindestwert)));
}

void Ganzzahlfeld::SetzeZahl(int64_t wert) { setText(QString::number(Begrenzt(wert))); }

// The sum is made in 64 bits, so it cannot overflow. With Schrittweite 20 and no range, "600"
// becomes "620"; unreadable text counts as 0 and becomes "20".
void Ganzzahlfeld::Schritt(int richtung) { SetzeZahl(int64_t{Zahl()} + int64_t{richtung} * Schrittweite); }

bool Ganzzahlfeld::IstErlaubtesZeichen(QChar c) const {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    // A minus passes at any position, so "5-" can be typed; LiesGanzzahl refuses it when the value
    // is read.
    if (c == QLatin1Char('-')) return true;
    // Control characters (Backspace, clipboard, undo), but not Enter.
    return c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

void Ganzzahlfeld::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        Behandle([&] { Schritt(e->key() == Qt::Key_Up ? 1 : -1); });
        e->accept();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool kuerzel = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Keys without a character (cursor keys, Delete) and shortcuts pass.
    const QString zeichen = e->text();
    // Delete is left out because its text can be the character 0x7F, which IstErlaubtesZeichen
    // would refuse.
    const bool zeichentaste = enter || (!kuerzel && !zeichen.isEmpty() && e->key() != Qt::Key_Delete);
    if (zeichentaste) {
        for (QChar c : zeichen) {
            // Enter is refused at its first character, whatever that is, so it ends here with a
            // beep and does not reach QLineEdit.
            if (!enter && IstErlaubtesZeichen(c)) continue;
            Piep();
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void Ganzzahlfeld::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Arriving by keyboard selects the text so that typing replaces it; a click keeps the cursor
    // where it was set.
    if (e->reason() != Qt::MouseFocusReason) selectAll();
}

void Ganzzahlfeld::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    QStyleOptionFrame rahmen;
    initStyleOption(&rahmen);
    const int r = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, this) : 0;
    // The arrows sit inside the frame: with r = 2, a field 26 high gives them y = 2 and height 22.
    pfeile_->setGeometry(width() - r - Pfeilknoepfe::kBreite, r, Pfeilknoepfe::kBreite, height() - 2 * r);
}

}  // namespace quendrix::ui
