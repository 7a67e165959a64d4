#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Zeichnet die PNG-Symbole neu aus quendrix.svg (nach jeder Änderung der SVG
# aufrufen und die PNGs mit einchecken). Braucht rsvg-convert: make symbole.
set -euo pipefail
cd "$(dirname "$0")"
for groesse in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${groesse}x${groesse}/apps"
    rsvg-convert --width "$groesse" --height "$groesse" quendrix.svg \
        --output "hicolor/${groesse}x${groesse}/apps/quendrix.png"
done
