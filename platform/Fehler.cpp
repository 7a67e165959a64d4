// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fehler.h"

#include <new>

namespace quendrix {

Codecfehler::Codecfehler(int code) : Fehler(texte::JpegFehler(code)), Fehlercode(code) {}

std::string MitPunkt(const std::string& meldung) {
    // The cast matters where char is signed: the bytes of "ß" or "ü" would be negative there,
    // compare below '.' and leave the message without its full stop.
    if (!meldung.empty() && static_cast<unsigned char>(meldung.back()) > '.') return meldung + ".";
    return meldung;
}

std::string Fehlertext(std::exception_ptr fehler) {
    try {
        // std::bad_alloc derives from std::exception, so its handler has to stand first to be
        // reached.
        std::rethrow_exception(fehler);
    } catch (const std::bad_alloc&) {
        return MitPunkt(texte::kSpeichermangel);
    } catch (const std::exception& e) {
        return MitPunkt(e.what());
    } catch (...) {
        return MitPunkt(texte::kUnbekannterFehler);
    }
}

}  // namespace quendrix
