#include "platform/Fehler.h"

#include <cerrno>
#include <cstring>

namespace quendrix {

EJPEG::EJPEG(int code) : Exception("JPEG-Fehler #" + std::to_string(code)), Code(code) {}

std::string MitPunkt(const std::string& meldung) {
    if (!meldung.empty() && static_cast<unsigned char>(meldung.back()) > '.') return meldung + ".";
    return meldung;
}

std::string Fehlertext(std::exception_ptr fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const std::bad_alloc&) {
        return MitPunkt(kSpeichermangel);
    } catch (const std::exception& e) {
        return MitPunkt(e.what());
    } catch (...) {
        return MitPunkt("Unbekannter Fehler");
    }
}

EInOutError IOFehler(int err) {
    switch (err) {
    case ENOENT: return EInOutError(2, "Datei nicht gefunden");
    case ENOTDIR: return EInOutError(3, "Ungültiger Dateiname");
    case EMFILE:
    case ENFILE: return EInOutError(4, "Zu viele geöffnete Dateien");
    case EACCES:
    case EPERM:
    case EISDIR: return EInOutError(5, "Dateizugriff verweigert");
    default: return EInOutError(err, "E/A-Fehler " + std::to_string(err));
    }
}

std::string Systemfehlertext(int err) {
    char puffer[256];
    // GNU strerror_r returns the text, which may or may not live in puffer.
    return ::strerror_r(err, puffer, sizeof puffer);
}

}  // namespace quendrix
