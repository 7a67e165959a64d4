#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes PNGs of the main window before, during and after a run over a
# folder of generated sample photos, and of the info window, into docs/;
# then the main window once more at 200 % (hauptfenster-200.png) and, at
# 200 %, the whole screen of 1600 x 1000 and of 2560 x 1600 pixels with both
# windows where the program places them (bildschirm-*-200.png).
# Needs no display: the windows are drawn offscreen, on screens of the
# sizes given here.
# Usage: scripts/screenshot.sh [BUILD_DIR]   (ZIEL=folder writes elsewhere)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build}
for programm in quendrix-bildschirmfoto quendrix-muster; do
    if [[ ! -x "$build/$programm" ]]; then
        echo "$build/$programm fehlt: bitte zuerst bauen (make build)." >&2
        exit 1
    fi
done

# A home of its own, so the folder view's root (the desktop) holds the
# sample folder and nothing of the user's.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Desktop" "$tmp/config" "$tmp/run"
chmod 700 "$tmp/run"
"$build/quendrix-muster" "$tmp/home/Desktop/Urlaubsfotos"

# An offscreen screen of the given size in pixels.
schirm() {
    local datei="$tmp/schirm-$1x$2.json"
    printf '{ "screens": [ { "name": "Schirm", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
        "$1" "$2" > "$datei"
    echo "offscreen:configfile=$datei"
}

mkdir -p "${ZIEL:-docs}"
# 200 % first: the run of the pass at 100 % adds the folder Komprimiert.
for lauf in "2 1600 1000" "2 2560 1600" "1 1920 1080"; do
    read -r massstab breite hoehe <<< "$lauf"
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
    QT_QPA_PLATFORM=$(schirm "$breite" "$hoehe") QT_SCALE_FACTOR=$massstab LANG=de_DE.UTF-8 \
        "$build/quendrix-bildschirmfoto" "${ZIEL:-docs}" "$tmp/home/Desktop/Urlaubsfotos"
done
