// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Verkleinern.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "image/Aufbau.h"
#include "image/Ausrichtung.h"
#include "image/Bild.h"
#include "image/Farbumwandlung.h"
#include "image/Kodierung.h"
#include "image/Metadaten.h"
#include "image/Speicherbudget.h"
#include "image/VerkleinerndeDekodierung.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

namespace quendrix {

namespace {

// The bytes of the picture's pixel image.
uint64_t Pixelbytes(const Jpegbild& Bild) {
    if (!Bild.HatPixel()) return 0;
    const Pixeldaten& p = Bild.Pixel()->Daten();
    return uint64_t(uint32_t(p.breite)) * uint32_t(p.hoehe) * (p.format == Pixelformat::Palette ? 1 : 3);
}

// Turns the decoded pixels upright when the camera stored them sideways.
// An output never carries the tag as stored (it says 1 when kept), so
// leaving it unapplied would show the picture on its side. The turned copy
// is made beside the pixels, so both count against the memory budget (the
// library's buffers of the decode are gone by now).
void RichteAuf(Jpegbild& Bild, const Abbruch* abbruch) {
    const int orientierung = LeseOrientierung(Bild.Daten().exif);
    if (orientierung < 2 || orientierung > 8) return;
    Bild.Beanspruche(2 * Pixelbytes(Bild) + Bild.Daten().bytes.size(), abbruch);
    Pixelbild quelle = AlsPixelbild(Bild);
    Pixelbild aufrecht = Ausrichten(quelle, orientierung);
    UebernimmPixelbild(Bild, aufrecht);
}

using Uhr = std::chrono::steady_clock;

int64_t NanosSeit(Uhr::time_point anfang) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now() - anfang).count();
}

// Each worker thread keeps its own, the desktop program's one thread one.
Dekodierspeicher& SpeicherDesArbeiters() {
    thread_local Dekodierspeicher speicher;
    return speicher;
}

// The upright picture at pixel size p. Reducing first and turning upright
// afterwards gives the same bytes as the other order, since the reduction
// is an exact mean rounded once and treats both axes and both directions
// alike; so only a picture that is not reduced is ever decoded whole.
// fuerBytes covers the bytes until the decode takes its own share, which
// includes them.
// The pixels come out in sRGB by farbe when it converts.
Jpegbild DekodiereAufrecht(std::vector<uint8_t> bytes, Speicherbudget::Reservierung& fuerBytes, int32_t p,
                           bool achtBit, const Farbumwandlung& farbe, const Abbruch* abbruch, Zeitanteile& zeiten,
                           bool& beschaedigt, Groesse& aufrecht) {
    {
        Uhr::time_point anfang = Uhr::now();
        VerkleinerndeDekodierung dekodierung(bytes, SpeicherDesArbeiters(), achtBit, abbruch, &fuerBytes, &farbe);
        const int orientierung = LeseOrientierung(dekodierung.Exif());
        const bool quer = orientierung >= 5;
        const int32_t W = quer ? dekodierung.Hoehe() : dekodierung.Breite();
        const int32_t H = quer ? dekodierung.Breite() : dekodierung.Hoehe();
        aufrecht = {W, H};
        zeiten.dekodieren += NanosSeit(anfang);
        if (p < W || p < H) {
            const Groesse neu = NeueGroesse(W, H, p);
            const Pixelbild klein =
                dekodierung.Verkleinere(quer ? neu.hoehe : neu.breite, quer ? neu.breite : neu.hoehe, zeiten);
            beschaedigt = dekodierung.Beschaedigt();
            anfang = Uhr::now();
            Jpegbild Bild;
            UebernimmPixelbild(Bild, Ausrichten(klein, orientierung));
            zeiten.verkleinern += NanosSeit(anfang);
            return Bild;
        }
    }
    Uhr::time_point anfang = Uhr::now();
    Jpegbild Bild = LadeJpegAusSpeicher(std::move(bytes));
    DekodierePixel(Bild, achtBit, abbruch, &fuerBytes, &farbe);
    beschaedigt = Bild.Daten().beschaedigt;
    zeiten.dekodieren += NanosSeit(anfang);
    anfang = Uhr::now();
    RichteAuf(Bild, abbruch);
    zeiten.verkleinern += NanosSeit(anfang);
    return Bild;
}

