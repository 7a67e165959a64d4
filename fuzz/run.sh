#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a set time, one after the other, and prints
# executions, seconds, corpus size and findings per target.
# Usage: fuzz/run.sh <build folder> [seconds per target]   (FUZZ_SECONDS)
# FUZZ_ZIELE picks targets, e.g. FUZZ_ZIELE=verarbeiten; by default all.
#
# The corpus grows in <build>/fuzz/korpus/<target> from run to run; seeds
# are written afresh into <build>/fuzz/saat; the third-party JPEGs
# (FUZZ_FIXTURES, by default tests/fixtures of the project) are read in
# place. Findings land in <build>/fuzz/funde.
set -uo pipefail

build=${1:?Aufruf: fuzz/run.sh <Bauordner> [Sekunden]}
sekunden=${2:-${FUZZ_SECONDS:-60}}
projekt=$(cd "$(dirname "$0")/.." && pwd)
fixtures=${FUZZ_FIXTURES:-$projekt/tests/fixtures}
arbeit=$build/fuzz

"$build/quendrix-fuzz-saat" "$arbeit/saat" || exit 1
mkdir -p "$arbeit/funde"

# Memory: the targets decode at most 512 x 512 pixels (fuzz/Gemeinsam.h),
# so a single allocation above 256 MB or a process above 2 GB is a blow-up.
optionen=(-max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256
          -max_len=65536 -dict="$projekt/fuzz/jpeg.dict" -print_final_stats=1)

# The treatment writes every output safely (flushed to the disk before the
# rename); in memory that costs nothing, so the temporary folder goes there.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

fehler=0
for ziel in ${FUZZ_ZIELE:-dekodieren verarbeiten}; do
    korpus=$arbeit/korpus/$ziel
    mkdir -p "$korpus"
    quellen=("$korpus" "$arbeit/saat/$ziel")
    [[ -d $fixtures ]] && quellen+=("$fixtures")
    log=$arbeit/$ziel.log
    vorher=$(find "$arbeit/funde" -name "$ziel-*" | wc -l)
    "$build/fuzz_$ziel" "${optionen[@]}" -artifact_prefix="$arbeit/funde/$ziel-" "${quellen[@]}" >"$log" 2>&1
    status=$?
    laeufe=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    zeit=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    funde=$(( $(find "$arbeit/funde" -name "$ziel-*" | wc -l) - vorher ))
    printf '%-12s %10s Läufe %6s s  Korpus %5d Dateien  Funde %d  (%s)\n' "$ziel" "${laeufe:-?}" \
        "${zeit:-?}" "$(find "$korpus" -type f | wc -l)" "$funde" "$log"
    if [[ $status -ne 0 || $funde -gt 0 ]]; then
        fehler=1
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*verletzt:|artifact_prefix|Test unit written)' "$log" | head -20
    fi
done
exit $fehler
