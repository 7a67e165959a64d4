#include "Ganzzahlfeld.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <limits>

#include "Anwendung.h"

namespace quendrix::ui {

namespace {

int HexZiffer(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<int32_t> LiesGanzzahl(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negativ = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negativ = text[i] == QLatin1Char('-');
        ++i;
    }
    int basis = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        basis = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        basis = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        basis = 16;
        i += 2;
    }
    if (i >= n) return std::nullopt;
    // Magnitude limit: one more on the negative side.
    const int64_t grenze = negativ ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t betrag = 0;
    for (; i < n; ++i) {
        const int z = basis == 16 ? HexZiffer(text[i]) : (text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') ? text[i].unicode() - '0' : -1);
        if (z < 0) return std::nullopt;
        betrag = betrag * basis + z;
        if (betrag > grenze) return std::nullopt;
    }
    return static_cast<int32_t>(negativ ? -betrag : betrag);
}

// ---------------------------------------------------------------------------

TSpinButton::TSpinButton(TSpinEdit* feld) : QWidget(feld), feld_(feld) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { Takt(); });
}

TSpinButton::Teil TSpinButton::TeilBei(const QPoint& p) const {
    if (!rect().contains(p)) return Teil::Keiner;
    return p.y() < height() / 2 ? Teil::Auf : Teil::Ab;
}

void TSpinButton::Takt() {
    timer_.setInterval(kWiederholung);
    if (gedrueckt_ != Teil::Keiner && ueber_)
        Behandle([&] { feld_->Schritt(gedrueckt_ == Teil::Auf ? 1 : -1); });
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int oben = height() / 2;
    const QRect teile[2] = {QRect(0, 0, width(), oben), QRect(0, oben, width(), height() - oben)};
    for (int k = 0; k < 2; ++k) {
        const Teil teil = k == 0 ? Teil::Auf : Teil::Ab;
        QStyleOptionButton knopf;
        knopf.initFrom(this);
        knopf.rect = teile[k];
        const bool unten = gedrueckt_ == teil && ueber_;
        knopf.state |= unten ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &knopf, &p, this);
        QStyleOption pfeil;
        pfeil.initFrom(this);
        pfeil.rect = teile[k].adjusted(3, 2, -3, -2).translated(unten ? 1 : 0, unten ? 1 : 0);
        style()->drawPrimitive(k == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &pfeil, &p, this);
    }
}

void TSpinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const Teil teil = TeilBei(e->position().toPoint());
    if (teil == Teil::Keiner) return;
    feld_->setFocus(Qt::OtherFocusReason);
    gedrueckt_ = teil;
    ueber_ = true;
    timer_.start(kErsteVerzoegerung);
    update();
}

void TSpinButton::mouseMoveEvent(QMouseEvent* e) {
    if (gedrueckt_ == Teil::Keiner) return;
    const bool ueber = TeilBei(e->position().toPoint()) == gedrueckt_;
    if (ueber != ueber_) {
        ueber_ = ueber;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || gedrueckt_ == Teil::Keiner) return;
    timer_.stop();
    const Teil teil = gedrueckt_;
    const bool ueber = TeilBei(e->position().toPoint()) == teil;
    gedrueckt_ = Teil::Keiner;
    ueber_ = false;
    update();
    if (ueber) Behandle([&] { feld_->Schritt(teil == Teil::Auf ? 1 : -1); });
}

// ---------------------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* eltern) : QLineEdit(eltern), button_(new TSpinButton(this)) {
    setTextMargins(0, 0, TSpinButton::kBreite, 0);
}

int64_t TSpinEdit::Begrenzt(int64_t wert) const {
    if (MinValue == MaxValue) return wert;
    return std::clamp<int64_t>(wert, MinValue, MaxValue);
}

int32_t TSpinEdit::Value() const {
    const std::optional<int32_t> wert = LiesGanzzahl(text());
    return static_cast<int32_t>(Begrenzt(wert.value_or(MinValue)));
}

void TSpinEdit::SetValue(int64_t wert) { setText(QString::number(Begrenzt(wert))); }

void TSpinEdit::Schritt(int richtung) { SetValue(int64_t{Value()} + int64_t{richtung} * Increment); }

bool TSpinEdit::IstErlaubtesZeichen(QChar c) const {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) return true;
    if (QLocale().decimalPoint() == QString(c)) return true;
    // Control characters (Backspace, clipboard, undo), but not Enter.
    return c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

void TSpinEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        Behandle([&] { Schritt(e->key() == Qt::Key_Up ? 1 : -1); });
        e->accept();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool kuerzel = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Keys without a character (cursor keys, Delete) and shortcuts pass.
    const QString zeichen = e->text();
    const bool zeichentaste = enter || (!kuerzel && !zeichen.isEmpty() && e->key() != Qt::Key_Delete);
    if (zeichentaste) {
        for (QChar c : zeichen) {
            if (!enter && IstErlaubtesZeichen(c)) continue;
            if (TAnwendung* a = TAnwendung::Instanz())
                a->Piep();
            else
                QApplication::beep();
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TSpinEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (e->reason() != Qt::MouseFocusReason) selectAll();
}

void TSpinEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    QStyleOptionFrame rahmen;
    initStyleOption(&rahmen);
    const int r = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, this) : 0;
    button_->setGeometry(width() - r - TSpinButton::kBreite, r, TSpinButton::kBreite, height() - 2 * r);
}

}  // namespace quendrix::ui