// The conversion of a profile other than sRGB to it, when there is one.
// What the library takes for it counts with the bytes in fuerBytes, first
// at its most, then at what it holds; a profile that would not fit the
// budget beside them is left unconverted.
Farbumwandlung FarbeNachSrgb(const std::vector<uint8_t>& bytes, Speicherbudget::Reservierung& fuerBytes,
                             const Abbruch* abbruch) {
    Farbumwandlung farbe;
    const uint64_t gehalten = bytes.size();  // up to the end marker, not the file's size
    const uint64_t farbBedarf = Farbumwandlung::Bedarf(bytes);
    if (farbBedarf > 0 && gehalten + farbBedarf <= Speicherbudget::Prozess().Gesamt()) {
        fuerBytes = Speicherbudget::Prozess().Reserviere(gehalten + farbBedarf, abbruch, &fuerBytes);
        farbe = Farbumwandlung::NachSrgb(bytes);
        fuerBytes = Speicherbudget::Prozess().Reserviere(gehalten + farbe.Speicher(), abbruch, &fuerBytes);
    }
    return farbe;
}

// The file's bytes up to the end marker of its picture, read in pieces,
// each reserved in the memory budget before it is read: what follows the
// picture (a phone's second picture, padding) is never read. False when the
// picture runs past kHoechstensBildbytes.
bool LiesBild(const Quelldatei& datei, Markerleser& leser, std::vector<uint8_t>& bytes,
              Speicherbudget::Reservierung& fuerBytes, const Abbruch* abbruch) {
    const auto groesse = static_cast<uint64_t>(datei.Groesse());
    const auto grenze = static_cast<uint64_t>(kHoechstensBildbytes);
    try {
        bytes.reserve(static_cast<std::size_t>(std::min(groesse, grenze)));
    } catch (const std::exception&) {
        throw Speichermangel(texte::kSpeichermangel);
    }
    while (bytes.size() < groesse && !leser.Fertig()) {
        if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
        if (bytes.size() >= grenze) return false;
        const auto stueck = static_cast<std::size_t>(
            std::min({uint64_t{Quelldatei::kLeseStueck}, groesse - bytes.size(), grenze - bytes.size()}));
        fuerBytes = Speicherbudget::Prozess().Reserviere(bytes.size() + stueck, abbruch, &fuerBytes);
        const std::size_t bisher = bytes.size();
        datei.LiesWeiter(bytes, stueck);
        leser.Sieh(bytes.data() + bisher, stueck);
    }
    const Zerlegung z = leser.Ergebnis();
    if (z.endeGefunden) bytes.resize(z.ende);
    return true;
}

}  // namespace

