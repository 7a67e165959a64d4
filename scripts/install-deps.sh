#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the tests and the program need.
# Quick when everything is there: apt-get runs only for missing packages.
# Usage: scripts/install-deps.sh [bench|screenshot|paket|symbole|fuzz]
set -euo pipefail

# dpkg-dev: dpkg-buildflags gives every build Debian's hardening flags.
pakete=(g++ make cmake pkg-config dpkg-dev libjpeg62-turbo-dev libexif-dev
        qt6-base-dev libgtest-dev googletest fonts-dejavu-core fonts-dejavu-extra)
if [[ "${1:-}" == bench ]]; then
    pakete+=(libjpeg-turbo-progs imagemagick libvips-tools time mate-backgrounds)
    # bench/fenster.sh: a private X server, clicks, and xev (x11-utils)
    # to see windows appear.
    pakete+=(xvfb xdotool x11-utils)
fi
# Sanitizer builds and libFuzzer: clang with its runtimes, llvm-symbolizer
# for readable reports.
if [[ "${1:-}" == fuzz ]]; then
    pakete+=(clang libclang-rt-14-dev llvm)
fi
if [[ "${1:-}" == screenshot ]]; then
    pakete+=(imagemagick)
fi
# Building the Debian packages (dpkg-shlibdeps, file) and checking what they
# ship: menu entries, AppStream data, man pages, lintian, hardening-check
# (devscripts).
if [[ "${1:-}" == paket ]]; then
    pakete+=(file desktop-file-utils appstream groff-base man-db lintian devscripts)
fi
# Drawing the program's PNG symbols from its SVG.
if [[ "${1:-}" == symbole ]]; then
    pakete+=(librsvg2-bin)
fi

fehlend=()
for p in "${pakete[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || fehlend+=("$p")
done
[[ ${#fehlend[@]} -eq 0 ]] && exit 0

echo "Installiere: ${fehlend[*]}"
als_root=()
if [[ $(id -u) -ne 0 ]]; then als_root=(sudo); fi
"${als_root[@]}" apt-get update -qq
# Other builds may be installing at the same time: wait for dpkg's lock.
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${fehlend[@]}"
