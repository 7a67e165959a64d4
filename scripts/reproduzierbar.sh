#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from two clones of the checkout's last commit,
# in folders of different names and path lengths, and compares them byte
# for byte: the CPack packages of `make package`, and the source package
# with its binary and debug packages from dpkg-buildpackage
# (scripts/quellpaket.sh, without running the tests). Prints the SHA-256
# sums; ends with 1 when they differ.
# Usage: scripts/reproduzierbar.sh [work folder] [cpack|quellpaket|beide]
#   (default: a new folder in /tmp, both ways)
set -euo pipefail

quelle=$(cd "$(dirname "$0")/.." && pwd)
arbeit=${1:-$(mktemp -d /tmp/quendrix-reproduzierbar-XXXXXX)}
wege=${2:-beide}
mkdir -p "$arbeit"
eins="$arbeit/a"
zwei="$arbeit/ein/viel/laengerer/ordner/quendrix-zwei"

# Both clones of the same commit, taken before either is built.
for ordner in "$eins" "$zwei"; do
    rm -rf "$ordner"
    git clone -q "$quelle" "$ordner"
done
git -C "$zwei" checkout -q "$(git -C "$eins" rev-parse HEAD)"
# Each way's results in CLONE/ergebnis-WAY.
baue() {
    local ordner=$1 weg=$2
    echo "Baue ($weg) in $ordner …"
    case $weg in
        cpack)
            make -C "$ordner" package >"$ordner.$weg.log" 2>&1 || { cat "$ordner.$weg.log"; exit 1; }
            rm -rf "$ordner/ergebnis-cpack"
            mkdir -p "$ordner/ergebnis-cpack"
            cp "$ordner"/build/*.deb "$ordner/ergebnis-cpack/"
            ;;
        quellpaket)
            rm -rf "$ordner/ergebnis-quellpaket"
            DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" "$ordner/scripts/quellpaket.sh" "$ordner/ergebnis-quellpaket" \
                >"$ordner.$weg.log" 2>&1 || { cat "$ordner.$weg.log"; exit 1; }
            ;;
    esac
}
case $wege in
    beide) wege=(cpack quellpaket) ;;
    cpack | quellpaket) wege=("$wege") ;;
    *) echo "Unbekannter Weg: $wege (cpack, quellpaket oder beide)" >&2; exit 2 ;;
esac
for weg in "${wege[@]}"; do
    for ordner in "$eins" "$zwei"; do
        # A different umask too: the packages must not depend on it.
        if [[ $ordner == "$eins" ]]; then umask 022; else umask 002; fi
        baue "$ordner" "$weg"
    done
done
umask 022

fehler=0
for weg in "${wege[@]}"; do
    # Everything but the records of the build itself (.buildinfo, .changes
    # name the build's time and path).
    for datei in "$eins/ergebnis-$weg"/*; do
        name=$(basename "$datei")
        case $name in *.buildinfo | *.changes) continue ;; esac
        sha256sum "$datei" "$zwei/ergebnis-$weg/$name"
        if ! cmp -s "$datei" "$zwei/ergebnis-$weg/$name"; then
            echo "VERSCHIEDEN: $name"
            fehler=1
        fi
    done
done
[[ $fehler -eq 0 ]] && echo "Gleich: beide Bauten geben dieselben Pakete (${wege[*]})."
exit $fehler
