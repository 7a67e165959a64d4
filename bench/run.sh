#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmark: quendrix-batch beside the decode alone and two other tools,
# on a corpus made by a fixed recipe. Every tool runs on the same files in
# each round, the rounds alternate the order of the tools, and the figures
# are medians over the rounds: times as a ratio to the floor (djpeg's full
# float-DCT decode of the same files in the same round), the peak resident
# memory of each tool (/usr/bin/time %M), and the shares quendrix-batch
# --timings reports; then bench/fenster.sh, the desktop program's window
# against quendrix-batch --jobs 1. The set kamera_icc (bench/farbkorpus.sh)
# shows what the conversion of an Adobe RGB profile to sRGB costs: the same
# photos with and without the profile, in the same rounds. Prints figures;
# asserts nothing.
# Usage: bench/run.sh [BUILD_DIR]   (RUNDEN=n for the number of rounds,
#        FENSTER_RUNDEN=n for those of the window, SAETZE="kamera_icc ..."
#        for some of the sets kamera, kamera_icc, tapeten, riesig alone,
#        without the window and the inner steps)
set -euo pipefail
build=$(realpath "${1:-build}")
runden=${RUNDEN:-5}
batch="$build/quendrix-batch"
messung="$build/quendrix-messung"
arbeit=$(realpath -m bench/out)
korpus="$arbeit/korpus"
mkdir -p "$arbeit"

# ------------------------------------------------------------ the corpus
# Made once by a fixed recipe; see bench/korpus.sh.
"$(dirname "$0")/korpus.sh" "$korpus"
"$(dirname "$0")/farbkorpus.sh" "$korpus"

# ------------------------------------------------------------ measuring
protokoll="$arbeit/protokoll"
rm -rf "$protokoll" && mkdir -p "$protokoll"
fehler="$protokoll/fehler.log"

# messe SATZ WERKZEUG BEFEHL...: one timed run; appends "wall cpu rss_kB" to
# $protokoll/SATZ.WERKZEUG, the command's error output to fehler.log (and
# to the file named by $zeitanteile when set). A run ended by a signal from
# outside (the machine is shared) is repeated, twice at most.
messe() {
    local satz=$1 werkzeug=$2
    shift 2
    local zeitdatei="$protokoll/zeit" versuch status
    for versuch in 1 2 3; do
        status=0
        /usr/bin/time -f "%e %U %S %M" -o "$zeitdatei" "$@" >/dev/null 2>"$protokoll/stderr" || status=$?
        ((status == 0 || status < 128)) && break
        echo "Von einem Signal beendet ($status), wiederholt: $werkzeug" >&2
    done
    if ((status != 0)); then
        echo "Fehlgeschlagen ($status): $*" >&2
        cat "$protokoll/stderr" >&2
        exit 1
    fi
    cat "$protokoll/stderr" >>"${zeitanteile:-$fehler}"
    awk '{printf "%s %.3f %s\n", $1, $2 + $3, $4}' "$zeitdatei" >>"$protokoll/$satz.$werkzeug"
}

boden() { local f; for f; do djpeg -dct float -ppm -outfile /dev/null "$f"; done; }
mit_convert() { local aus=$1 f; shift; for f; do /usr/bin/convert "$f" -resize '600x600>' -define jpeg:extent=60kb "$aus/$(basename "$f")"; done; }
export -f boden mit_convert