BerechneteAusgabe BerechneAusgabe(const Quelldatei& datei, const Vorgaben& vorgaben, const Kopierweg& kopiere,
                                  const Abbruch* abbruch) {
    Uhr::time_point anfang = Uhr::now();
    BerechneteAusgabe a;
    Ergebnis& e = a.ergebnis;
    const int64_t S = datei.Groesse();
    const int64_t T = Zielbytes(vorgaben.kB);
    // Whatever its size, content that does not start as a JPEG does is
    // skipped before anything more of it is read: a copy would send it away
    // with the folder, and a decode would only read it to refuse it.
    const bool wieJpeg = datei.BeginntWieJpeg();
    const bool mitMetadaten = vorgaben.metadaten != Metadatenwahl::Keine;
    if (!wieJpeg || (S <= T && !mitMetadaten)) {
        if (!wieJpeg) {
            e.uebersprungen = Auslassung::KeinJpeg;
        } else {
            // Whole when an end marker follows its last scan, as the bytes
            // pass; nothing is decoded.
            Markerleser leser;
            kopiere([&](const uint8_t* d, std::size_t n) { leser.Sieh(d, n); });
            e.beschaedigt = !leser.Ergebnis().endeGefunden;
            e.kopiert = true;
            e.bytes = S;
            e.quellBytes = S;
        }
        e.zeiten.einAusgabe = NanosSeit(anfang);
        return a;
    }
    // The bytes held in memory count against the process's budget like the
    // pixels they decode to.
    Speicherbudget::Reservierung fuerBytes;
    Markerleser leser;
    std::vector<uint8_t> bytes;
    const bool ganzGelesen = LiesBild(datei, leser, bytes, fuerBytes, abbruch);
    Zeitanteile& zeiten = e.zeiten;
    zeiten.einAusgabe = NanosSeit(anfang);
    if (!ganzGelesen) {
        e.uebersprungen = Auslassung::ZuGross;
        return a;
    }
    if (S <= T) {
        // Small enough to be copied: only its metadata segments change.
        std::optional<Umschrieb> kopie = SchreibeMetadatenUm(bytes, vorgaben.metadaten, vorgaben.mitOrt);
        if (kopie && static_cast<int64_t>(kopie->bytes.size()) <= T) {
            e.kopiert = true;
            e.bytes = static_cast<int64_t>(kopie->bytes.size());
            e.quellBytes = S;
            e.beschaedigt = !kopie->vollstaendig;
            a.bytes = std::move(kopie->bytes);
            return a;
        }
    }
    // Judged by the structure before the decode takes any memory: a file
    // that is no photo to decode is skipped with its reason, and the run
    // goes on.
    const Auslassung urteil = PruefeVorDemDekodieren(leser.Ergebnis(), bytes.size());
    if (urteil != Auslassung::Keine) {
        e.uebersprungen = urteil;
        return a;
    }
    // A new encoding carries no profile: pixels of a profile other than
    // sRGB are converted to it.
    const Farbumwandlung farbe = FarbeNachSrgb(bytes, fuerBytes, abbruch);
    // Taken before the decode takes the bytes; the pixels will be upright,
    // and in sRGB, so the source's profile no longer holds for them.
    const std::vector<uint8_t> segmente =
        MetadatenSegmente(bytes, vorgaben.metadaten, vorgaben.mitOrt, 1, !farbe);

    bool beschaedigt = false;
    a.bild = DekodiereAufrecht(std::move(bytes), fuerBytes, vorgaben.pixel, vorgaben.achtBit, farbe, abbruch, zeiten,
                               beschaedigt, a.quellgroesse);
    Jpegbild& Bild = a.bild;
    if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
    // The search holds up to two attempts above the target at once (the
    // last one and the next), each counted at the size of 24-bit pixels:
    // more than a baseline encoding of a photo takes even at quality 100.
    // Beside them the pixels and the file's bytes a picture not turned
    // still holds.
    const uint64_t proVersuch = uint64_t(uint32_t(Pixelbreite(Bild))) * uint32_t(Pixelhoehe(Bild)) * 3;
    Bild.Beanspruche(Pixelbytes(Bild) + Bild.Daten().bytes.size() + 2 * proVersuch, abbruch);
    anfang = Uhr::now();
    const Zeitanteile bisher = zeiten;
    e = KodiereMitZielgroesse(Bild, T, a.bytes, vorgaben.suche, segmente, abbruch);
    e.zeiten = bisher;
    e.zeiten.kodieren += NanosSeit(anfang);
    e.breite = Pixelbreite(Bild);
    e.hoehe = Pixelhoehe(Bild);
    e.beschaedigt = beschaedigt;
    e.quellBytes = S;
    return a;
}

Ergebnis VerarbeiteDatei(const Quellordner& quellen, const std::string& quelle, const Ausgabeordner& ziel,
                         const std::string& name, const Vorgaben& vorgaben, VorlaeufigeAusgabe* halte,
                         const Abbruch* abbruch) {
    PruefeVorgaben(vorgaben);
    if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);

    // Size, first bytes, copy and bytes all come from the one opened file.
    const Uhr::time_point anfang = Uhr::now();
    const Quelldatei datei(quellen, quelle);
    if (datei.Auslassen() != Auslassung::Keine) {
        Ergebnis e;
        e.uebersprungen = datei.Auslassen();
        return e;
    }
    const int64_t oeffnen = NanosSeit(anfang);
    BerechneteAusgabe a = BerechneAusgabe(
        datei, vorgaben,
        [&](const std::function<void(const uint8_t*, std::size_t)>& sieh) { datei.KopiereNach(ziel, name, halte, sieh); },
        abbruch);
    Ergebnis& e = a.ergebnis;
    e.zeiten.einAusgabe += oeffnen;
    if (!a.bytes.empty()) {
        if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
        const Uhr::time_point schreiben = Uhr::now();
        datei.SchreibeAbleitung(ziel, name, a.bytes.data(), a.bytes.size(), halte);
        e.zeiten.einAusgabe += NanosSeit(schreiben);
    }
    // What was written is the state read after writing: a file rewritten
    // meanwhile matches no later look at it.
    e.quelle = datei.Kennung();
    if (datei.KennungJetzt() != e.quelle) e.quelle = {};
    return e;
}

