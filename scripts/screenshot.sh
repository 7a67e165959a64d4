#!/usr/bin/env bash
# Writes PNGs of the main window before, during and after a run over a
# folder of generated sample photos, and of the info window, into docs/;
# then the main window once more at 200 % (hauptfenster-200.png).
# Needs no display: the windows are drawn offscreen.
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

mkdir -p "${ZIEL:-docs}"
# 200 % first: the run of the pass at 100 % adds the folder Komprimiert.
for massstab in 2 1; do
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$massstab LANG=de_DE.UTF-8 \
        "$build/quendrix-bildschirmfoto" "${ZIEL:-docs}" "$tmp/home/Desktop/Urlaubsfotos"
done
