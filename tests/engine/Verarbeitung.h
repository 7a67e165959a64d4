// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One file of a test folder treated as a run treats it, with the bytes of
// its output.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Testbilder.h"
#include "engine/Vorgaben.h"
#include "referenz/Pfade.h"

namespace quendrix::test {

struct Ausgabe {
    Ergebnis e;
    std::vector<uint8_t> bytes;
};

// quelle as q.jpg in t, treated into klein_q.jpg.
inline Ausgabe Verarbeite(const TempOrdner& t, const std::vector<uint8_t>& quelle, const Vorgaben& v) {
    SchreibeBytes(t / "q.jpg", quelle);
    Ausgabe a;
    a.e = VerarbeitePfade(t / "q.jpg", t / "klein_q.jpg", v);
    a.bytes = LeseBytes(t / "klein_q.jpg");
    EXPECT_EQ(a.e.bytes, static_cast<int64_t>(a.bytes.size()));
    return a;
}

}  // namespace quendrix::test
