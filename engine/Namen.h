// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names a run gives on disk: the same in every language, so that a
// folder shrunk under one language is found again under another.
namespace quendrix {

inline constexpr const char* kZielUnterordner = "Komprimiert";
inline constexpr const char* kAusgabePraefix = "klein_";

}  // namespace quendrix
