#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from two clones of the checkout's last commit,
# in folders of different names and path lengths, and compares them byte
# for byte. Prints the SHA-256 sums; ends with 1 when they differ.
# Usage: scripts/reproduzierbar.sh [work folder]   (default: a new one in /tmp)
set -euo pipefail

quelle=$(cd "$(dirname "$0")/.." && pwd)
arbeit=${1:-$(mktemp -d /tmp/quendrix-reproduzierbar-XXXXXX)}
mkdir -p "$arbeit"
eins="$arbeit/a"
zwei="$arbeit/ein/viel/laengerer/ordner/quendrix-zwei"

# Both clones of the same commit, taken before either is built.
for ordner in "$eins" "$zwei"; do
    rm -rf "$ordner"
    git clone -q "$quelle" "$ordner"
done
git -C "$zwei" checkout -q "$(git -C "$eins" rev-parse HEAD)"
for ordner in "$eins" "$zwei"; do
    echo "Baue in $ordner …"
    # A different umask too: the packages must not depend on it.
    if [[ $ordner == "$eins" ]]; then umask 022; else umask 002; fi
    make -C "$ordner" package >"$ordner.log" 2>&1 || { cat "$ordner.log"; exit 1; }
done
umask 022

fehler=0
for deb in "$eins"/build/*.deb; do
    name=$(basename "$deb")
    sha256sum "$deb" "$zwei/build/$name"
    if ! cmp -s "$deb" "$zwei/build/$name"; then
        echo "VERSCHIEDEN: $name"
        fehler=1
    fi
done
[[ $fehler -eq 0 ]] && echo "Gleich: beide Bauten geben dieselben Pakete."
exit $fehler
