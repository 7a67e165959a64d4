#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package of the checkout's last commit with
# dpkg-buildpackage, and from it the binary packages quendrix-batch and
# quendrix with their debug packages (-dbgsym). It works in a copy: the
# upstream tarball is made from the commit (without debian/), unpacked,
# and debian/ put beside it, as in an unpacked source package; the checkout
# stays as it is. The results (.dsc, tarballs, .changes, .buildinfo, .deb)
# land in AUSGABE.
# Usage: scripts/quellpaket.sh AUSGABE [dpkg-buildpackage options]
#   e.g. DEB_BUILD_OPTIONS=nocheck scripts/quellpaket.sh /tmp/pakete
set -euo pipefail

quelle=$(cd "$(dirname "$0")/.." && pwd)
ausgabe=${1:?Aufruf: scripts/quellpaket.sh AUSGABE [Optionen von dpkg-buildpackage]}
shift
mkdir -p "$ausgabe"
ausgabe=$(cd "$ausgabe" && pwd)

version=$(dpkg-parsechangelog -l "$quelle/debian/changelog" -S Version)
upstream=${version%-*}
arbeit=$(mktemp -d "${TMPDIR:-/tmp}/quendrix-quellpaket-XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

# The upstream tarball: every file of the commit but debian/. git archive
# gives its members the commit's time, so the same commit gives the same
# bytes.
orig="$arbeit/quendrix_$upstream.orig.tar.xz"
git -C "$quelle" archive --format=tar --prefix="quendrix-$upstream/" HEAD -- . ':(exclude)debian' | xz -6 -T1 >"$orig"
tar -xf "$orig" -C "$arbeit"
git -C "$quelle" archive --format=tar HEAD debian | tar -xf - -C "$arbeit/quendrix-$upstream"

(cd "$arbeit/quendrix-$upstream" && dpkg-buildpackage -us -uc "$@")
rm -rf "$arbeit/quendrix-$upstream"
mv "$arbeit"/* "$ausgabe"/
ls "$ausgabe"
