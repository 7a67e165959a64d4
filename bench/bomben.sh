#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What one file may cost: quendrix-batch -q over a folder holding only that
# file, for a grey photo of 32000 x 17996, three small files whose headers
# claim far more, a small one with too many scans and a photo padded with
# 1.2 GB (see bench/bomben.cpp), with time and peak memory from
# /usr/bin/time -v. Prints a Markdown table.
# Usage: bench/bomben.sh BUILD_DIR ORDNER [QUENDRIX_BATCH]
#   ORDNER keeps the files (each made once); QUENDRIX_BATCH defaults to BUILD_DIR's.
set -euo pipefail
build=$(realpath "${1:?Aufruf: bench/bomben.sh BUILD_DIR ORDNER [QUENDRIX_BATCH]}")
ordner=$(realpath -m "${2:?Aufruf: bench/bomben.sh BUILD_DIR ORDNER [QUENDRIX_BATCH]}")
befehl=$(realpath "${3:-$build/quendrix-batch}")
"$build/quendrix-bomben" "$ordner" >&2

echo "| file | size | time | peak memory | exit | message |"
echo "|---|---|---|---|---|---|"
for fall in foto baseline progressiv eob scans anhang; do
    datei=$(find "$ordner/$fall" -maxdepth 1 -name '*.jpg' | head -n 1)
    rm -rf "$ordner/$fall/Komprimiert"
    protokoll=$(mktemp)
    code=0
    /usr/bin/time -v -o "$protokoll.zeit" timeout 600 "$befehl" -q "$ordner/$fall" >/dev/null 2>"$protokoll" || code=$?
    zeit=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$protokoll.zeit")
    speicher=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f MB", $2 / 1024}' "$protokoll.zeit")
    meldung=$(head -c 160 "$protokoll" | head -n 1)
    printf '| %s | %s bytes | %s | %s | %s | %s |\n' "$(basename "$datei")" "$(stat -c %s "$datei")" \
        "$zeit" "$speicher" "$code" "$meldung"
    rm -f "$protokoll" "$protokoll.zeit"
    rm -rf "$ordner/$fall/Komprimiert"
done