void PruefeVorgaben(const Vorgaben& vorgaben) {
    // With a target of 0 or less no encoding can ever be small enough, and
    // a pixel size of 0 or less leaves no picture.
    if (vorgaben.kB <= 0) throw Eingabefehler(texte::UngueltigeZielgroesse(vorgaben.kB));
    if (vorgaben.pixel <= 0) throw Eingabefehler(texte::UngueltigePixelgroesse(vorgaben.pixel));
}

namespace {

// The bytes held in fuerBytes, decoded upright at pixel size p, in sRGB.
Jpegbild ZumAnsehen(std::vector<uint8_t> bytes, Speicherbudget::Reservierung& fuerBytes, int32_t p,
                    const Abbruch* abbruch) {
    const Farbumwandlung farbe = FarbeNachSrgb(bytes, fuerBytes, abbruch);
    Zeitanteile zeiten;
    bool beschaedigt = false;
    Groesse groesse;
    return DekodiereAufrecht(std::move(bytes), fuerBytes, p, false, farbe, abbruch, zeiten, beschaedigt, groesse);
}

}  // namespace

Jpegbild DekodiereAufrecht(std::vector<uint8_t> bytes, int32_t p, const Abbruch* abbruch) {
    Speicherbudget::Reservierung fuerBytes = Speicherbudget::Prozess().Reserviere(bytes.size(), abbruch);
    return ZumAnsehen(std::move(bytes), fuerBytes, p, abbruch);
}

Jpegbild DekodiereAufrecht(const Quelldatei& datei, int32_t p, const Abbruch* abbruch) {
    Speicherbudget::Reservierung fuerBytes;
    Markerleser leser;
    std::vector<uint8_t> bytes;
    if (!LiesBild(datei, leser, bytes, fuerBytes, abbruch)) throw Speichermangel(texte::kSpeichermangel);
    return ZumAnsehen(std::move(bytes), fuerBytes, p, abbruch);
}

Groesse NeueGroesse(int32_t breite, int32_t hoehe, int32_t p) {
    if (p >= breite && p >= hoehe) return {breite, hoehe};
    // 64-bit products: p x side can exceed 32 bits for large fields.
    const int64_t P = p, W = breite, H = hoehe;
    Groesse g;
    if (H > W) {
        g.hoehe = p;
        g.breite = static_cast<int32_t>(P * W / H);
    } else {
        g.breite = p;
        g.hoehe = static_cast<int32_t>(P * H / W);
    }
    // A very thin picture keeps at least one pixel across.
    g.breite = std::max<int32_t>(g.breite, 1);
    g.hoehe = std::max<int32_t>(g.hoehe, 1);
    return g;
}

Ergebnis KodiereMitZielgroesse(const Jpegbild& Bild, int64_t zielBytes, std::vector<uint8_t>& bytes, Suchweise weise,
                               const std::vector<uint8_t>& segmente, const Abbruch* abbruch) {
    // The picture is never changed: every attempt starts from the same
    // pixels. Kept for the answer: the best attempt below the target and
    // the last one (the answer when none is below); both strategies answer
    // with a quality they have tried.
    static const Pixeldaten kLeer;
    const Pixeldaten& pixel = Bild.HatPixel() ? Bild.Pixel()->Daten() : kLeer;
    std::vector<uint8_t> versuch, letzte;
    bytes.clear();
    int besteQualitaet = 0;
    auto groesse = [&](int q) {
        KodiereJpeg(pixel, static_cast<uint8_t>(q), versuch, abbruch);
        const auto s = static_cast<int64_t>(versuch.size() + segmente.size());
        if (s < zielBytes && q > besteQualitaet) {
            besteQualitaet = q;
            std::swap(versuch, bytes);
        } else {
            std::swap(versuch, letzte);
        }
        return s;
    };
    const Suchergebnis gefunden = Suche(weise, groesse, zielBytes, abbruch);
    if (gefunden.ueberZiel) std::swap(bytes, letzte);
    FuegeSegmenteEin(bytes, segmente);

    Ergebnis e;
    e.qualitaet = gefunden.qualitaet;
    e.versuche = gefunden.versuche;
    e.ueberZiel = gefunden.ueberZiel;
    e.bytes = static_cast<int64_t>(bytes.size());
    return e;
}

}  // namespace quendrix
