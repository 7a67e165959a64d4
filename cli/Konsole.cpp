// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Konsole.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/Qualitaetssuche.h"
#include "engine/Restzeit.h"
#include "platform/Fehler.h"
#include "platform/Signale.h"
#include "platform/Terminal.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
std::size_t Utf8Laenge(const std::string& text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    uint32_t wert;
    // C0 and C1 could only begin overlong two-byte forms, and F5 and above would exceed U+10FFFF,
    // so they give 0. ASCII and continuation bytes give 0 too; both callers deal with ASCII
    // themselves.
    if (c >= 0xC2 && c <= 0xDF) n = 2, wert = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, wert = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, wert = c & 0x07;
    else return 0;
    // A sequence cut off by the end of the text is refused here, before the loop reads its
    // following bytes.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        wert = (wert << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid.
    static const uint32_t kMindestens[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMindestens is indexed by the length. E0 80 AF, for example, yields 0x2F, which is below
    // 0x800 for three bytes and so overlong; ED A0 80 yields 0xD800, a surrogate.
    if (wert < kMindestens[n] || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
    return n;
}

// The code point of the valid UTF-8 sequence of length n at text[i].
uint32_t Zeichenwert(const std::string& text, std::size_t i, std::size_t n) {
    // Indexed by the length, the mask strips the length bits of the first byte. Nothing is checked
    // here, so n must come from Utf8Laenge. For E2 82 AC the value grows from 0x2 to 0x82 to
    // 0x20AC.
    static const unsigned char kMaske[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t wert = static_cast<unsigned char>(text[i]) & kMaske[n];
    for (std::size_t k = 1; k < n; ++k) wert = (wert << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return wert;
}

// Columns a character takes on a terminal: none for a combining mark, two
// for the wide characters of East Asian scripts and most emoji, else one.
// A table of its own, so the line does not depend on the locale.
std::size_t Spalten(uint32_t c) {
    // Besides combining marks this covers zero-width spaces, joiners and direction marks, and the
    // variation selectors: U+1F600 followed by U+FE0F takes two columns, not three.
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F)) return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
        (c >= 0x20000 && c <= 0x3FFFD))
        return 2;
    return 1;
}

}  // namespace

std::string AufSpalten(const std::string& text, std::size_t spalten) {
    std::size_t belegt = 0, i = 0;
    while (i < text.size()) {
        // A byte that starts no valid sequence is stepped over as one character of one column, so
        // the loop advances on malformed text as well.
        const std::size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : std::max<std::size_t>(Utf8Laenge(text, i), 1);
        const std::size_t breite = n == 1 ? 1 : Spalten(Zeichenwert(text, i, n));
        // A wide character with one column left ends the text, which then stays one column short.
        // A combining mark after the last character that fits adds 0 and is still taken, so it is
        // not torn from its base.
        if (belegt + breite > spalten) break;
        belegt += breite;
        i += n;
    }
    return text.substr(0, i);
}

std::string Druckbar(const std::string& text) {
    static const char ziffern[] = "0123456789abcdef";
    std::string aus;
    aus.reserve(text.size());
    auto maskiere = [&](unsigned char b) {
        aus += "\\x";
        aus += ziffern[b >> 4];
        aus += ziffern[b & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) maskiere(b);
            else aus += text[i];
            ++i;
            continue;
        }
        const std::size_t n = Utf8Laenge(text, i);
        // Examples: a lone 0x9B becomes \x9b, while a lone 0xFC, a letter in many 8-bit character
        // sets, passes unchanged.
        if (n == 0) {
            // A stray byte: only the C1 range can act on a terminal.
            if (b <= 0x9F) maskiere(b);
            else aus += text[i];
            ++i;
            continue;
        }
        // In UTF-8 the C1 controls are exactly C2 80 to C2 9F. U+009B is written as \xc2\x9b;
        // U+00A0, which is C2 A0, is copied as it is.
        const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        for (std::size_t k = 0; k < n; ++k) {
            if (c1) maskiere(static_cast<unsigned char>(text[i + k]));
            else aus += text[i + k];
        }
        i += n;
    }
    return aus;
}

namespace {

// The run's files of a folder listed by the command: its JPG entries.
Laufdateien JpgDateien(const std::string& ordner, const std::vector<Ordnereintrag>& eintraege) {
    Laufdateien dateien{ordner, {}};
    dateien.eintraege.reserve(eintraege.size());
    for (const Ordnereintrag& e : eintraege) dateien.eintraege.push_back(e.pfad);
    return dateien;
}

}  // namespace

