#include "engine/Verkleinern.h"

#include <algorithm>

#include "image/Ausrichtung.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

namespace quendrix {

namespace {

// Turns the decoded pixels upright when the camera stored them sideways.
// The tag itself never reaches the output (no marker is carried over), so
// leaving it unapplied would show the picture on its side.
void RichteAuf(TJPEGImage& Bild) {
    const int orientierung = LeseOrientierung(Bild.Daten().exif);
    if (orientierung < 2 || orientierung > 8) return;
    TBitmap quelle = ToBitmap(Bild);
    TBitmap aufrecht = Ausrichten(quelle, orientierung);
    FromBitmap(Bild, aufrecht);
}

}  // namespace

Ergebnis VerarbeiteDatei(const std::string& quelle, const std::string& ziel, const Vorgaben& vorgaben) {
    // Checked before anything is written: with a target of 0 or less no
    // encoding can ever be small enough, and a pixel size of 0 or less
    // leaves no picture.
    if (vorgaben.kB <= 0)
        throw EEingabeFehler(texte::UngueltigeZielgroesse(vorgaben.kB));
    if (vorgaben.pixel <= 0)
        throw EEingabeFehler(texte::UngueltigePixelgroesse(vorgaben.pixel));

    // Size, copy and bytes all come from the one opened file.
    const Quelldatei datei(quelle);
    const int64_t S = datei.Groesse();
    const int64_t T = Zielbytes(vorgaben.kB);
    if (S <= T) {
        datei.KopiereNach(ziel);
        Ergebnis e;
        e.kopiert = true;
        e.bytes = S;
        return e;
    }

    TJPEGImage Bild = LadeJpegAusSpeicher(datei.LiesAlles());
    DecodePixels(Bild);
    RichteAuf(Bild);
    PasseBildgroesseAn(Bild, vorgaben.pixel);
    Ergebnis e = SpeichereMitZielgroesse(Bild, ziel, T);
    e.breite = PixelWidth(Bild);
    e.hoehe = PixelHeight(Bild);
    return e;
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

void PasseBildgroesseAn(TJPEGImage& Bild, int32_t p) {
    const int32_t W = PixelWidth(Bild);
    const int32_t H = PixelHeight(Bild);
    if (p >= W && p >= H) return;
    const Groesse neu = NeueGroesse(W, H, p);
    TBitmap quelle = ToBitmap(Bild);
    TBitmap verkleinert = HalftoneStretch(quelle, neu.breite, neu.hoehe);
    FromBitmap(Bild, verkleinert);
}

int Qualitaetsschritt(int64_t s, int64_t t) {
    if (s > 2 * t) return 10;
    if (10 * s > 17 * t) return 8;
    if (20 * s > 27 * t) return 6;
    if (5 * s > 6 * t) return 4;
    if (10 * s > 11 * t) return 2;
    return 1;
}

Ergebnis SpeichereMitZielgroesse(const TJPEGImage& Bild, const std::string& ziel, int64_t zielBytes) {
    TMemoryStream puffer;
    Ergebnis e;
    int q = 100;
    for (;;) {
        ClearBuffer(puffer);
        {
            // Each attempt encodes a fresh copy, so every attempt starts
            // from the same pixels.
            TJPEGImage versuch = CopyPicture(Bild);
            EncodeJpeg(versuch, static_cast<uint8_t>(q), puffer);
        }
        const int64_t s = BufferSize(puffer);
        ++e.versuche;
        e.qualitaet = q;
        if (s < zielBytes) break;
        // Quality 1 is the smallest there is: write it rather than search
        // for ever, and say so.
        if (q <= 1) {
            e.ueberZiel = true;
            break;
        }
        q = std::max(1, q - Qualitaetsschritt(s, zielBytes));
    }
    SaveBufferToFile(puffer, ziel);
    e.bytes = BufferSize(puffer);
    return e;
}

}  // namespace quendrix
