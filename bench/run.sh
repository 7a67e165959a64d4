#!/usr/bin/env bash
# Time per file of quendrix-batch --jobs 1 over real photos, beside a full
# float-DCT decode (djpeg) and ImageMagick's resize with a size target, all
# measured in the same run. Prints figures; asserts nothing.
# Usage: bench/run.sh [BUILD_DIR] [PHOTO_DIR]
set -euo pipefail
build=${1:-build}
quelle=${2:-/usr/share/backgrounds/mate}
batch="$build/quendrix-batch"
arbeit=bench/out
rm -rf "$arbeit" && mkdir -p "$arbeit/fotos" "$arbeit/magick"

# The photos are copied so that the outputs land in our own folder.
find "$quelle" -type f -iname '*.jpg' -print0 | sort -z | xargs -0 -I{} cp {} "$arbeit/fotos/"
mapfile -t fotos < <(find "$arbeit/fotos" -maxdepth 1 -type f -iname '*.jpg' | sort)
n=${#fotos[@]}
[[ $n -gt 0 ]] || { echo "Keine JPG-Dateien in $quelle" >&2; exit 1; }
megapixel=$(identify -format '%w %h\n' "${fotos[@]}" 2>/dev/null | awk '{s+=$1*$2} END {printf "%.1f", s/1e6}')
bytes=$(du -cb "${fotos[@]}" | tail -1 | cut -f1)

zeit() {  # seconds of a command
    local anfang ende
    anfang=$(date +%s.%N)
    "$@" >/dev/null
    ende=$(date +%s.%N)
    echo "$ende - $anfang" | bc -l
}

t_batch=$(zeit "$batch" --jobs 1 --quiet "$arbeit/fotos")
t_batch_par=$(rm -rf "$arbeit/fotos/Komprimiert"; zeit "$batch" --quiet "$arbeit/fotos")
t_djpeg=$(zeit bash -c 'for f in "$@"; do djpeg -dct float "$f" >/dev/null; done' _ "${fotos[@]}")
t_magick=$(zeit bash -c 'for f in "$@"; do /usr/bin/convert "$f" -resize "600x600>" -define jpeg:extent=60kb "'"$arbeit"'/magick/$(basename "$f")"; done' _ "${fotos[@]}")

# Check what quendrix-batch wrote.
zu_gross=0; falsche_seite=0; kopiert=0
for f in "${fotos[@]}"; do
    aus="$arbeit/fotos/Komprimiert/klein_$(basename "$f")"
    groesse=$(stat -c %s "$aus")
    [[ $groesse -lt 60000 || $(stat -c %s "$f") -le 60000 ]] || zu_gross=$((zu_gross + 1))
    if cmp -s "$f" "$aus"; then kopiert=$((kopiert + 1)); continue; fi
    read -r w h < <(identify -format '%w %h\n' "$aus")
    lang=$(( w > h ? w : h ))
    [[ $lang -le 600 ]] || falsche_seite=$((falsche_seite + 1))
done
magick_bytes=$(du -cb "$arbeit"/magick/* | tail -1 | cut -f1)
batch_bytes=$(du -cb "$arbeit"/fotos/Komprimiert/* | tail -1 | cut -f1)

printf 'Fotos: %d Dateien, %s Megapixel, %d Bytes (%s)\n' "$n" "$megapixel" "$bytes" "$quelle"
printf 'Kerne: %s\n\n' "$(nproc)"
printf '%-52s %10s %12s\n' "Messung" "gesamt s" "ms je Datei"
zeile() { printf '%-52s %10.2f %12.1f\n' "$1" "$2" "$(echo "$2 * 1000 / $n" | bc -l)"; }
zeile "quendrix-batch --jobs 1" "$t_batch"
zeile "quendrix-batch (alle Kerne)" "$t_batch_par"
zeile "djpeg -dct float (nur Dekodieren)" "$t_djpeg"
zeile "convert -resize 600x600> -define jpeg:extent=60kb" "$t_magick"
printf '\nquendrix-batch: %d kopiert, %d zu groß, %d mit Seite > 600, %d Bytes gesamt\n' \
    "$kopiert" "$zu_gross" "$falsche_seite" "$batch_bytes"
printf 'convert:        %d Bytes gesamt\n' "$magick_bytes"