// Only a reference to the options is kept, and the destructor still reads it, so they must outlive
// the console. Quiet mode makes terminal_ false, which rules out the progress line for the whole
// run.
Konsole::Konsole(const Optionen& optionen, std::vector<Ordnereintrag> eintraege)
    : optionen_(optionen),
      dateien_(JpgDateien(optionen.ordner, eintraege)),
      gesamt_(eintraege.size()),
      terminal_(!optionen.leise && AusgabeIstTerminal()),
      beginn_(std::chrono::steady_clock::now()) {}

Konsole::Konsole(const Optionen& optionen, Baum)
    : optionen_(optionen),
      gesamt_(0),
      baum_(true),
      terminal_(!optionen.leise && AusgabeIstTerminal()),
      beginn_(std::chrono::steady_clock::now()) {}

// Without a tree, and for ORDNER itself, the bare name is enough; below it, equal names in
// different folders are told apart by the folder in front.
std::string Konsole::Anzeige(const std::string& name) const {
    return !baum_ || relativ_ == "." ? name : Verbinde(relativ_, name);
}

std::string Konsole::Fehlerzeile(const Fehlschlag& f) const {
    return Druckbar(Anzeige(f.name) + ": " + Fehlertext(f.fehler));
}

void Konsole::BaumBeginnt(const std::vector<std::string>& namen) {
    gesamt_ = namen.size();
    // The clock starts again here, so the time spent reading the tree does not distort the time
    // left, which is estimated from the files finished since beginn_.
    beginn_ = std::chrono::steady_clock::now();
}

void Konsole::OrdnerBeginnt(const std::string& relativ, const Laufdateien& dateien) {
    // Both change together: Anzeige names files by relativ_, while the totals and the offset are
    // corrected by the size of dateien_, so they must describe the same folder.
    relativ_ = relativ;
    dateien_ = dateien;
}

void Konsole::OrdnerFehlgeschlagen(const std::string& relativ, std::exception_ptr fehler) {
    LoescheFortschrittszeile();
    // Made printable once and kept, so the list at the end repeats the very line shown now.
    ordnerFehler_.push_back(Druckbar(relativ + ": " + Fehlertext(fehler)));
    std::cerr << ordnerFehler_.back() << std::endl;
}

void Konsole::ZeigeOrdnerfehler() {
    // The repetition is for runs that go on after a failure, where the first message may have
    // scrolled far away. Otherwise the line already printed is enough.
    if (!optionen_.weiterNachFehler || ordnerFehler_.empty()) return;
    LoescheFortschrittszeile();
    std::cerr << texte::kOrdnerFehlgeschlagenKopf << "\n";
    for (const std::string& zeile : ordnerFehler_) std::cerr << zeile << "\n";
    std::cerr << std::flush;
}

void Konsole::BaumFertig(std::size_t behandelt) {
    Zeile(texte::kFertig);
    // When no folder was treated but some failed, neither a success nor a missing JPG file is
    // claimed; the failures speak for themselves.
    if (behandelt > 0)
        Zeile(fehlgeschlagen_ == 0 ? texte::BaumKomprimiert(static_cast<int64_t>(behandelt))
                                   : texte::NichtAlleKomprimiert(static_cast<int64_t>(fehlgeschlagen_),
                                                                 static_cast<int64_t>(gesamt_)));
    else if (ordnerFehler_.empty()) Zeile(texte::KeineJpgImBaum(optionen_.ordner));
    ZeigeOrdnerfehler();
}

void Konsole::BaumGestoppt() {
    Zeile(texte::kFertig);
    ZeigeOrdnerfehler();
}

Konsole::~Konsole() {
    if (optionen_.zeitanteile) ZeigeZeitanteile();
}

void Konsole::Zeile(const std::string& text) {
    LoescheFortschrittszeile();
    if (!optionen_.leise) std::cout << Druckbar(text) << std::endl;
}

void Konsole::OrdnerProblem(const std::string& grund) {
    LoescheFortschrittszeile();
    std::cerr << texte::kOrdnerProblem << "\n" << Druckbar(grund) << std::endl;
    if (!baum_) return;
    // Its files are no longer part of the run, and it is named at the end.
    gesamt_ -= std::min(gesamt_, dateien_.eintraege.size());
    ordnerFehler_.push_back(Druckbar(relativ_ + ": " + grund));
}

void Konsole::OrdnerBelegt(const std::string& ordner) {
    LoescheFortschrittszeile();
    const std::string text = texte::OrdnerBelegt(ordner);
    std::cerr << Druckbar(text) << std::endl;
    if (!baum_) return;
    // The files leave the total, since they will not be counted as finished: of 100 files with 30
    // in this folder, the counter now runs to 70. The minimum keeps the unsigned total from
    // wrapping below zero.
    gesamt_ -= std::min(gesamt_, dateien_.eintraege.size());
    ordnerFehler_.push_back(Druckbar(relativ_ + ": " + text));
}

