// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error classes of Quendrix. Every error carries the German text the
// user sees; it is formed once, where the error is raised, and shown once, at
// the boundary of a handler (the main window, the command's main).
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/Texte.h"

namespace quendrix {

class Fehler : public std::runtime_error {
public:
    explicit Fehler(const std::string& meldung) : std::runtime_error(meldung) {}
    // The name the start-up failure box shows for the class.
    virtual const char* Klasse() const noexcept { return "Exception"; }
};

#define QUENDRIX_FEHLERKLASSE(Name, Basis, Anzeigename)                      \
    class Name : public Basis {                                              \
    public:                                                                  \
        using Basis::Basis;                                                  \
        const char* Klasse() const noexcept override { return Anzeigename; } \
    }

// A failure of the file system, with the system's error code.
class Dateifehler : public Fehler {
public:
    Dateifehler(int code, const std::string& meldung) : Fehler(meldung), Fehlercode(code) {}
    const char* Klasse() const noexcept override { return "EInOutError"; }
    int Fehlercode;
};

// A file or a buffer in memory could not be made, read or written.
QUENDRIX_FEHLERKLASSE(Stromfehler, Fehler, "EStreamError");
QUENDRIX_FEHLERKLASSE(Anlegefehler, Stromfehler, "EFCreateError");
QUENDRIX_FEHLERKLASSE(Lesefehler, Stromfehler, "EReadError");
QUENDRIX_FEHLERKLASSE(Schreibfehler, Stromfehler, "EWriteError");
QUENDRIX_FEHLERKLASSE(Speichermangel, Fehler, "EOutOfMemory");
// A field value the run cannot work with (a size of 0 or less).
QUENDRIX_FEHLERKLASSE(Eingabefehler, Fehler, "EEingabeFehler");
// The target folder of a run cannot be made or used; the message is the
// reason.
QUENDRIX_FEHLERKLASSE(Zielordnerfehler, Fehler, "EZielordnerFehler");
// The work on a file was ended because the run stops or ends: no fault of
// the file. The run takes it up as its stop, never as the file's error.
QUENDRIX_FEHLERKLASSE(Abgebrochen, Fehler, "EAbgebrochen");

// An error reported by the JPEG library: "JPEG-Fehler #<code>".
class Codecfehler : public Fehler {
public:
    explicit Codecfehler(int code);
    // A refusal of our own for a file the library would take: its text says why.
    Codecfehler(int code, const std::string& meldung) : Fehler(meldung), Fehlercode(code) {}
    const char* Klasse() const noexcept override { return "EJPEG"; }
    int Fehlercode;
};

#undef QUENDRIX_FEHLERKLASSE

// The text an error box shows: the message, with "." appended when the
// message is not empty and its last byte is above '.' (so nothing after
// ".", "!", ",", "-", ")", a quote or a blank).
std::string MitPunkt(const std::string& meldung);

// The text an error box shows for a caught error: MitPunkt of its message;
// a failed allocation and errors that are no std::exception get German
// texts of their own.
std::string Fehlertext(std::exception_ptr fehler);

// The I/O error for a code of the system (errno on POSIX), mapped onto the
// error table: 2 "Datei nicht gefunden", 3 "Ungültiger Dateiname",
// 4 "Zu viele geöffnete Dateien", 5 "Dateizugriff verweigert", else
// "E/A-Fehler <code>". Implemented by the platform's file.
Dateifehler IOFehler(int err);

// The operating system's own text for one of its error codes (in the user's
// language where the system has it). Implemented by the platform's file.
std::string Systemfehlertext(int err);

}  // namespace quendrix
