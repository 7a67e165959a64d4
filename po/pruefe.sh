#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text the sources mark for the catalogue has no translation in
# a language's catalogue, or only a fuzzy one, or when a catalogue keeps a
# text the sources no longer have. Prints the texts concerned.
# Usage: po/pruefe.sh <source tree> <work folder> <language>...
set -euo pipefail
quelle=$1 arbeit=$2
shift 2
mkdir -p "$arbeit"
cd "$quelle"
# The marks: N_("...") in the text tables, Uebersetze("...") and
# Mehrzahl("...", "...", n) where a text is translated in place.
quelldateien() { find platform engine image cli ui \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort; }
quelldateien > "$arbeit/dateien"
xgettext --force-po --from-code=UTF-8 --language=C++ --no-wrap --sort-output \
    --keyword= --keyword=N_ --keyword=Uebersetze --keyword=Mehrzahl:1,2 \
    --files-from="$arbeit/dateien" -o "$arbeit/quendrix.pot"
fehler=0
for sprache in "$@"; do
    msgmerge --force-po --quiet --no-fuzzy-matching --no-wrap -o "$arbeit/$sprache.po" "po/$sprache.po" "$arbeit/quendrix.pot"
    msgfmt --check -o /dev/null "$arbeit/$sprache.po"
    offen=$(msgattrib --force-po --untranslated --no-obsolete --no-wrap "$arbeit/$sprache.po" | grep -c '^msgid "' || true)
    unsicher=$(msgattrib --force-po --only-fuzzy --no-obsolete --no-wrap "$arbeit/$sprache.po" | grep -c '^msgid "' || true)
    veraltet=$(msgattrib --force-po --only-obsolete --no-wrap "$arbeit/$sprache.po" | grep -c '^#~ msgid "' || true)
    # msgattrib prints the header with any entry it prints.
    [[ $offen -gt 0 ]] && offen=$((offen - 1))
    [[ $unsicher -gt 0 ]] && unsicher=$((unsicher - 1))
    if [[ $offen -gt 0 || $unsicher -gt 0 || $veraltet -gt 0 ]]; then
        echo "po/$sprache.po: $offen ohne Übersetzung, $unsicher unsicher, $veraltet nicht mehr im Quelltext:"
        msgattrib --force-po --untranslated --no-obsolete --no-wrap "$arbeit/$sprache.po" | grep '^msgid "' | tail -n +2 || true
        msgattrib --force-po --only-fuzzy --no-obsolete --no-wrap "$arbeit/$sprache.po" | grep '^msgid "' | tail -n +2 || true
        msgattrib --force-po --only-obsolete --no-wrap "$arbeit/$sprache.po" | grep '^#~ msgid "' || true
        fehler=1
    fi
done
exit $fehler