bool Konsole::AusgabenLoeschen(const std::string& zielOrdner) {
    LoescheFortschrittszeile();
    if (loeschen_) return *loeschen_;
    // No is stored before anything is asked, so each early return, and a question that fails,
    // leaves no as the answer for the folders that follow.
    loeschen_ = false;
    if (optionen_.leise || !StopVomBenutzer()) return false;
    const std::string frage = baum_ ? texte::LoeschFrageBaum(optionen_.ordner) : texte::LoeschFrage(zielOrdner);
    const auto antwort = FrageAmTerminal(Druckbar(frage) + texte::kJaNein);
    loeschen_ = antwort && texte::IstJa(*antwort);
    return *loeschen_;
}

Laufdateien Konsole::Dateien() { return dateien_; }

void Konsole::DateiAnDerReihe(std::size_t index) {
    // The index starts at 0 in each folder and versatz_ holds the files of the folders finished
    // before: with 40 of those, index 2 is shown as file 43.
    zaehler_ = texte::Arbeitet(static_cast<int64_t>(versatz_ + index) + 1, static_cast<int32_t>(gesamt_));
}

void Konsole::LaufGestoppt() { Zeile(texte::kAbbruch); }

void Konsole::NachDemStopp(const Bilanz& bilanz) {
    // In a run over a tree "Fertig!" follows the clean-up of all folders.
    if (!baum_) Zeile(texte::kFertig);
    ZeigeBilanz(bilanz);
}

void Konsole::LaufFertig(const Bilanz& bilanz) {
    // The counts here belong to this folder's run alone: its failures out of its name list. The
    // failures of a whole tree are added up in fehlgeschlagen_ for BaumFertig.
    const std::string ende =
        bilanz.fehlgeschlagen.empty()
            ? std::string(texte::kKomprimiert)
            : texte::NichtAlleKomprimiert(static_cast<int64_t>(bilanz.fehlgeschlagen.size()),
                                          static_cast<int64_t>(namen_.size()));
    if (baum_) {
        Zeile(bilanz.fehlgeschlagen.empty() ? texte::OrdnerKomprimiert(relativ_) : relativ_ + ": " + ende);
        // Must come after the folder's last file, so that the next folder's index 0 continues the
        // count. Folders reported as a problem or in use add nothing here, because their files
        // were taken out of gesamt_ instead.
        versatz_ += dateien_.eintraege.size();
    } else {
        Zeile(texte::kFertig);
        // The empty list is tested first: a run without files has no failures either, and would
        // otherwise be reported as compressed.
        Zeile(namen_.empty() ? texte::KeineJpgImOrdner(optionen_.ordner) : ende);
    }
    ZeigeBilanz(bilanz);
}

void Konsole::ZeigeBilanz(const Bilanz& bilanz) {
    // These lines go to the error output without asking for quiet mode, so a script still learns
    // which files missed the target, were skipped or were damaged.
    LoescheFortschrittszeile();
    for (const UeberZiel& d : bilanz.ueberZiel)
        std::cerr << Druckbar(texte::UeberZielZeile(Anzeige(d.name), d.bytes, d.kB)) << "\n";
    for (const Vermerkt& d : bilanz.uebersprungen)
        std::cerr << Druckbar(texte::UebersprungenZeile(Anzeige(d.name), d.grund)) << "\n";
    for (const Vermerkt& d : bilanz.beschaedigt) std::cerr << Druckbar(texte::BeschaedigtZeile(Anzeige(d.name))) << "\n";
    if (!bilanz.fehlgeschlagen.empty()) {
        std::cerr << texte::kFehlgeschlagenKopf << "\n";
        for (const Fehlschlag& f : bilanz.fehlgeschlagen) std::cerr << Fehlerzeile(f) << "\n";
    }
    std::cerr << std::flush;
}

void Konsole::DateiBeginnt(std::size_t, const std::string& name) {
    aktuell_ = Anzeige(name);
    // The counter text comes from DateiAnDerReihe, which must have been called for this file
    // before; otherwise the line shows the previous file's number.
    if (terminal_)
        ZeigeFortschrittszeile();
    else if (!optionen_.leise)
        std::cout << zaehler_ << " " << Druckbar(aktuell_) << std::endl;
}

void Konsole::DateiFertig(std::size_t index, const Ergebnis& ergebnis) {
    // Counted for copied and skipped files too, since the bar and the time left measure files
    // dealt with, not files encoded.
    ++fertig_;
    zeiten_ += ergebnis.zeiten;
    // A skipped file has no quality; it is named with its reason at the end.
    if (optionen_.vorgaben.suche == Suchweise::BesteQualitaet && !optionen_.leise && index < namen_.size() &&
        ergebnis.uebersprungen == Auslassung::Keine) {
        // The progress line gives way to the result, which stays on the screen, and is drawn again
        // below it.
        LoescheFortschrittszeile();
        const std::string name = Anzeige(namen_[index]);
        const bool umgeschrieben = optionen_.vorgaben.metadaten != Metadatenwahl::Keine;
        std::cout << Druckbar(!ergebnis.kopiert ? texte::GewaehlteQualitaet(name, ergebnis.qualitaet)
                              : umgeschrieben  ? texte::MitMetadatenKopiert(name)
                                               : texte::UnveraendertKopiert(name))
                  << std::endl;
    }
    if (terminal_) ZeigeFortschrittszeile();
}

