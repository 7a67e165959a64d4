// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program needs to know of the machine it runs on.
#include <cstdint>
#include <string>

namespace quendrix {

// The machine's physical memory in bytes; 0 when the system does not say.
// Implemented by the platform's file.
uint64_t Arbeitsspeicher();

// The folder the running program's file lies in, without a trailing "/";
// empty when the system does not say. Implemented by the platform's file.
std::string Programmordner();

}  // namespace quendrix
