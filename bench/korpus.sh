#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmark's corpus in KORPUS_DIR by a fixed recipe, once:
# KORPUS_DIR/FERTIG marks a whole corpus, which is then kept.
#  tapeten: the JPG wallpapers of mate-backgrounds as they are.
#  kamera:  each wallpaper filled into 4000 x 3000, a fixed grain added to
#           each channel (Gaussian, sigma 6, seeded by its number and the
#           channel) and saved at quality 92 with 4:2:0 chroma, baseline, no
#           metadata: 12-megapixel photos as a camera saves them.
#  riesig:  one 20000 x 15000 baseline file, the first camera picture
#           replicated 5 x 5 and saved the same way.
# Usage: bench/korpus.sh KORPUS_DIR
set -euo pipefail
korpus=$(realpath -m "${1:?Aufruf: bench/korpus.sh KORPUS_DIR}")
tapeten_quelle=/usr/share/backgrounds/mate
[[ -f "$korpus/FERTIG" ]] && exit 0

echo "Baue den Korpus in $korpus ..." >&2
rm -rf "$korpus" && mkdir -p "$korpus/tapeten" "$korpus/kamera" "$korpus/riesig" "$korpus/tmp"
find "$tapeten_quelle" -type f -iname '*.jpg' -print0 | sort -z | xargs -0 -I{} cp {} "$korpus/tapeten/"
n=0 tmp="$korpus/tmp"
for f in "$korpus"/tapeten/*.jpg; do
    n=$((n + 1))
    name=$(printf 'kamera_%02d.jpg' "$n")
    vips thumbnail "$f" "$tmp/bild.v" 4000 --height 3000 --crop centre --size both
    for kanal in 1 2 3; do
        vips gaussnoise "$tmp/rauschen$kanal.v" 4000 3000 --sigma 6 --seed $((100 * kanal + n))
    done
    vips bandjoin "$tmp/rauschen1.v $tmp/rauschen2.v $tmp/rauschen3.v" "$tmp/rauschen.v"
    vips add "$tmp/bild.v" "$tmp/rauschen.v" "$tmp/summe.v"
    vips cast "$tmp/summe.v" "$tmp/fertig.v" uchar
    vips jpegsave "$tmp/fertig.v" "$korpus/kamera/$name" --Q 92 --subsample-mode on --strip
    rm -f "$tmp"/*.v
done
vips replicate "$korpus/kamera/kamera_01.jpg" "$tmp/riesig.v" 5 5
vips jpegsave "$tmp/riesig.v" "$korpus/riesig/riesig_20000x15000.jpg" --Q 92 --subsample-mode on --strip
rm -rf "$tmp"
touch "$korpus/FERTIG"