void Konsole::DateiFehlgeschlagen(const Fehlschlag& fehlschlag) {
    // A failed file also counts as finished; without this the bar could not fill up in a run that
    // goes on after failures.
    ++fertig_;
    ++fehlgeschlagen_;
    LoescheFortschrittszeile();
    std::cerr << Fehlerzeile(fehlschlag) << std::endl;
    if (terminal_) ZeigeFortschrittszeile();
}

void Konsole::LaufFehlgeschlagen(const Fehlschlag& fehlschlag, const Bilanz& bilanz) {
    // The progress line is not drawn again afterwards, unlike after a single failed file: this
    // failure ends the run.
    LoescheFortschrittszeile();
    std::cerr << Fehlerzeile(fehlschlag) << std::endl;
    ZeigeBilanz(bilanz);
}

namespace {

// A number with two decimals and the language's decimal separator.
std::string Dezimal(double wert) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", wert);
    std::string s = text;
    for (char& c : s)
        if (c == '.') c = sprache::Dezimalzeichen();
    return s;
}

}  // namespace

void Konsole::ZeigeZeitanteile() const {
    const std::pair<sprache::Text, int64_t> schritte[] = {
        {texte::kSchrittDekodieren, zeiten_.dekodieren},
        {texte::kSchrittVerkleinern, zeiten_.verkleinern},
        {texte::kSchrittKodieren, zeiten_.kodieren},
        {texte::kSchrittEinAusgabe, zeiten_.einAusgabe},
    };
    // The times are summed over the files, so with several threads the total can exceed the time
    // that passed on the clock.
    int64_t summe = 0;
    for (const auto& s : schritte) summe += s.second;
    std::cerr << texte::ZeitanteileKopf(static_cast<int64_t>(fertig_), Dezimal(summe / 1e9)) << "\n";
    for (const auto& [name, nanos] : schritte) {
        char zeile[96];
        // The share is taken of the summed steps: 3 s out of 12 s gives 25.00. With a sum of 0,
        // when no file was finished, it is 0 and nothing is divided by zero.
        std::snprintf(zeile, sizeof zeile, "  %-14s %10s s %7s %%\n", name.c_str(), Dezimal(nanos / 1e9).c_str(),
                      Dezimal(summe > 0 ? 100.0 * static_cast<double>(nanos) / static_cast<double>(summe) : 0.0).c_str());
        std::cerr << zeile;
    }
    std::cerr << std::flush;
}

void Konsole::ZeigeFortschrittszeile() {
    // Looked at each time: a job sent to the background and back.
    if (!AusgabeImVordergrund()) return;
    constexpr std::size_t kBreite = 24;
    const std::size_t dateien = gesamt_;
    // Integer division rounds down, so the bar is full only when all files are done: 5 of 12 give
    // 5 * 24 / 12 = 10 marks and 14 dots. The minimum keeps kBreite - voll from wrapping; a total
    // of 0 shows a full bar.
    const std::size_t voll = dateien ? std::min(fertig_, dateien) * kBreite / dateien : kBreite;
    std::string zeile = "[" + std::string(voll, '#') + std::string(kBreite - voll, '.') + "] " + zaehler_;
    if (const auto rest = Restsekunden(std::chrono::steady_clock::now() - beginn_, fertig_, dateien))
        zeile += "  " + texte::Restzeit(static_cast<long>(*rest));
    zeile += "  " + Druckbar(aktuell_);
    // One column short of the width: a full line would wrap at once on
    // some terminals.
    zeile = AufSpalten(zeile, static_cast<std::size_t>(std::max(Terminalbreite(), 2)) - 1);
    // The carriage return goes back to the first column and the escape sequence erases the old
    // line, so a shorter text leaves no remains. Without a newline the output must be flushed to
    // appear.
    std::cout << "\r\033[K" << zeile << std::flush;
    zeileOffen_ = true;
}

void Konsole::LoescheFortschrittszeile() {
    // Only a line that was really drawn is erased, so output sent to a file or pipe receives no
    // escape sequences. Messages call this first, on either stream, so as not to be appended to
    // the progress line.
    if (!zeileOffen_) return;
    std::cout << "\r\033[K" << std::flush;
    zeileOffen_ = false;
}

}  // namespace quendrix
