// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The treatment of one file: copy it when it is small enough, else decode,
// turn upright, reduce to the pixel size and search the quality of an
// encoding below the target size. Free of shared state, so several files
// may be treated at once on separate threads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Vorgaben.h"
#include "image/Bild.h"
#include "platform/Abbruch.h"
#include "platform/Dateisystem.h"

namespace quendrix {

struct Groesse {
    int32_t breite = 0;
    int32_t hoehe = 0;
};

// Target size in bytes.
inline int64_t Zielbytes(int32_t kB) { return static_cast<int64_t>(kB) * 1000; }

// Eingabefehler when a size is 0 or less: with such a target no encoding
// can ever be small enough, and such a pixel size leaves no picture.
void PruefeVorgaben(const Vorgaben& vorgaben);

// A source copied unchanged: the whole of it passes through, each piece
// shown to sieh in order. The run copies it to its output this way
// (Quelldatei::KopiereNach); the preview keeps it in memory.
using Kopierweg = std::function<void(const std::function<void(const uint8_t*, std::size_t)>& sieh)>;

// What a file becomes at its settings, made in memory.
struct BerechneteAusgabe {
    // As VerarbeiteDatei answers, but quelle, which names what was written.
    Ergebnis ergebnis;
    // What is to be written: a new encoding, or a copy with its metadata
    // rewritten. Empty for a source copied unchanged (through the
    // Kopierweg) and for a file skipped.
    std::vector<uint8_t> bytes;
    // A new encoding's: the source's pixel size upright, and the upright
    // picture at the output's pixel size it was encoded from.
    Groesse quellgroesse;
    Jpegbild bild;
};

// The one treatment of an opened source, everything VerarbeiteDatei does
// but writing: copied unchanged through kopiere, or read, decoded, turned
// upright, reduced and encoded into bytes, or skipped with the reason.
// Nothing is written here. Errors and Abgebrochen as VerarbeiteDatei.
BerechneteAusgabe BerechneAusgabe(const Quelldatei& datei, const Vorgaben& vorgaben, const Kopierweg& kopiere,
                                  const Abbruch* abbruch = nullptr);

// The picture a JPEG file's bytes show, or those of the source up to its
// picture's end marker, as a viewer shows it: decoded, turned upright,
// reduced as a run reduces to pixel size p (when larger) and in sRGB, its
// memory counted as a run counts it. Errors and Abgebrochen as
// DekodierePixel; Speichermangel for a source whose picture runs past
// kHoechstensBildbytes.
Jpegbild DekodiereAufrecht(std::vector<uint8_t> bytes, int32_t p, const Abbruch* abbruch = nullptr);
Jpegbild DekodiereAufrecht(const Quelldatei& datei, int32_t p, const Abbruch* abbruch = nullptr);

// Copies or shrinks the file `quelle` of the chosen folder into the file
// `name` of the target folder. A link to a file outside the chosen folder,
// a folder, a pipe and a device are skipped unread (uebersprungen with the
// reason); a file whose content does not start as a JPEG does is skipped
// too, whatever its size, after reading its first bytes only. A copy that
// ends before its last scan is beschaedigt. A file to be shrunk is read up
// to the end marker of its picture, no further, and its bytes count against
// the process's memory budget while they are held (Speichermangel when they
// exceed it); a picture of more than kHoechstensBildbytes, and one its
// structure shows is no photo to decode (PruefeVorDemDekodieren), are
// skipped with the reason before the decode takes any memory. A photo cut
// off is decoded with grey where its data end and is beschaedigt. With metadata chosen (vorgaben.metadaten), a shrunk output
// carries them within its target, and a file small enough to be copied is
// rewritten with them instead (SchreibeMetadatenUm); one that cannot be
// rewritten, or is above the target after it, is shrunk. Abgebrochen, with
// nothing written, as soon as abbruch (when given) asks to end: the decode
// ends at its next row of blocks, the quality search within its attempt at
// the next few rows. Both kinds
// of output get the source's permission bits
// (under the umask) and modification time. Errors (Dateifehler, Codecfehler,
// Anlegefehler, Schreibfehler, Eingabefehler for a size of 0 or less) pass
// through; the source is never changed. A picture to be reduced is decoded
// straight into the reduction and turned upright when small: the same bytes
// as decoding it whole, turning it upright and reducing it (DekodierePixel,
// Ausrichten, PasseBildgroesseAn), in memory that does not grow with the
// picture. A shrunk output of a source that embeds a colour profile other
// than sRGB has its pixels converted to sRGB (Farbumwandlung) and carries
// no profile under any choice of metadata; a profile that cannot be read
// leaves the pixels as they are. Each thread keeps its decode buffers from file to file. With
// halte, a written output is handed over there under its temporary name
// instead of getting its own (a file treated ahead of its turn). What it
// writes is what BerechneAusgabe gives.
Ergebnis VerarbeiteDatei(const Quellordner& quellen, const std::string& quelle, const Ausgabeordner& ziel,
                         const std::string& name, const Vorgaben& vorgaben, VorlaeufigeAusgabe* halte = nullptr,
                         const Abbruch* abbruch = nullptr);

// The size after the reduction to pixel size p: the longer side becomes p,
// the shorter one is truncated but at least 1. Unchanged when both sides
// are within p.
Groesse NeueGroesse(int32_t breite, int32_t hoehe, int32_t p);

// The search without the writing: the chosen encoding is left in bytes.
// Every attempt encodes the picture's pixels afresh at its quality
// (KodiereJpeg), into buffers reused from attempt to attempt. The marker
// segments in segmente (see MetadatenSegmente) go into the chosen encoding
// after its JFIF segment and count toward its size in the search.
// Abgebrochen as soon as abbruch (when given) asks to end: between two
// attempts and within an attempt, every few rows.
Ergebnis KodiereMitZielgroesse(const Jpegbild& Bild, int64_t zielBytes, std::vector<uint8_t>& bytes,
                               Suchweise weise = Suchweise::Stufen, const std::vector<uint8_t>& segmente = {},
                               const Abbruch* abbruch = nullptr);

}  // namespace quendrix
