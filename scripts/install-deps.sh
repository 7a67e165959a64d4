#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the tests and the program need.
# Quick when everything is there: apt-get runs only for missing packages.
# Usage: scripts/install-deps.sh [bench|screenshot|paket|quellpaket|pruefen|symbole|fuzz]
set -euo pipefail

# What building the programs needs (dpkg-dev: dpkg-buildflags gives every
# build Debian's hardening flags; gettext: msgfmt makes the catalogues and
# the tests check them with xgettext), and what the tests add.
bau=(g++ make cmake pkg-config dpkg-dev gettext libjpeg62-turbo-dev libexif-dev liblcms2-dev qt6-base-dev)
# qt6-translations-l10n: Qt's German texts, which the window loads.
pruefung=(libgtest-dev googletest fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
case "${1:-}" in
# Building the Debian packages with CPack (make package): the build and
# file for dpkg-shlibdeps. No test tools.
paket) pakete=("${bau[@]}" file) ;;
# The Debian source package (scripts/quellpaket.sh): its Build-Depends
# (debian/control) and debhelper.
quellpaket) pakete=("${bau[@]}" "${pruefung[@]}" debhelper pkgconf libjpeg-dev file xz-utils) ;;
# Checking what the packages ship, in `make test`: menu entries, AppStream
# data, man pages, the bash completion, lintian, hardening-check
# (devscripts).
# The tests run the programs in German and in English: the locales
# de_DE.UTF-8 and en_US.UTF-8 (below).
pruefen) pakete=("${bau[@]}" "${pruefung[@]}" file desktop-file-utils appstream groff-base man-db
                 bash-completion lintian devscripts locales) ;;
*) pakete=("${bau[@]}" "${pruefung[@]}") ;;
esac
if [[ "${1:-}" == bench ]]; then
    pakete+=(libjpeg-turbo-progs imagemagick libvips-tools time mate-backgrounds)
    # bench/farbkorpus.sh: the Adobe RGB profile it puts into the photos.
    pakete+=(icc-profiles-free)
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
# Drawing the program's PNG symbols from its SVG.
if [[ "${1:-}" == symbole ]]; then
    pakete+=(librsvg2-bin)
fi

fehlend=()
for p in "${pakete[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || fehlend+=("$p")
done
als_root=()
if [[ $(id -u) -ne 0 ]]; then als_root=(sudo); fi
if [[ ${#fehlend[@]} -gt 0 ]]; then
    echo "Installiere: ${fehlend[*]}"
    "${als_root[@]}" apt-get update -qq
    # Other builds may be installing at the same time: wait for dpkg's lock.
    DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${fehlend[@]}"
fi

# The locales of the tests, made only when one is missing.
if [[ "${1:-}" == pruefen ]]; then
    vorhanden=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
    neu=()
    for l in de_DE en_US; do
        grep -qxi "$l.utf-\?8" <<<"$vorhanden" || neu+=("$l.UTF-8 UTF-8")
    done
    if [[ ${#neu[@]} -gt 0 ]]; then
        echo "Erzeuge die Locales: ${neu[*]}"
        for zeile in "${neu[@]}"; do
            grep -qx "$zeile" /etc/locale.gen 2>/dev/null || echo "$zeile" | "${als_root[@]}" tee -a /etc/locale.gen >/dev/null
        done
        "${als_root[@]}" locale-gen >/dev/null
    fi
fi
