// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fenstergedaechtnis.h"

#include <QSettings>
#include <QVariant>
#include <cstdlib>

#include "Ganzzahlfeld.h"
#include "Umwandlung.h"
#include "cli/Optionsliste.h"
#include "platform/Dateisystem.h"

namespace quendrix::ui {

namespace {

// Carries an Erinnerung into the entries of one QSettings object and back. Lies tests each entry
// by its stored type and then by its content, so a bad one leaves only its own optional empty,
// except that the four numbers for place and size stand or fall together. Schreibe stores text, or
// bytes for some folder names, because Lies accepts nothing else. Both directions share these keys
// and the option's words, so changing one orphans what is already stored.
const QString kOrdner = QStringLiteral("Hauptfenster/Ordner");
const QString kPixel = QStringLiteral("Hauptfenster/Pixel");
const QString kZielgroesse = QStringLiteral("Hauptfenster/Zielgroesse");
const QString kLinks = QStringLiteral("Hauptfenster/Links");
const QString kOben = QStringLiteral("Hauptfenster/Oben");
const QString kBreite = QStringLiteral("Hauptfenster/Breite");
const QString kHoehe = QStringLiteral("Hauptfenster/Hoehe");
const QString kMetadaten = QStringLiteral("Hauptfenster/Metadaten");
const QString kUnterordner = QStringLiteral("Hauptfenster/Unterordner");

// The words of quendrix-batch --metadaten, in the order of Metadatenwahl.
const char* const* Metadatenwoerter() { return FindeOption("--metadaten")->auswahl; }

// A whole number as the window's fields read one; nothing for anything
// else (a list, an empty value, words).
std::optional<int32_t> Zahl(const QSettings& s, const QString& schluessel) {
    const QVariant wert = s.value(schluessel);
    if (!wert.isValid() || wert.typeId() != QMetaType::QString) return std::nullopt;
    return LiesGanzzahl(wert.toString());
}

// Zero and negative numbers count as missing: "0" gives nothing, "1" gives 1.
std::optional<int32_t> Groesse(const QSettings& s, const QString& schluessel) {
    const std::optional<int32_t> wert = Zahl(s, schluessel);
    if (!wert || *wert < 1) return std::nullopt;
    return wert;
}

// Stored as text, since Zahl turns away a variant holding an int, and QSettings can hand back a
// value just set with its original type.
void SchreibeOderEntferne(QSettings& s, const QString& schluessel, const std::optional<int32_t>& wert) {
    if (wert)
        s.setValue(schluessel, QString::number(*wert));
    else
        s.remove(schluessel);
}

}  // namespace

bool IstBrauchbareLage(const QRect& lage) {
    // Both limits are inclusive: a side of 100 or 16384 passes, 99 or 16385 does not. Coordinates
    // may be negative, as on a screen left of the primary one.
    const auto seite = [](int n) { return n >= kKleinsteSeite && n <= kGroessteSeite; };
    return seite(lage.width()) && seite(lage.height()) && std::abs(lage.x()) <= kWeitesterOrt &&
           std::abs(lage.y()) <= kWeitesterOrt;
}

Fenstergedaechtnis::Fenstergedaechtnis()
    : einstellungen_(std::make_unique<QSettings>(QStringLiteral("Quendrix"), QStringLiteral("Quendrix"))) {}

Fenstergedaechtnis::Fenstergedaechtnis(const QString& datei)
    : einstellungen_(std::make_unique<QSettings>(datei, QSettings::IniFormat)) {}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
Fenstergedaechtnis::~Fenstergedaechtnis() = default;

QString Fenstergedaechtnis::Datei() const { return einstellungen_->fileName(); }

Erinnerung Fenstergedaechtnis::Lies(const QSize& kleinste) const {
    QSettings& s = *einstellungen_;
    // Another start of the program may have written meanwhile.
    s.sync();
    Erinnerung e;
    // A name whose bytes are no UTF-8 was written as bytes.
    const QVariant ordner = s.value(kOrdner);
    // Stays empty for any other stored type, which the next check then drops.
    std::string pfad;
    if (ordner.typeId() == QMetaType::QByteArray)
        pfad = ordner.toByteArray().toStdString();
    else if (ordner.typeId() == QMetaType::QString)
        pfad = AlsBytes(ordner.toString());
    // A NUL byte would cut the path short in system calls, and a relative path would depend on the
    // working directory.
    if (!pfad.empty() && pfad.find('\0') == std::string::npos && IstAbsolut(pfad)) e.ordner = pfad;
    e.pixel = Groesse(s, kPixel);
    e.kB = Groesse(s, kZielgroesse);
    const std::optional<int32_t> links = Zahl(s, kLinks), oben = Zahl(s, kOben), breite = Zahl(s, kBreite),
                                 hoehe = Zahl(s, kHoehe);
    if (links && oben && breite && hoehe) {
        const QRect lage(*links, *oben, *breite, *hoehe);
        // The default kleinste is -1 by -1 and so excludes nothing. With 800 by 600, a stored
        // width of 799 discards the position too.
        if (IstBrauchbareLage(lage) && lage.width() >= kleinste.width() && lage.height() >= kleinste.height())
            e.lage = lage;
    }
    // The word's index becomes the enum value, and a null pointer ends the table. The comparison
    // is exact, so an unknown word leaves the choice empty.
    const QVariant metadaten = s.value(kMetadaten);
    if (metadaten.typeId() == QMetaType::QString)
        for (int k = 0; Metadatenwoerter()[k]; ++k)
            if (metadaten.toString() == QLatin1String(Metadatenwoerter()[k])) e.metadaten = static_cast<Metadatenwahl>(k);
    // Compared by hand because QVariant::toBool would take nearly any other text, even a misspelt
    // "flase", as true.
    const QVariant unterordner = s.value(kUnterordner);
    if (unterordner.typeId() == QMetaType::QString && (unterordner.toString() == QLatin1String("true") ||
                                                       unterordner.toString() == QLatin1String("false")))
        e.mitUnterordnern = unterordner.toString() == QLatin1String("true");
    return e;
}

void Fenstergedaechtnis::Schreibe(const Erinnerung& e) {
    QSettings& s = *einstellungen_;
    if (e.ordner) {
        // Text is kept only if it converts back to the same bytes; otherwise the raw bytes are
        // stored, and Lies tells the two apart by type.
        const QString text = AlsText(*e.ordner);
        if (AlsBytes(text) == *e.ordner)
            s.setValue(kOrdner, text);
        else
            s.setValue(kOrdner, QByteArray::fromStdString(*e.ordner));
    } else {
        s.remove(kOrdner);
    }
    SchreibeOderEntferne(s, kPixel, e.pixel);
    SchreibeOderEntferne(s, kZielgroesse, e.kB);
    // Without a lage every part is empty, so all four entries are removed together and no half
    // rectangle remains.
    const auto teil = [&e](int (QRect::*wert)() const) {
        return e.lage ? std::optional<int32_t>(((*e.lage).*wert)()) : std::nullopt;
    };
    SchreibeOderEntferne(s, kLinks, teil(&QRect::x));
    SchreibeOderEntferne(s, kOben, teil(&QRect::y));
    SchreibeOderEntferne(s, kBreite, teil(&QRect::width));
    SchreibeOderEntferne(s, kHoehe, teil(&QRect::height));
    if (e.metadaten)
        s.setValue(kMetadaten, QLatin1String(Metadatenwoerter()[static_cast<int>(*e.metadaten)]));
    else
        s.remove(kMetadaten);
    if (e.mitUnterordnern)
        s.setValue(kUnterordner, *e.mitUnterordnern ? QStringLiteral("true") : QStringLiteral("false"));
    else
        s.remove(kUnterordner);
    // A settings folder that cannot be written leaves the file as it was:
    // the window then starts with what it had, nothing else is lost.
    s.sync();
}

}  // namespace quendrix::ui
