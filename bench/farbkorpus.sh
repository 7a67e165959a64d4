#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds to the benchmark's corpus (bench/korpus.sh) the set kamera_icc: each
# photo of kamera with an Adobe RGB profile put in after its JFIF segment
# (one APP2 "ICC_PROFILE" chunk), the rest of its bytes unchanged: the same
# pixels, which quendrix-batch now converts to sRGB. Made once; kept while
# KORPUS_DIR/kamera_icc/FERTIG is there.
# Usage: bench/farbkorpus.sh KORPUS_DIR
set -euo pipefail
korpus=$(realpath -m "${1:?Aufruf: bench/farbkorpus.sh KORPUS_DIR}")
profil=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc  # icc-profiles-free
ziel="$korpus/kamera_icc"
[[ -f "$ziel/FERTIG" ]] && exit 0

echo "Baue $ziel ..." >&2
rm -rf "$ziel" && mkdir -p "$ziel"
groesse=$(stat -c %s "$profil")
laenge=$((2 + 12 + 2 + groesse))  # length field, identifier, number and count, profile
byte() { printf "\\x$(printf %02x "$1")"; }
for f in "$korpus"/kamera/*.jpg; do
    # The JFIF segment at byte 2: marker, then its length (which counts
    # itself); without one, the profile follows the start marker.
    read -r ff app hoch tief < <(od -An -tu1 -j2 -N4 "$f")
    nach_jfif=2
    ((ff == 255 && app == 224)) && nach_jfif=$((4 + hoch * 256 + tief))
    {
        head -c "$nach_jfif" "$f"
        byte 255; byte 226; byte $((laenge >> 8)); byte $((laenge & 255))
        printf 'ICC_PROFILE\0'; byte 1; byte 1
        cat "$profil"
        tail -c +$((nach_jfif + 1)) "$f"
    } >"$ziel/$(basename "$f")"
done
touch "$ziel/FERTIG"