# miss SATZ WERKZEUGE...: the rounds over one folder of the corpus.
miss() {
    local satz=$1
    shift
    local ordner="$korpus/$satz" ausgabe="$arbeit/ausgabe/$satz"
    local -a dateien werkzeuge=("$@")
    mapfile -t dateien < <(find "$ordner" -maxdepth 1 -type f -iname '*.jpg' | sort)
    rm -rf "$ausgabe" && mkdir -p "$ausgabe/vips" "$ausgabe/magick"
    local runde w i
    for ((runde = 1; runde <= runden; runde++)); do
        # Forward in odd rounds, backward in even ones: drifts of the machine
        # fall on every tool alike.
        local -a reihe=("${werkzeuge[@]}")
        if ((runde % 2 == 0)); then
            reihe=()
            for ((i = ${#werkzeuge[@]} - 1; i >= 0; i--)); do reihe+=("${werkzeuge[i]}"); done
        fi
        for w in "${reihe[@]}"; do
            rm -rf "$ordner/Komprimiert" "$korpus/kamera/Komprimiert" "$ausgabe/vips"/* "$ausgabe/magick"/*
            case $w in
            boden) messe "$satz" boden bash -c 'boden "$@"' _ "${dateien[@]}" ;;
            jobs1) zeitanteile="$protokoll/$satz.anteile" messe "$satz" jobs1 "$batch" --jobs 1 --quiet --timings "$ordner" ;;
            jobs2) messe "$satz" jobs2 "$batch" --jobs 2 --quiet "$ordner" ;;
            # The camera photos without their profile, beside those with it.
            ohne) messe "$satz" ohne "$batch" --jobs 1 --quiet "$korpus/kamera" ;;
            vorgabe) messe "$satz" vorgabe "$batch" --quiet "$ordner" ;;
            vips) messe "$satz" vips vipsthumbnail --size 600x600 -o "$ausgabe/vips/%s.jpg" "${dateien[@]}" ;;
            magick) messe "$satz" magick bash -c 'mit_convert "$@"' _ "$ausgabe/magick" "${dateien[@]}" ;;
            esac
        done
    done
    # What quendrix-batch wrote in its last run, checked once.
    "$batch" --quiet "$ordner"
    local zu_gross=0 zu_breit=0 aus w h
    for f in "${dateien[@]}"; do
        aus="$ordner/Komprimiert/klein_$(basename "$f")"
        [[ $(stat -c %s "$aus") -lt 60000 || $(stat -c %s "$f") -le 60000 ]] || zu_gross=$((zu_gross + 1))
        read -r w h < <(identify -format '%w %h\n' "$aus")
        ((w <= 600 && h <= 600)) || zu_breit=$((zu_breit + 1))
    done
    echo "$zu_gross $zu_breit" >"$protokoll/$satz.pruefung"
    rm -rf "$ordner/Komprimiert"
}

median() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# The ratio of a tool to the floor, round by round, and its median.
verhaeltnis() {  # SATZ WERKZEUG SPALTE(1 wall, 2 cpu)
    paste -d' ' "$protokoll/$1.$2" "$protokoll/$1.boden" | awk -v s="$3" '{print $s / $(s + 3)}' | median
}

bericht() {  # SATZ BESCHREIBUNG WERKZEUGE...
    local satz=$1 text=$2
    shift 2
    local -a dateien
    mapfile -t dateien < <(find "$korpus/$satz" -maxdepth 1 -type f -iname '*.jpg' | sort)
    local mp mb
    mp=$(for f in "${dateien[@]}"; do vipsheader -f width "$f"; vipsheader -f height "$f"; done |
        paste - - | awk '{s += $1 * $2} END {printf "%.1f", s / 1e6}')
    mb=$(du -cb "${dateien[@]}" | tail -1 | awk '{printf "%.1f", $1 / 1e6}')
    printf '\n%s: %d Dateien, %s Megapixel, %s MB\n' "$text" "${#dateien[@]}" "$mp" "$mb"
    printf '  %-36s %9s %9s %10s %9s %12s\n' "" "Zeit s" "x Boden" "CPU s" "x Boden" "Spitze MB"
    local w name
    for w in "$@"; do
        case $w in
        boden) name="Boden: djpeg -dct float -ppm" ;;
        jobs1) name="quendrix-batch --jobs 1" ;;
        jobs2) name="quendrix-batch --jobs 2" ;;
        ohne) name="--jobs 1, dieselben ohne Profil" ;;
        vorgabe) name="quendrix-batch (Vorgabe: --jobs $(nproc))" ;;
        vips) name="vipsthumbnail --size 600x600" ;;
        magick) name="convert -define jpeg:extent=60kb" ;;
        esac
        printf '  %-36s %9.3f %9.3f %10.3f %9.3f %12.1f\n' "$name" \
            "$(cut -d' ' -f1 "$protokoll/$satz.$w" | median)" "$(verhaeltnis "$satz" "$w" 1)" \
            "$(cut -d' ' -f2 "$protokoll/$satz.$w" | median)" "$(verhaeltnis "$satz" "$w" 2)" \
            "$(cut -d' ' -f3 "$protokoll/$satz.$w" | sort -g | tail -1 | awk '{print $1 / 1024}')"
    done
    if [[ -f "$protokoll/$satz.magick" ]]; then
        local schnell=vorgabe
        [[ -f "$protokoll/$satz.vorgabe" ]] || schnell=jobs2
        printf '  convert / quendrix-batch mit Vorgaben, je Datei: %.1fx (Median der Runden)\n' \
            "$(paste -d' ' "$protokoll/$satz.magick" "$protokoll/$satz.$schnell" | awk '{print $1 / $4}' | median)"
    fi
    if [[ -f "$protokoll/$satz.ohne" ]]; then
        printf '  Farbumwandlung: --jobs 1 mit Profil / ohne, je Runde: Zeit %.3fx, CPU %.3fx (Median der Runden)\n' \
            "$(paste -d' ' "$protokoll/$satz.jobs1" "$protokoll/$satz.ohne" | awk '{print $1 / $4}' | median)" \
            "$(paste -d' ' "$protokoll/$satz.jobs1" "$protokoll/$satz.ohne" | awk '{print $2 / $5}' | median)"
    fi
    # Shares of --timings, summed over the rounds of --jobs 1.
    awk -F'  +' '/^  [A-Z]/ {gsub(",", ".", $3); s[$2] += $3; n[$2] = 1} END {
        t = 0; for (k in s) t += s[k];
        printf "  Anteile (--timings, --jobs 1):";
        split("Dekodieren Verkleinern Kodieren Ein-/Ausgabe", o, " ");
        for (i = 1; i <= 4; i++) printf " %s %.1f %%", o[i], (t > 0 ? 100 * s[o[i]] / t : 0);
        printf "\n" }' "$protokoll/$satz.anteile"
    read -r zu_gross zu_breit <"$protokoll/$satz.pruefung"
    printf '  Ausgaben von quendrix-batch: %d über 60 kB, %d mit einer Seite über 600 Pixel\n' "$zu_gross" "$zu_breit"
}

# The machine may be shared: its load before and after tells how far
# --jobs 2 could have had a second core.
last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
werkzeuge=(boden jobs1 jobs2 vips magick)
[[ $(nproc) -eq 2 ]] || werkzeuge+=(vorgabe)
saetze=${SAETZE:-kamera kamera_icc tapeten riesig}
mit() { [[ " $saetze " == *" $1 "* ]]; }
mit kamera && miss kamera "${werkzeuge[@]}"
mit kamera_icc && miss kamera_icc boden jobs1 ohne
mit tapeten && miss tapeten "${werkzeuge[@]}"
# ImageMagick's policy refuses sides over 16000 pixels.
mit riesig && miss riesig boden jobs1 jobs2 vips

printf 'Quendrix-Benchmark: %s Kerne, %d Runden je Satz (Werkzeuge im Wechsel), Mediane der Runden\n' \
    "$(nproc)" "$runden"
printf 'Korpus: %s (Rezept in bench/korpus.sh)\n' "$korpus"
printf 'Last der Maschine (1, 5, 15 min): vorher %s, nachher %s\n' "$last_vorher" "$(cut -d' ' -f1-3 /proc/loadavg)"
mit kamera && bericht kamera "Kamerafotos 4000x3000, Qualität 92, 4:2:0" "${werkzeuge[@]}"
mit kamera_icc && bericht kamera_icc "Dieselben Kamerafotos mit Adobe-RGB-Profil" boden jobs1 ohne
mit tapeten && bericht tapeten "Hintergründe aus mate-backgrounds" "${werkzeuge[@]}"
if mit riesig; then
    bericht riesig "Ein Bild 20000x15000, baseline" boden jobs1 jobs2 vips
    printf '  Dateigröße + 64 MB: %.1f MB\n' \
        "$(stat -c %s "$korpus"/riesig/*.jpg | awk '{print $1 / 1048576 + 64}')"
fi
printf '\n'
[[ -z ${SAETZE:-} ]] || exit 0
"$messung" "$korpus/kamera/kamera_01.jpg"
# The desktop program in an X window against --jobs 1 (FENSTER_RUNDEN).
"$(dirname "$0")/fenster.sh" "$build"
