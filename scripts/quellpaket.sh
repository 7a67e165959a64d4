#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package of the checkout's last commit with
# dpkg-buildpackage, and from it the binary packages quendrix-batch and
# quendrix with their debug packages (-dbgsym). It works in a copy: the
# upstream tarball is made from the commit (without debian/), unpacked,
# and debian/ put beside it, as in an unpacked source package; the checkout
# stays as it is. The results (.dsc, tarballs, .changes, .buildinfo, .deb)
# land in AUSGABE.
#
# This script is the only maker of the upstream tarball. Its file COMMIT
# names the commit it was made from, and its version says which:
#   - the release, e.g. 1.3, when the commit's files outside debian/ are
#     those of the tag v1.3 (v and the upstream version of debian/changelog);
#     the tarball is then made from the tagged commit;
#   - otherwise a snapshot 1.3~git<date>.<hash> while v1.3 is not tagged
#     yet, 1.3+git<date>.<hash> after it (the commit's date in UTC and its
#     short hash), written as a new entry at the top of debian/changelog
#     in the copy. Two commits never share a version, and the same commit
#     gives the same bytes.
#
# Usage: scripts/quellpaket.sh AUSGABE [dpkg-buildpackage options]
#          e.g. DEB_BUILD_OPTIONS=nocheck scripts/quellpaket.sh /tmp/pakete
#        scripts/quellpaket.sh --nur-tarball AUSGABE
#          only the upstream tarball of a release, e.g. into .. of a clone,
#          for dpkg-buildpackage there
set -euo pipefail

nur_tarball=false
if [[ ${1:-} == --nur-tarball ]]; then
    nur_tarball=true
    shift
fi
quelle=$(cd "$(dirname "$0")/.." && pwd)
ausgabe=${1:?Aufruf: scripts/quellpaket.sh [--nur-tarball] AUSGABE [Optionen von dpkg-buildpackage]}
shift
mkdir -p "$ausgabe"
ausgabe=$(cd "$ausgabe" && pwd)
git() { command git -C "$quelle" "$@"; }

# The last commit, read once: a commit made while the script runs changes
# nothing of what it builds.
kopf=$(git rev-parse HEAD)
version=$(git show "$kopf":debian/changelog | dpkg-parsechangelog -l - -S Version)
upstream=${version%-*}
tag=v$upstream
if git rev-parse -q --verify "refs/tags/$tag^{commit}" >/dev/null &&
    git diff --quiet "$tag" "$kopf" -- . ':(exclude)debian'; then
    commit=$(git rev-parse "$tag^{commit}")
    schnappschuss=
else
    $nur_tarball && {
        echo "HEAD ist nicht die Version $upstream (Tag $tag): ein Schnappschuss entsteht nur mit make quellpaket." >&2
        exit 1
    }
    commit=$kopf
    if git rev-parse -q --verify "refs/tags/$tag" >/dev/null; then trenner=+; else trenner='~'; fi
    schnappschuss=$upstream${trenner}git$(TZ=UTC0 git log -1 --format=%cd --date=format-local:%Y%m%d "$kopf").$(git rev-parse --short=10 "$kopf")
    upstream=$schnappschuss
fi

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/quendrix-quellpaket-XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

# The upstream tarball: every file of the commit but debian/, and COMMIT.
# git archive gives its members the commit's time, so the same commit
# gives the same bytes.
orig="$arbeit/quendrix_$upstream.orig.tar.xz"
git archive --format=tar --prefix="quendrix-$upstream/" --add-virtual-file="quendrix-$upstream/COMMIT:$commit
" "$commit" -- . ':(exclude)debian' | xz -6 -T1 >"$orig"
if $nur_tarball; then
    mv "$orig" "$ausgabe"/
    ls "$ausgabe/quendrix_$upstream.orig.tar.xz"
    exit 0
fi
tar -xf "$orig" -C "$arbeit"
baum="$arbeit/quendrix-$upstream"
git archive --format=tar "$kopf" debian | tar -xf - -C "$baum"

if [[ -n $schnappschuss ]]; then
    wer=$(dpkg-parsechangelog -l "$baum/debian/changelog" -S Maintainer)
    wann=$(LC_ALL=C TZ=UTC0 git log -1 --format=%cd --date='format-local:%a, %d %b %Y %H:%M:%S +0000' "$kopf")
    {
        printf 'quendrix (%s-1) UNRELEASED; urgency=medium\n\n' "$schnappschuss"
        printf '  * Schnappschuss des Commits %s.\n\n' "$commit"
        printf ' -- %s  %s\n\n' "$wer" "$wann"
        cat "$baum/debian/changelog"
    } >"$arbeit/changelog"
    mv "$arbeit/changelog" "$baum/debian/changelog"
fi

(cd "$baum" && dpkg-buildpackage -us -uc "$@")
rm -rf "$baum"
mv "$arbeit"/* "$ausgabe"/
ls "$ausgabe"
