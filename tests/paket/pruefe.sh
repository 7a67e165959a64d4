#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of what the Debian packages ship. One mode per ctest entry; a mode
# whose tool is not installed ends with 77, which ctest shows as skipped
# (scripts/install-deps.sh paket installs them all).
#
#   pruefe.sh eintraege    PACKAGING_DIR
#   pruefe.sh metainfo     PACKAGING_DIR
#   pruefe.sh versionen    PACKAGING_DIR VERSION (also without Qt)
#   pruefe.sh texte        QUENDRIX_BATCH_TEXTE PACKAGING_DIR (also without Qt)
#   pruefe.sh handbuch     MAN_DIR QUENDRIX_BATCH [BASH_COMPLETION] (English pages in MAN_DIR, German in MAN_DIR/de)
#   pruefe.sh installation BUILD_DIR
#   pruefe.sh bauen        BUILD_DIR DEB_DIR
#   pruefe.sh inhalt       DEB_DIR VERSION
#   pruefe.sh helfer       DEB_DIR
#   pruefe.sh sprache      HELPER CATALOGUE_DIR
#   pruefe.sh haertung     DEB_DIR
#   pruefe.sh lintian      DEB_DIR
#   pruefe.sh aufraeumen   DEB_DIR
set -uo pipefail

UEBERSPRUNGEN=77
fehler=0

fehlt() { echo "FEHLER: $*"; fehler=1; }
ueberspringe() { echo "Übersprungen: $*"; exit $UEBERSPRUNGEN; }
braucht() { command -v "$1" >/dev/null 2>&1 || ueberspringe "$1 ist nicht installiert (scripts/install-deps.sh paket)."; }
ende() { [[ $fehler -eq 0 ]] && echo "Alles in Ordnung." ; exit $fehler; }

# The two packages.
PAKETE=(quendrix-batch quendrix)

# The one .deb of package NAME the build mode left in DEB_DIR, or a skip.
deb_in() {
    local debs=("$1/$2"_*.deb)
    [[ -f "${debs[0]}" ]] || ueberspringe "kein Paket $2 in $1 (das Bauen wurde übersprungen oder schlug fehl)."
    [[ ${#debs[@]} -eq 1 ]] || { echo "FEHLER: mehr als ein Paket $2 in $1"; exit 1; }
    printf '%s\n' "${debs[0]}"
}

# Both packages unpacked into one tree DEB_DIR/wurzel-MODE, as they are
# installed together (one tree per mode: ctest runs the modes side by side);
# prints the tree's usr folder.
entpackt() {
    local ziel=$1 paket deb
    braucht dpkg-deb
    rm -rf "$ziel/wurzel-$modus"
    for paket in "${PAKETE[@]}"; do
        deb=$(deb_in "$ziel" "$paket") || exit $?
        dpkg-deb -x "$deb" "$ziel/wurzel-$modus" || exit 1
    done
    printf '%s\n' "$ziel/wurzel-$modus/usr"
}

# Key=Wert from group GROUP (default [Desktop Entry]) of a desktop file.
schluessel() {
    awk -F= -v k="$2" -v gruppe="${3:-[Desktop Entry]}" '/^\[/{g=$0} g==gruppe && $1==k {sub(/^[^=]*=/,""); print; exit}' "$1"
}

# Every name a user reads has an English default and a German translation.
uebersetzt() {
    local datei=$1 gruppe=$2 k
    shift 2
    for k in "$@"; do
        [[ -n $(schluessel "$datei" "$k" "$gruppe") ]] || fehlt "$datei: $gruppe ohne $k."
        [[ -n $(schluessel "$datei" "${k}[de]" "$gruppe") ]] || fehlt "$datei: $gruppe ohne ${k}[de]."
    done
}

modus=${1:?Modus fehlt}
shift

case $modus in
eintraege)
    braucht desktop-file-validate
    quelle=$1
    # The program's menu entry is a freedesktop application entry: no
    # errors, no warnings. It claims no MIME type: folders stay with the
    # file manager, which offers Quendrix in its context menu instead.
    for datei in "$quelle"/*.desktop; do
        ausgabe=$(desktop-file-validate "$datei" 2>&1)
        if grep -E 'error|warning' <<<"$ausgabe"; then fehlt "$datei ist kein gültiger Menüeintrag."; fi
        [[ -z $(schluessel "$datei" MimeType) ]] || fehlt "$datei nennt MIME-Typen: $(schluessel "$datei" MimeType)"
        [[ $(schluessel "$datei" StartupWMClass) == quendrix ]] || fehlt "$datei: StartupWMClass ist nicht quendrix."
        uebersetzt "$datei" "[Desktop Entry]" GenericName Comment Keywords
    done
    # Dolphin's service menus are KDE's own kind (Type=Service), which the
    # validator rejects for the keys that make them work; anything else it
    # finds is a real fault.
    for datei in "$quelle"/dolphin/*.desktop; do
        ausgabe=$(desktop-file-validate "$datei" 2>&1 | grep -v 'but the type is "Service"')
        if grep -E 'error|warning' <<<"$ausgabe"; then fehlt "$datei ist kein gültiges Dienstmenü."; fi
        [[ $(schluessel "$datei" Type) == Service ]] || fehlt "$datei: Type ist nicht Service."
        aktionen=$(schluessel "$datei" Actions)
        [[ -n $aktionen ]] || fehlt "$datei nennt keine Aktion."
        IFS=';' read -ra liste <<<"$aktionen"
        for aktion in "${liste[@]}"; do
            [[ -n $aktion ]] || continue
            [[ -n $(schluessel "$datei" Exec "[Desktop Action $aktion]") ]] || fehlt "$datei: Aktion $aktion ohne Exec."
            uebersetzt "$datei" "[Desktop Action $aktion]" Name
        done
    done
    # Dolphin knows these keys of its own; any other X-KDE- key is a
    # misspelling it ignores without a word.
    bekannt='^X-KDE-(Priority|Submenu|MinNumberOfUrls|MaxNumberOfUrls|Protocols|RequiredNumberOfUrls|ServiceTypes|Show-In-Desktop|AuthorizeAction)$'
    while IFS= read -r schluessel_name; do
        [[ $schluessel_name =~ $bekannt ]] || fehlt "Dienstmenü mit dem Schlüssel $schluessel_name, den Dolphin nicht kennt."
    done < <(grep -ohE '^X-KDE-[^=]*' "$quelle"/dolphin/*.desktop)
    # Opening takes one folder: Dolphin offers it only for one.
    [[ $(schluessel "$quelle/dolphin/quendrix-oeffnen.desktop" X-KDE-MaxNumberOfUrls) == 1 ]] ||
        fehlt "das Dienstmenü zum Öffnen gilt nicht nur für einen Ordner."
    # The freedesktop file-manager actions (PCManFM, Caja): an action with
    # its profiles, each for folders and with a command.
    for datei in "$quelle"/dateimanager/*.desktop; do
        [[ $(schluessel "$datei" Type) == Action ]] || fehlt "$datei: Type ist nicht Action."
        uebersetzt "$datei" "[Desktop Entry]" Name
        # PCManFM shows a tooltip in place of the name.
        [[ -z $(schluessel "$datei" Tooltip) ]] || fehlt "$datei: PCManFM zeigt Tooltip statt Name."
        profile=$(schluessel "$datei" Profiles)
        [[ -n $profile ]] || fehlt "$datei nennt kein Profil."
        IFS=';' read -ra liste <<<"$profile"
        for profil in "${liste[@]}"; do
            [[ -n $profil ]] || continue
            [[ -n $(schluessel "$datei" Exec "[X-Action-Profile $profil]") ]] || fehlt "$datei: Profil $profil ohne Exec."
            [[ $(schluessel "$datei" MimeTypes "[X-Action-Profile $profil]") == "inode/directory;" ]] ||
                fehlt "$datei: Profil $profil gilt nicht für Ordner."
            # A selection count is an operator and a number ("==1" reads
            # "= 1"); Caja ignores a profile whose count it cannot read.
            anzahl=$(schluessel "$datei" SelectionCount "[X-Action-Profile $profil]")
            [[ -z $anzahl || $anzahl =~ ^[\<\>=][0-9]+$ ]] || fehlt "$datei: SelectionCount=$anzahl ist keine Anzahl mit Vergleich."
        done
    done
    # Nemo's actions: for folders, with a command.
    for datei in "$quelle"/nemo/*.nemo_action; do
        g="[Nemo Action]"
        uebersetzt "$datei" "$g" Name Comment
        [[ -n $(schluessel "$datei" Exec "$g") ]] || fehlt "$datei ohne Exec."
        [[ $(schluessel "$datei" Extensions "$g") == "dir;" ]] || fehlt "$datei gilt nicht für Ordner."
    done
    # Nemo shows its actions in the order of their file names: shrinking
    # alone comes right before shrinking with subfolders.
    reihe=$(cd "$quelle/nemo" && for datei in $(LC_ALL=C ls -- *.nemo_action); do schluessel "$datei" "Name[de]" "[Nemo Action]"; done)
    [[ $(grep -A1 -x 'JPG-Fotos verkleinern' <<<"$reihe" | tail -n1) == 'JPG-Fotos verkleinern mit Unterordnern' ]] ||
        fehlt "Nemo zeigt die Aktionen in dieser Reihe: $(tr '\n' ',' <<<"$reihe")"
    # Thunar's "Send To" entries: applications for folders, valid as such,
    # shown only where their program is installed.
    for datei in "$quelle"/thunar/*.desktop; do
        ausgabe=$(desktop-file-validate "$datei" 2>&1)
        if grep -E 'error|warning' <<<"$ausgabe"; then fehlt "$datei ist kein gültiger Eintrag für „Senden an“."; fi
        [[ $(schluessel "$datei" Type) == Application ]] || fehlt "$datei: Type ist nicht Application."
        [[ $(schluessel "$datei" MimeType) == "inode/directory;" ]] || fehlt "$datei gilt nicht für Ordner."
        uebersetzt "$datei" "[Desktop Entry]" Name
        befehl=$(schluessel "$datei" Exec)
        [[ -n $befehl && $(schluessel "$datei" TryExec) == "${befehl%% *}" ]] || fehlt "$datei: TryExec nennt nicht, was Exec startet."
    done
    # Thunar sorts its "Send To" entries by their names as the language
    # sorts words, spaces and punctuation left out: shrinking alone comes
    # before shrinking with subfolders.
    wort() { schluessel "$quelle/thunar/$1" "Name[de]" | tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]'; }
    allein=$(wort quendrix-verkleinern.desktop) baum=$(wort quendrix-verkleinern-mit-unterordnern.desktop)
    [[ $allein < $baum ]] || fehlt "Thunar zeigt „mit Unterordnern“ vor dem Eintrag ohne."
    # Every file manager calls the helper with --dateimanager last, so a
    # folder named like an option (-h, --nautilus, -r) is taken as a folder.
    while IFS= read -r zeile; do
        [[ $zeile == "Exec=quendrix-verkleinern --dateimanager %F" ||
           $zeile == "Exec=quendrix-verkleinern --mit-unterordnern --dateimanager %F" ]] ||
            fehlt "Aufruf ohne --dateimanager am Ende: $zeile"
    done < <(grep -rh '^Exec=quendrix-verkleinern' "$quelle"/dolphin "$quelle"/dateimanager "$quelle"/nemo "$quelle"/thunar)
    # Every file manager offers shrinking a folder alone and with its
    # subfolders, and the German name tells the two apart.
    for fm in dolphin dateimanager nemo thunar; do
        # Name[de] and Exec of each entry: a group with a command, named by
        # its own Name[de] or else by that of its file (a file-manager
        # action names itself in [Desktop Entry], its command in a profile).
        eintraege=$(awk -F= 'function gruppe() { if (e != "") print n "|" e; e = "" }
                             FNR == 1 { gruppe(); n = "" } /^\[/ { gruppe() } END { gruppe() }
                             $1 == "Name[de]" { n = substr($0, 10) } $1 == "Exec" { e = substr($0, 6) }' "$quelle/$fm"/*)
        for art in "" "--mit-unterordnern "; do
            name=$(grep -F "|quendrix-verkleinern ${art}--dateimanager %F" <<<"$eintraege" | cut -d'|' -f1)
            if [[ -z $name ]]; then fehlt "$fm: kein Eintrag, der quendrix-verkleinern ${art}--dateimanager aufruft."; continue; fi
            if [[ -n $art ]]; then
                [[ $name == *"mit Unterordnern"* ]] || fehlt "$fm: der Eintrag mit Unterordnern heißt $name."
            else
                [[ $name != *Unterordner* ]] || fehlt "$fm: der Eintrag ohne Unterordner heißt $name."
            fi
        done
    done
    # Opening takes one folder in every file manager.
    [[ $(schluessel "$quelle/dateimanager/quendrix-oeffnen.desktop" SelectionCount "[X-Action-Profile ordner]") == "=1" ]] ||
        fehlt "die Aktion zum Öffnen gilt nicht nur für einen Ordner."
    ende
    ;;

metainfo)
    braucht appstreamcli
    for datei in "$1"/*.metainfo.xml; do
        # Without network: no web address is fetched.
        if ! appstreamcli validate --no-net --explain "$datei"; then fehlt "$datei ist ungültig."; fi
    done
    ende
    ;;

versionen)
    quelle=$1 version=$2
    # The newest release named for software centres and in the package's
    # changelog is the version the project builds.
    meta=$(grep -o '<release [^>]*version="[^"]*"' "$quelle"/*.metainfo.xml | head -n1 | sed 's/.*version="\([^"]*\)"/\1/')
    [[ $meta == "$version" ]] || fehlt "neueste Version in der Metainfo ist '$meta', das Projekt hat $version."
    chlog=$(head -n1 "$quelle/changelog" | sed -n 's/^quendrix (\([^)]*\)).*/\1/p')
    [[ $chlog == "$version" ]] || fehlt "neueste Version im changelog ist '$chlog', das Projekt hat $version."
    # The source package: the release (1.3-1) or a snapshot of a commit
    # before it (1.3~git...) or after it (1.3+git...), which
    # scripts/quellpaket.sh writes into the copy it builds. The upstream
    # tarball has no debian/.
    debian="$quelle/../debian/changelog"
    if [[ -f $debian ]]; then
        paket=$(head -n1 "$debian" | sed -n 's/^quendrix (\([^)]*\)).*/\1/p')
        [[ ${paket%-*} =~ ^${version//./\\.}([~+]git[0-9]{8}\.[0-9a-f]+)?$ ]] ||
            fehlt "neueste Version in debian/changelog ist '$paket', das Projekt hat $version."
    fi
    ende
    ;;

texte)
    werkzeug=$1 quelle=$2
    # The man page and the completion the packages install are kept
    # written out; they must be what the list of options gives now.
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    # The English page in erzeugt/, the German one in erzeugt/de/.
    mkdir -p "$tmp/de"
    "$werkzeug" handbuch en "$quelle/man/en/quendrix-batch.1.in" "$tmp/quendrix-batch.1.in" || fehlt "$werkzeug handbuch en schlug fehl."
    "$werkzeug" handbuch de "$quelle/man/quendrix-batch.1.in" "$tmp/de/quendrix-batch.1.in" || fehlt "$werkzeug handbuch de schlug fehl."
    "$werkzeug" vervollstaendigung "$tmp/quendrix-batch.bash" || fehlt "$werkzeug vervollstaendigung schlug fehl."
    for datei in quendrix-batch.1.in de/quendrix-batch.1.in quendrix-batch.bash; do
        if ! diff -u "$quelle/erzeugt/$datei" "$tmp/$datei"; then
            fehlt "packaging/erzeugt/$datei ist nicht, was die Liste der Optionen ergibt: make texte schreibt sie neu."
        fi
    done
    ende
    ;;

handbuch)
    mandir=$1 batch=$2 vervollstaendigung=${3:+$(readlink -f "$3")}
    # Rendered the way man shows them; every message of groff is a fault
    # (a broken macro, a line it cannot set).
    if command -v man >/dev/null 2>&1; then
        zeige() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$1"; }
    elif command -v groff >/dev/null 2>&1; then
        zeige() { LC_ALL=C.UTF-8 groff -k -ww -man -Tutf8 -rLL=80n "$1"; }
    else
        ueberspringe "weder man noch groff ist installiert."
    fi
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/de"
    for seite in "$mandir"/*.1 "$mandir"/de/*.1; do
        name=$(basename "$seite" .1)
        [[ $seite == "$mandir/de/"* ]] && name="de/$name"
        zeige "$seite" 2>"$tmp/$name.fehler" | col -b | sed 's/\xe2\x80\x90\|\xe2\x88\x92/-/g' >"$tmp/$name.txt"
        if [[ -s "$tmp/$name.fehler" ]]; then cat "$tmp/$name.fehler"; fehlt "$seite: Meldungen beim Setzen."; fi
        grep -q '^\(NAME\|BEZEICHNUNG\)' "$tmp/$name.txt" || fehlt "$seite: keine Überschrift NAME oder BEZEICHNUNG."
    done
    [[ -f $tmp/de/quendrix-batch.txt ]] || fehlt "keine deutsche Handbuchseite von quendrix-batch in $mandir/de."
    grep -q '^BEZEICHNUNG' "$tmp/de/quendrix-batch.txt" || fehlt "die deutsche Handbuchseite von quendrix-batch ist nicht deutsch."
    grep -q '^NAME' "$tmp/quendrix-batch.txt" || fehlt "die Handbuchseite von quendrix-batch in $mandir ist nicht englisch."
    # --help, the man page and the bash completion name the same options:
    # all three are made from one list, and this notices when one of them
    # is no longer (a stale build, a text written by hand). Once for each
    # language: its --help, its page, the headings and words of its page.
    vergleiche() {
        local sprache=$1 seite=$2 optionen_kopf=$3 uebersicht_kopf=$4 beschreibung_kopf=$5 anhalten_kopf=$6 \
              rueckgabe_kopf=$7 strg=$8 rueckgabewerte=$9 hilfe aus_hilfe aus_seite aus_aufruf aus_uebersicht
        hilfe=$(LANG=$sprache LC_ALL= LC_MESSAGES= LANGUAGE= "$batch" --help) || fehlt "$batch --help schlug fehl ($sprache)."
        optionen() { grep -oE -- '(^|[ ,])--?[a-z][a-z-]*|(^| )--( |$)' | tr -d ' ,' | sort -u; }
        aus_hilfe=$(grep -E '^  -' <<<"$hilfe" | sed -E 's/^  (-[^ ,]*( [A-Z]+)?(, -[a-z])?).*/\1/' | optionen)
        aus_seite=$(sed -n "/^$optionen_kopf/,/^[A-ZÄÖÜ]/p" "$seite" | grep -E '^       -' | sed -E 's/^ +//; s/ [A-Z]+$//' | optionen)
        aus_aufruf=$(sed -n '1,/^$/p' <<<"$hilfe" | grep -oE '\[--?[a-z-]*' | tr -d '[' | sort -u)
        aus_uebersicht=$(sed -n "/^$uebersicht_kopf/,/^$beschreibung_kopf/p" "$seite" | grep -oE '\[--?[a-z-]*' | tr -d '[' | sort -u)
        [[ -n $aus_hilfe ]] || fehlt "--help nennt keine Optionen ($sprache)."
        [[ $aus_hilfe == "$aus_seite" ]] ||
            fehlt "--help und Handbuchseite nennen verschiedene Optionen ($sprache): $(diff <(echo "$aus_hilfe") <(echo "$aus_seite") | grep '^[<>]' | tr '\n' ' ')"
        [[ $aus_aufruf == "$aus_uebersicht" ]] ||
            fehlt "die Aufrufzeile von --help und die $uebersicht_kopf der Handbuchseite weichen ab: $(diff <(echo "$aus_aufruf") <(echo "$aus_uebersicht") | grep '^[<>]' | tr '\n' ' ')"
        if [[ -n $vervollstaendigung ]]; then
            # What bash offers after "quendrix-batch -", after a value option
            # and after "--".
            biete() {
                bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quendrix_batch; printf "%s\n" "${COMPREPLY[@]}"' \
                    _ "$vervollstaendigung" "$@"
            }
            aus_vervollstaendigung=$(cd "$tmp" && biete quendrix-batch - | sort -u)
            [[ $aus_hilfe == "$aus_vervollstaendigung" ]] ||
                fehlt "--help und die Bash-Vervollständigung nennen verschiedene Optionen: $(diff <(echo "$aus_hilfe") <(echo "$aus_vervollstaendigung") | grep '^[<>]' | tr '\n' ' ')"
            mkdir -p "$tmp/-Fotos"
            [[ -z $(cd "$tmp" && biete quendrix-batch --kb '') ]] || fehlt "nach --kb bietet die Vervollständigung etwas an."
            [[ $(cd "$tmp" && biete quendrix-batch -- -F) == "-Fotos" ]] || fehlt "nach -- bietet die Vervollständigung den Ordner -Fotos nicht an."
        fi
        # Ctrl+C: the first sentence of --help is the man page's.
        anhalten=$(grep -m1 "^$strg" <<<"$hilfe")
        [[ -n $anhalten ]] || fehlt "--help sagt nichts über $strg ($sprache)."
        sed -n "/^$anhalten_kopf/,/^[A-ZÄÖÜ]/p" "$seite" | tr -s ' \t\n' '   ' | grep -qF -- "$anhalten" ||
            fehlt "die Handbuchseite sagt über $strg nicht: $anhalten"
        rueckgabe=$(sed -n "/^$rueckgabe_kopf/,/^[A-Z]/p" "$seite")
        # The list of --help runs from its first word to the end of its
        # paragraph, over several lines.
        codes=$(sed -n "/$rueckgabewerte/,/^\$/p" <<<"$hilfe" | grep -oE '\b[0-9]+\b')
        [[ -n $codes ]] || fehlt "--help nennt keine Rückgabewerte ($sprache)."
        for code in $codes; do
            grep -qE "^ +$code +" <<<"$rueckgabe" || fehlt "der Rückgabewert $code ist auf der Handbuchseite nicht beschrieben ($sprache)."
        done
    }
    vergleiche C "$tmp/de/quendrix-batch.txt" OPTIONEN ÜBERSICHT BESCHREIBUNG ANHALTEN RÜCKGABEWERT 'Strg+C' 'Rückgabewerte:'
    vergleiche en_US.UTF-8 "$tmp/quendrix-batch.txt" OPTIONS SYNOPSIS DESCRIPTION STOPPING 'EXIT STATUS' 'Ctrl+C' 'Exit status:'
    ende
    ;;

installation)
    build=$1
    braucht cmake
    # `cmake --install` under a prefix other than /usr (a user's ~/.local,
    # here with a space in it), then `make uninstall`'s script.
    tmp=$(mktemp -d) || exit 1
    # The lists of a `make install` in the build folder are set aside and
    # put back at the end; the test's own go to a folder of their own.
    listen=(install_manifest.txt install_ordner.txt)
    mkdir -p "$tmp/gerettet" "$tmp/liste"
    for l in "${listen[@]}"; do [[ -e $build/$l ]] && mv "$build/$l" "$tmp/gerettet/"; done
    zurueck() {
        for l in "${listen[@]}"; do
            [[ -e $build/$l ]] && mv "$build/$l" "$tmp/liste/"
            [[ -e $tmp/gerettet/$l ]] && mv "$tmp/gerettet/$l" "$build/"
        done
    }
    trap 'zurueck; rm -rf "$tmp"' EXIT
    praefix="$tmp/mein zuhause/.local"
    mkdir -p "$tmp/mein zuhause"
    cmake --install "$build" --prefix "$praefix" >"$tmp/install.log" 2>&1
    code=$?
    zurueck
    if [[ $code -ne 0 ]]; then cat "$tmp/install.log"; fehlt "cmake --install schlug fehl."; ende; fi
    s="$praefix/share"
    for datei in bin/quendrix bin/quendrix-batch bin/quendrix-verkleinern \
                 share/kio/servicemenus/quendrix-verkleinern.desktop share/kio/servicemenus/quendrix-oeffnen.desktop; do
        [[ -x "$praefix/$datei" ]] || fehlt "$datei fehlt oder ist nicht ausführbar."
    done
    # Every command a menu entry or an action starts is the installed
    # program, by its full path (quoted: the path has a space).
    anzahl=0
    while IFS= read -r zeile; do
        anzahl=$((anzahl + 1))
        datei=${zeile%%:*} befehl=${zeile#*:}
        case $befehl in
            TryExec=*) pfad=${befehl#TryExec=} ;;
            Exec=\"*) pfad=${befehl#Exec=\"}; pfad=${pfad%%\"*} ;;
            *) fehlt "${datei#"$praefix"/}: $befehl nennt keinen vollen Pfad."; continue ;;
        esac
        [[ -x $pfad && $pfad == "$praefix/bin/"* ]] || fehlt "${datei#"$praefix"/}: $befehl startet kein installiertes Programm."
    done < <(grep -r -E '^(Try)?Exec=' "$s/applications" "$s/kio" "$s/file-manager" "$s/nemo" "$s/Thunar")
    [[ $anzahl -ge 14 ]] || fehlt "nur $anzahl Exec-Zeilen gefunden."
    [[ -f "$s/icons/hicolor/48x48/apps/quendrix.png" ]] || fehlt "das Symbol fehlt."
    # The helper finds the catalogue beside its bin/.
    if command -v gettext >/dev/null; then
        hilfe=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u TEXTDOMAINDIR LANG=en_US.UTF-8 "$praefix/bin/quendrix-verkleinern" --help)
        [[ $hilfe == "Usage: "* ]] || fehlt "quendrix-verkleinern spricht unter en_US kein Englisch: $(head -n1 <<<"$hilfe")"
    fi
    if command -v update-desktop-database >/dev/null; then
        [[ -f "$s/applications/mimeinfo.cache" ]] || fehlt "die Datenbank der Menüeinträge wurde nicht angelegt."
    fi
    # The uninstall leaves nothing behind, not even the folders.
    cmake -DBAUORDNER="$tmp/liste" -P "$(dirname "$0")/../../packaging/Deinstallation.cmake" >"$tmp/uninstall.log" 2>&1 ||
        { cat "$tmp/uninstall.log"; fehlt "die Deinstallation schlug fehl."; }
    rest=$(find "$tmp/mein zuhause" -mindepth 1)
    [[ -z $rest ]] || fehlt "nach der Deinstallation ist noch da: $rest"
    [[ ! -e "$tmp/liste/install_manifest.txt" ]] || fehlt "die Liste der Installation blieb."
    ende
    ;;

bauen)
    build=$1 ziel=$2
    braucht dpkg-deb
    braucht dpkg-shlibdeps
    braucht file
    braucht cpack
    rm -rf "$ziel"
    mkdir -p "$ziel" || exit 1
    # cpack first brings the build up to date (nothing to do after a build).
    if ! cpack --config "$build/CPackConfig.cmake" -B "$ziel" >"$ziel/cpack.log" 2>&1; then
        cat "$ziel/cpack.log"
        fehlt "cpack schlug fehl."
    fi
    for paket in "${PAKETE[@]}"; do deb_in "$ziel" "$paket" >/dev/null; done
    ende
    ;;

inhalt)
    ziel=$1 version=$2
    braucht dpkg-deb
    braucht readelf
    steuerung="$(dirname "$0")/../../debian/control"
    # Field FIELD of binary package PACKAGE in debian/control, its lines
    # joined as dpkg-deb -f shows a built package's.
    steuerfeld() {
        awk -v p="$1" -v f="$2" '/^$/ { aktiv = 0 } /^Package:/ { aktiv = ($2 == p) }
                                 /^[^ \t]/ { drin = aktiv && index($0, f ":") == 1; if (drin) { sub(/^[^:]*: */, ""); print; next } }
                                 drin && /^[ \t]/ { print }' "$steuerung" |
            tr '\n' ' ' | sed -E 's/[ \t]+/ /g; s/ ,/,/g; s/^ //; s/ $//'
    }
    for paket in "${PAKETE[@]}"; do
        deb=$(deb_in "$ziel" "$paket") || exit $?
        feld() { dpkg-deb -f "$deb" "$1"; }
        [[ $(feld Package) == "$paket" ]] || fehlt "Paketname ist '$(feld Package)' statt $paket."
        [[ $(feld Version) == "$version" ]] || fehlt "$paket: Version ist '$(feld Version)', das Projekt hat $version."
        [[ $(feld Section) == graphics ]] || fehlt "$paket: Bereich ist '$(feld Section)'."
        if command -v dpkg >/dev/null 2>&1; then
            [[ $(feld Architecture) == $(dpkg --print-architecture) ]] || fehlt "$paket: Architektur ist '$(feld Architecture)'."
        fi
        abh=$(feld Depends)
        namen=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$abh")
        # The libraries the programs link come from dpkg-shlibdeps; the
        # command's package names no Qt library.
        case $paket in
            quendrix-batch)
                for p in libjpeg62-turbo libexif12 liblcms2-2 libstdc++6 gettext-base; do
                    grep -qxF "$p" <<<"$namen" || fehlt "$paket: Depends nennt $p nicht: $abh"
                done
                if grep -qi 'qt' <<<"$namen"; then fehlt "$paket hängt von Qt ab: $abh"; fi
                ;;
            quendrix)
                for p in libqt6widgets6 libstdc++6 qt6-qpa-plugins; do
                    grep -qxF "$p" <<<"$namen" || fehlt "$paket: Depends nennt $p nicht: $abh"
                done
                grep -qF "quendrix-batch (= $version)" <<<"$abh" || fehlt "$paket hängt nicht von quendrix-batch $version ab: $abh"
                ;;
        esac
        # The synopsis is the package's own.
        [[ -n $(feld Description | head -n1) ]] || fehlt "$paket ohne Beschreibung."
        # What it recommends and suggests is what the source package's
        # binary package of the same name has (the upstream tarball has no
        # debian/).
        if [[ -f $steuerung ]]; then
            for f in Recommends Suggests; do
                [[ $(feld "$f") == "$(steuerfeld "$paket" "$f")" ]] ||
                    fehlt "$paket: $f ist '$(feld "$f")', in debian/control '$(steuerfeld "$paket" "$f")'."
            done
        fi
    done
    # Who holds what.
    inhalt() { dpkg-deb -c "$(deb_in "$ziel" "$1")" | awk '{print $NF}' | sed 's|^\./|/|'; }
    batch=$(inhalt quendrix-batch) desktop=$(inhalt quendrix)
    for datei in /usr/bin/quendrix-batch /usr/bin/quendrix-verkleinern /usr/share/man/man1/quendrix-batch.1.gz \
                 /usr/share/man/man1/quendrix-verkleinern.1.gz /usr/share/man/de/man1/quendrix-batch.1.gz \
                 /usr/share/man/de/man1/quendrix-verkleinern.1.gz /usr/share/bash-completion/completions/quendrix-batch \
                 /usr/share/kio/servicemenus/quendrix-verkleinern.desktop \
                 /usr/share/file-manager/actions/quendrix-verkleinern.desktop \
                 /usr/share/nemo/actions/quendrix-2-verkleinern.nemo_action \
                 /usr/share/file-manager/actions/quendrix-verkleinern-mit-unterordnern.desktop \
                 /usr/share/nemo/actions/quendrix-3-verkleinern-mit-unterordnern.nemo_action \
                 /usr/share/Thunar/sendto/quendrix-verkleinern.desktop \
                 /usr/share/Thunar/sendto/quendrix-verkleinern-mit-unterordnern.desktop \
                 /usr/share/doc/quendrix-batch/copyright /usr/share/doc/quendrix-batch/changelog.gz \
                 /usr/share/locale/en/LC_MESSAGES/quendrix.mo; do
        grep -qxF "$datei" <<<"$batch" || fehlt "quendrix-batch enthält $datei nicht."
    done
    for datei in /usr/bin/quendrix /usr/share/applications/de.quendrix.Quendrix.desktop \
                 /usr/share/metainfo/de.quendrix.Quendrix.metainfo.xml /usr/share/man/man1/quendrix.1.gz \
                 /usr/share/man/de/man1/quendrix.1.gz \
                 /usr/share/kio/servicemenus/quendrix-oeffnen.desktop /usr/share/file-manager/actions/quendrix-oeffnen.desktop \
                 /usr/share/nemo/actions/quendrix-1-oeffnen.nemo_action /usr/share/icons/hicolor/scalable/apps/quendrix.svg \
                 /usr/share/Thunar/sendto/quendrix-oeffnen.desktop \
                 /usr/share/doc/quendrix/copyright /usr/share/doc/quendrix/changelog.gz; do
        grep -qxF "$datei" <<<"$desktop" || fehlt "quendrix enthält $datei nicht."
    done
    doppelt=$(sort <(grep -v '/$' <<<"$batch") <(grep -v '/$' <<<"$desktop") | uniq -d)
    [[ -z $doppelt ]] || fehlt "in beiden Paketen: $doppelt"

    u=$(entpackt "$ziel") || exit $?
    wurzel="$ziel/wurzel-$modus"
    # Each PNG has the size its theme folder promises.
    for groesse in 16 22 24 32 48 64 128 256; do
        png="$u/share/icons/hicolor/${groesse}x${groesse}/apps/quendrix.png"
        if [[ ! -f $png ]]; then fehlt "${png#"$wurzel"} fehlt."; continue; fi
        breite=$(( $(od -An -tu4 --endian=big -j16 -N4 "$png") ))
        hoehe=$(( $(od -An -tu4 --endian=big -j20 -N4 "$png") ))
        [[ "$breite x $hoehe" == "$groesse x $groesse" ]] || fehlt "${png#"$wurzel"} ist $breite x $hoehe Pixel groß."
    done
    # What the menu entry and the actions start and show is in the
    # packages, started by name as Debian wants it.
    for datei in "$u"/share/applications/*.desktop "$u"/share/kio/servicemenus/*.desktop \
                 "$u"/share/file-manager/actions/*.desktop "$u"/share/nemo/actions/*.nemo_action \
                 "$u"/share/Thunar/sendto/*.desktop; do
        while read -r befehl; do
            [[ -x "$u/bin/$befehl" ]] || fehlt "${datei#"$wurzel"} startet $befehl, das nicht im Paket ist."
        done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$datei")
        while read -r symbol; do
            [[ -f "$u/share/icons/hicolor/scalable/apps/$symbol.svg" ]] || fehlt "${datei#"$wurzel"} zeigt das Symbol $symbol, das nicht im Paket ist."
        done < <(sed -n 's/^Icon\(-Name\)\?=//p' "$datei")
        [[ ! -x $datei ]] || fehlt "${datei#"$wurzel"} ist ausführbar."
    done
    meta="$u/share/metainfo/de.quendrix.Quendrix.metainfo.xml"
    id=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$meta")
    [[ -f "$u/share/applications/$id" ]] || fehlt "die Metainfo startet $id, das nicht im Paket ist."
    for befehl in $(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$meta"); do
        [[ -x "$u/bin/$befehl" ]] || fehlt "die Metainfo nennt den Befehl $befehl, der nicht im Paket ist."
    done
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$meta" || fehlt "die Metainfo nennt die Lizenz nicht."
    # The copyright file is machine-readable and names the licence.
    for paket in "${PAKETE[@]}"; do
        c="$u/share/doc/$paket/copyright"
        head -n1 "$c" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            fehlt "$c ist nicht maschinenlesbar."
        grep -q '^License: GPL-3+$' "$c" || fehlt "$c nennt GPL-3+ nicht."
    done
    # No RUNPATH or RPATH: every library is a system library.
    for programm in quendrix quendrix-batch; do
        pfade=$(readelf -d "$u/bin/$programm" | grep -E 'RUNPATH|RPATH')
        [[ -z $pfade ]] || fehlt "/usr/bin/$programm trägt $pfade"
    done

    # The installed command runs from the unpacked tree.
    ausgabe=$("$u/bin/quendrix-batch" --version 2>&1)
    [[ $ausgabe == "quendrix-batch $version" ]] || fehlt "quendrix-batch --version sagt: $ausgabe"
    ende
    ;;

helfer)
    ziel=$1
    u=$(entpackt "$ziel") || exit $?
    # The file-manager helper, with notify-send replaced by a recorder.
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/bin"
    # One line per message; a line break inside one is written as \n.
    cat >"$tmp/bin/notify-send" <<'EOS'
#!/bin/sh
printf '%s|' "$@" | awk 'BEGIN { ORS = "\\n" } { print }' >>"$MELDUNGEN"
printf '\n' >>"$MELDUNGEN"
# Without a notification service notify-send fails; with one it tells
# the bubble's number when asked.
[ -z "${KEIN_DIENST:-}" ] || exit 1
case " $* " in *" --print-id "*) echo $(($(wc -l <"$MELDUNGEN") + 100)) ;; esac
EOS
    chmod +x "$tmp/bin/notify-send"
    export MELDUNGEN="$tmp/meldungen"
    # The texts below are the German ones.
    unset LANGUAGE LC_ALL LC_MESSAGES
    export LANG=C.UTF-8
    pfad="$tmp/bin:/usr/bin:/bin"
    helfer="$u/bin/quendrix-verkleinern"
    verkleinere() { env -u NAUTILUS_SCRIPT_CURRENT_URI PATH="$pfad" "$helfer" "$@" >"$tmp/ausgabe" 2>&1; }
    meldungen() { tr '\n' ' ' <"$MELDUNGEN"; }

    # A small file is copied byte for byte; the end is reported. The
    # helper finds quendrix-batch beside itself, not on PATH.
    mkdir -p "$tmp/klein"
    printf '\377\330\377\340' >"$tmp/klein/Foto.jpg"
    head -c 500 /dev/urandom >>"$tmp/klein/Foto.jpg"
    : >"$MELDUNGEN"
    verkleinere "$tmp/klein"; code=$?
    [[ $code -eq 0 ]] || { cat "$tmp/ausgabe"; fehlt "quendrix-verkleinern endete mit $code für einen Ordner mit einer kleinen Datei."; }
    cmp -s "$tmp/klein/Foto.jpg" "$tmp/klein/Komprimiert/klein_Foto.jpg" || fehlt "klein_Foto.jpg ist keine Kopie von Foto.jpg."
    grep -q 'Fertig!' "$MELDUNGEN" || fehlt "keine Meldung über das Ende: $(meldungen)"

    # A file above the target size that starts as a JPEG does, then noise:
    # it is decoded and fails; the error is reported as critical and the
    # command fails.
    mkdir -p "$tmp/kaputt"
    { printf '\xff\xd8\xff'; head -c 70000 /dev/urandom; } >"$tmp/kaputt/Kaputt.jpg"
    : >"$MELDUNGEN"
    verkleinere "$tmp/kaputt"; code=$?
    [[ $code -eq 1 ]] || fehlt "quendrix-verkleinern endete mit $code statt 1 für eine kaputte Datei."
    grep -q -- '--urgency=critical|.*Kaputt.jpg' "$MELDUNGEN" || fehlt "keine Fehlermeldung mit dem Dateinamen: $(meldungen)"

    # Files instead of folders are reported in one message, and the folders
    # beside them still run.
    rm -rf "$tmp/klein/Komprimiert"
    cp "$tmp/klein/Foto.jpg" "$tmp/klein/Zweites.jpg"
    : >"$MELDUNGEN"
    verkleinere --dateimanager "$tmp/klein/Foto.jpg" "$tmp/klein/Zweites.jpg" "$tmp/klein"; code=$?
    [[ $code -eq 1 ]] || fehlt "quendrix-verkleinern endete mit $code statt 1 für Dateien statt Ordnern."
    [[ $(grep -c 'keine Ordner: Foto.jpg, Zweites.jpg' "$MELDUNGEN") -eq 1 ]] || fehlt "keine Meldung über die Dateien: $(meldungen)"
    [[ -f "$tmp/klein/Komprimiert/klein_Foto.jpg" ]] || fehlt "der Ordner nach den Dateien wurde nicht verkleinert."

    # From a file manager every argument is a folder, whatever its name;
    # Nautilus passes the names of the selection in the folder it shows.
    for name in -- -rf -h --help --nautilus --nautilus-entfernen --dateimanager -r --mit-unterordnern; do
        for art in dateimanager nautilus; do
            rm -rf "$tmp/optionen" "$tmp/daten"
            mkdir -p "$tmp/optionen/$name"
            cp "$tmp/klein/Foto.jpg" "$tmp/optionen/$name/"
            : >"$MELDUNGEN"
            if [[ $art == dateimanager ]]; then
                (cd "$tmp/optionen" && XDG_DATA_HOME="$tmp/daten" verkleinere --dateimanager "$name"); code=$?
            else
                (cd "$tmp/optionen" && XDG_DATA_HOME="$tmp/daten" NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp/optionen" \
                    PATH="$pfad" "$helfer" "$name" >"$tmp/ausgabe" 2>&1); code=$?
            fi
            [[ $code -eq 0 && -f "$tmp/optionen/$name/Komprimiert/klein_Foto.jpg" ]] ||
                fehlt "$art: der Ordner $name wurde nicht verkleinert (Rückgabe $code): $(cat "$tmp/ausgabe")"
            [[ ! -e "$tmp/optionen/Komprimiert" && ! -e "$tmp/daten" ]] || fehlt "$art: $name wurde als Option gelesen."
        done
    done

    # Nautilus with nothing selected: the folder shown, which is the
    # script's working folder.
    rm -rf "$tmp/klein/Komprimiert"
    (cd "$tmp/klein" && NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp/klein" PATH="$pfad" "$helfer" >/dev/null 2>&1)
    [[ -f "$tmp/klein/Komprimiert/klein_Foto.jpg" ]] || fehlt "ohne Auswahl in Nautilus wurde der angezeigte Ordner nicht verkleinert."
    # Started by hand without a folder it does nothing and says so on
    # stderr; from a file manager also as a notification.
    : >"$MELDUNGEN"
    (cd "$tmp/klein" && verkleinere); code=$?
    [[ $code -eq 2 ]] || fehlt "quendrix-verkleinern ohne Ordner endete mit $code statt 2."
    grep -q 'Kein Ordner angegeben' "$tmp/ausgabe" || fehlt "ohne Ordner keine Meldung auf der Fehlerausgabe: $(cat "$tmp/ausgabe")"
    (cd "$tmp/klein" && verkleinere --dateimanager); code=$?
    [[ $code -eq 2 ]] || fehlt "quendrix-verkleinern --dateimanager ohne Ordner endete mit $code statt 2."
    [[ $(grep -c -- '--urgency=critical|.*Kein Ordner angegeben' "$MELDUNGEN") -eq 1 ]] ||
        fehlt "aus dem Dateimanager ohne Ordner keine eine Benachrichtigung: $(meldungen)"

    # A run that ends well but wrote to stderr: the notification of the end
    # shows the first lines and how many more there are. A stand-in
    # quendrix-batch beside a copy of the helper writes seven.
    mkdir -p "$tmp/attrappe"
    cp "$helfer" "$tmp/attrappe/"
    cat >"$tmp/attrappe/quendrix-batch" <<'EOS'
#!/bin/sh
for i in 1 2 3 4 5 6 7; do echo "Datei$i.jpg: übersprungen, keine JPEG-Datei" >&2; done
exit 0
EOS
    chmod +x "$tmp/attrappe/quendrix-batch"
    : >"$MELDUNGEN"
    env -u NAUTILUS_SCRIPT_CURRENT_URI PATH="$pfad" "$tmp/attrappe/quendrix-verkleinern" "$tmp/klein" >"$tmp/ausgabe" 2>&1; code=$?
    [[ $code -eq 0 ]] || fehlt "mit Hinweisen endete quendrix-verkleinern mit $code statt 0."
    fertig=$(grep 'Fertig!' "$MELDUNGEN")
    for erwartet in "komprimiert: klein/Komprimiert\\n\\nDatei1.jpg: übersprungen, keine JPEG-Datei\\n" \
                    "Datei5.jpg: übersprungen" "\\n… und 2 weitere Zeilen."; do
        [[ $fertig == *"$erwartet"* ]] || fehlt "die Meldung über das Ende nennt '$erwartet' nicht: $fertig"
    done
    [[ $fertig != *Datei6.jpg* ]] || fehlt "die Meldung über das Ende nennt mehr als fünf Zeilen: $fertig"

    # Two folders give two bubbles: the end of each replaces its start.
    mkdir -p "$tmp/zwei/a" "$tmp/zwei/b"
    cp "$tmp/klein/Foto.jpg" "$tmp/zwei/a/"
    cp "$tmp/klein/Foto.jpg" "$tmp/zwei/b/"
    : >"$MELDUNGEN"
    verkleinere --dateimanager "$tmp/zwei/a" "$tmp/zwei/b" || fehlt "zwei Ordner: $(cat "$tmp/ausgabe")"
    neue=$(grep -vc -- '--replace-id=' "$MELDUNGEN")
    [[ $neue -eq 2 ]] || fehlt "zwei Ordner geben $neue neue Blasen statt 2: $(meldungen)"
    for nummer in 1 3; do
        grep -q -- "--replace-id=$((nummer + 100))|.*Fertig!" "$MELDUNGEN" ||
            fehlt "das Ende ersetzt den Beginn in Zeile $nummer nicht: $(meldungen)"
    done

    # A folder named like an option of notify-send: its name comes after
    # "--" in every call, never among the options.
    mkdir -p "$tmp/optionsname/--icon=x.jpg"
    cp "$tmp/klein/Foto.jpg" "$tmp/optionsname/--icon=x.jpg/"
    : >"$MELDUNGEN"
    verkleinere --dateimanager "$tmp/optionsname/--icon=x.jpg" || fehlt "--icon=x.jpg: $(cat "$tmp/ausgabe")"
    [[ -s $MELDUNGEN ]] || fehlt "--icon=x.jpg: keine Meldung."
    while IFS= read -r zeile; do
        [[ $zeile == *"|--|"* ]] || { fehlt "Aufruf ohne --: $zeile"; continue; }
        [[ ${zeile%%|--|*} != *x.jpg* ]] || fehlt "der Name steht unter den Optionen: $zeile"
    done <"$MELDUNGEN"

    # Without a notification service the start is not shown and the end
    # comes in a window of whichever tool the desktop has; the names after
    # the tool's options. A PATH with nothing but the helper's tools and
    # the one stand-in.
    for werkzeug in kdialog zenity xmessage; do
        rm -rf "$tmp/nurdas" "$tmp/fenster"
        mkdir -p "$tmp/nurdas"
        # tr and mv for the stand-in.
        for t in sh sed head wc basename dirname readlink cat tr mv fold iconv; do ln -s "$(command -v "$t")" "$tmp/nurdas/$t"; done
        cp "$tmp/bin/notify-send" "$tmp/nurdas/"
        cat >"$tmp/nurdas/$werkzeug" <<'EOS'
#!/bin/sh
{ printf '%s|' "$@"; [ "$(basename "$0")" = xmessage ] && cat; } | tr '\n' ' ' >>"$FENSTER.teil"
mv "$FENSTER.teil" "$FENSTER"
EOS
        chmod +x "$tmp/nurdas/$werkzeug"
        : >"$MELDUNGEN"
        FENSTER="$tmp/fenster" KEIN_DIENST=1 PATH="$tmp/nurdas" "$helfer" --dateimanager "$tmp/optionsname/--icon=x.jpg" \
            >"$tmp/ausgabe" 2>&1 || fehlt "$werkzeug: $(cat "$tmp/ausgabe")"
        # The window may come after the helper has ended.
        for _ in $(seq 50); do [[ -e $tmp/fenster ]] && break; sleep 0.1; done
        fenster=$(cat "$tmp/fenster" 2>/dev/null)
        [[ $fenster == *"Fertig!"*"--icon=x.jpg/Komprimiert"* ]] || fehlt "$werkzeug zeigt das Ende nicht: '$fenster'"
        [[ $fenster != *Verkleinere* ]] || fehlt "$werkzeug zeigt den Beginn: '$fenster'"
        case $werkzeug in
            # A message box that stays until it is closed, its text inside
            # the option that takes it.
            kdialog) [[ $fenster == "--title=Quendrix: Fertig!|--msgbox=Die Dateien"* ]] || fehlt "kdialog zeigt kein Meldungsfenster: '$fenster'" ;;
            zenity) [[ $fenster == "--info|--no-markup|--title="*"|--text=Die Dateien"* ]] || fehlt "zenity ohne seine Optionen vorneweg: '$fenster'" ;;
            xmessage) [[ $fenster == "-center|-title|Quendrix: Fertig!|-buttons|OK:0|"* ]] || fehlt "xmessage ohne Titel und Knopf: '$fenster'" ;;
        esac
    done
    # xmessage reads Latin-1: a folder named with an umlaut reaches it as
    # such, the last stand-in above still on PATH.
    mkdir -p "$tmp/Übersee"
    cp "$tmp/klein/Foto.jpg" "$tmp/Übersee/"
    rm -f "$tmp/fenster"
    FENSTER="$tmp/fenster" KEIN_DIENST=1 PATH="$tmp/nurdas" "$helfer" --dateimanager "$tmp/Übersee" >"$tmp/ausgabe" 2>&1 ||
        fehlt "Übersee: $(cat "$tmp/ausgabe")"
    for _ in $(seq 50); do [[ -e $tmp/fenster ]] && break; sleep 0.1; done
    LC_ALL=C grep -q $'\xdcbersee/Komprimiert' "$tmp/fenster" 2>/dev/null || fehlt "xmessage bekommt Übersee nicht in Latin-1: '$(cat "$tmp/fenster" 2>/dev/null)'"

    # How the helper calls quendrix-batch, alone and with subfolders: a
    # stand-in beside a copy of the helper notes its arguments. The folder
    # starts with "-" and holds a space, so it must come after "--" as one
    # argument. Nautilus gives a script only the selection: the second
    # script's name chooses the subfolders.
    mkdir -p "$tmp/aufzeichner" "$tmp/-Karte mit Tag"
    cp "$helfer" "$tmp/aufzeichner/"
    cat >"$tmp/aufzeichner/quendrix-batch" <<'EOS'
#!/bin/sh
printf '%s|' "$@" >"$ARGUMENTE"
EOS
    chmod +x "$tmp/aufzeichner/quendrix-batch"
    ln -s "$tmp/aufzeichner/quendrix-verkleinern" "$tmp/aufzeichner/JPG-Fotos verkleinern mit Unterordnern"
    ln -s "$tmp/aufzeichner/quendrix-verkleinern" "$tmp/aufzeichner/JPG-Fotos verkleinern"
    export ARGUMENTE="$tmp/argumente"
    karte="$tmp/-Karte mit Tag"
    while IFS=';' read -r aufruf optionen art; do
        rm -f "$ARGUMENTE"
        read -ra liste <<<"$optionen"
        if [[ $aufruf == nautilus* ]]; then
            # Nautilus passes the names in the folder it shows.
            ziel=$(basename "$karte")
            skript="$tmp/aufzeichner/JPG-Fotos verkleinern"
            [[ $aufruf == nautilus-baum ]] && skript="$skript mit Unterordnern"
            (cd "$tmp" && NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp" PATH="$pfad" "$skript" "$ziel" \
                >"$tmp/ausgabe" 2>&1); code=$?
        else
            ziel=$karte
            env -u NAUTILUS_SCRIPT_CURRENT_URI PATH="$pfad" "$tmp/aufzeichner/quendrix-verkleinern" "${liste[@]}" "$ziel" \
                >"$tmp/ausgabe" 2>&1; code=$?
        fi
        case $art in
            allein) erwartet="--quiet|--|$ziel|" ;;
            baum) erwartet="--rekursiv|--|$ziel|" ;;
        esac
        [[ $code -eq 0 ]] || fehlt "$aufruf ${liste[*]}: Rückgabe $code: $(cat "$tmp/ausgabe")"
        argumente=$(cat "$ARGUMENTE" 2>/dev/null)
        [[ $argumente == "$erwartet" ]] || fehlt "$aufruf ${liste[*]} ruft quendrix-batch mit '$argumente' statt '$erwartet' auf."
    done <<'EOT'
hand;;allein
hand;--dateimanager;allein
hand;-r;baum
hand;--mit-unterordnern;baum
hand;--mit-unterordnern --;baum
hand;--mit-unterordnern --dateimanager;baum
hand;-r --dateimanager;baum
nautilus;;allein
nautilus-baum;;baum
EOT

    # With subfolders for real: each folder of the tree gets its own
    # Komprimiert, and the end names what quendrix-batch -r itself says at
    # its end (read from a run over a twin of the tree), also for a tree
    # without any JPG file. The temporary file for that is gone afterwards.
    for baumart in fotos leer; do
        for wurzel in "$tmp/baum-$baumart" "$tmp/zwilling-$baumart"; do
            rm -rf "$wurzel"
            mkdir -p "$wurzel/Tag 1/Abend" "$wurzel/Tag 2"
            if [[ $baumart == fotos ]]; then
                cp "$tmp/klein/Foto.jpg" "$wurzel/Tag 1/Abend/"
                cp "$tmp/klein/Foto.jpg" "$wurzel/Tag 2/"
            fi
        done
        erwartet=$("$u/bin/quendrix-batch" -r -- "$tmp/zwilling-$baumart" </dev/null 2>&1 | tail -n 1)
        erwartet=${erwartet//zwilling/baum}
        rm -rf "$tmp/temp" && mkdir -p "$tmp/temp"
        : >"$MELDUNGEN"
        TMPDIR="$tmp/temp" verkleinere --mit-unterordnern --dateimanager "$tmp/baum-$baumart"; code=$?
        [[ $code -eq 0 ]] || fehlt "mit Unterordnern ($baumart): Rückgabe $code: $(cat "$tmp/ausgabe")"
        if [[ $baumart == fotos ]]; then
            for ordner in "Tag 1/Abend" "Tag 2"; do
                cmp -s "$tmp/klein/Foto.jpg" "$tmp/baum-$baumart/$ordner/Komprimiert/klein_Foto.jpg" ||
                    fehlt "mit Unterordnern: $ordner/Komprimiert/klein_Foto.jpg fehlt."
            done
        fi
        fertig=$(grep 'Fertig!' "$MELDUNGEN")
        [[ $fertig == *"|baum-$baumart: $erwartet"* ]] ||
            fehlt "mit Unterordnern ($baumart): das Ende nennt '$erwartet' nicht: $(meldungen)"
        grep -q -- '--urgency=low|.*darunter' "$MELDUNGEN" ||
            fehlt "mit Unterordnern ($baumart): der Beginn sagt nichts von den Ordnern darunter: $(meldungen)"
        [[ -z $(ls -A "$tmp/temp") ]] || fehlt "mit Unterordnern ($baumart): übrig in TMPDIR: $(ls -A "$tmp/temp")"
    done

    # --nautilus links the user's two scripts to the command,
    # --nautilus-entfernen removes the links again.
    XDG_DATA_HOME="$tmp/daten" verkleinere --nautilus || fehlt "quendrix-verkleinern --nautilus schlug fehl: $(cat "$tmp/ausgabe")"
    for skript in "JPG-Fotos verkleinern" "JPG-Fotos verkleinern mit Unterordnern"; do
        verweis="$tmp/daten/nautilus/scripts/$skript"
        [[ -L $verweis && $(readlink -f "$verweis") == $(readlink -f "$helfer") ]] ||
            fehlt "kein Verweis $verweis auf quendrix-verkleinern."
    done
    XDG_DATA_HOME="$tmp/daten" verkleinere --nautilus-entfernen || fehlt "quendrix-verkleinern --nautilus-entfernen schlug fehl: $(cat "$tmp/ausgabe")"
    for skript in "JPG-Fotos verkleinern" "JPG-Fotos verkleinern mit Unterordnern"; do
        verweis="$tmp/daten/nautilus/scripts/$skript"
        [[ ! -e $verweis && ! -L $verweis ]] || fehlt "der Verweis $verweis blieb."
    done
    # A file of the user's own under one of the names stays; the other
    # link goes.
    XDG_DATA_HOME="$tmp/daten" verkleinere --nautilus || fehlt "quendrix-verkleinern --nautilus schlug fehl: $(cat "$tmp/ausgabe")"
    verweis="$tmp/daten/nautilus/scripts/JPG-Fotos verkleinern"
    rm "$verweis" && echo "#!/bin/sh" >"$verweis"
    XDG_DATA_HOME="$tmp/daten" verkleinere --nautilus-entfernen; code=$?
    [[ $code -eq 1 && -f $verweis ]] || fehlt "--nautilus-entfernen entfernte eine Datei, die kein Verweis ist (Rückgabe $code)."
    [[ ! -L "$verweis mit Unterordnern" ]] || fehlt "neben einer Datei des Benutzers blieb der Verweis mit Unterordnern."
    ende
    ;;

sprache)
    helfer=$1 katalog=$2
    braucht gettext
    [[ -f $katalog/en/LC_MESSAGES/quendrix.mo ]] || fehlt "kein englischer Katalog in $katalog."
    # The file managers' helper speaks the programs' language: English
    # beside German, chosen by the same rule. It runs from the sources
    # with the build's catalogue, notify-send replaced by a recorder, and a
    # stand-in quendrix-batch beside a copy of it noting its environment.
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/bin" "$tmp/helfer" "$tmp/Fotos"
    cat >"$tmp/bin/notify-send" <<'EOS'
#!/bin/sh
printf '%s|' "$@" >>"$MELDUNGEN"
printf '\n' >>"$MELDUNGEN"
EOS
    cp "$helfer" "$tmp/helfer/"
    cat >"$tmp/helfer/quendrix-batch" <<'EOS'
#!/bin/sh
printf '%s|%s|%s\n' "${LANG-}" "${LANGUAGE-ohne}" "${LC_ALL-ohne}" >"$UMGEBUNG"
EOS
    chmod +x "$tmp/bin/notify-send" "$tmp/helfer/quendrix-batch"
    export MELDUNGEN="$tmp/meldungen" UMGEBUNG="$tmp/umgebung"
    # rufe ENV...: the helper from a file manager without a folder, in
    # the environment ENV and nothing of the caller's language.
    rufe() {
        env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u NAUTILUS_SCRIPT_CURRENT_URI PATH="$tmp/bin:/usr/bin:/bin" \
            TEXTDOMAINDIR="$katalog" "$@" "$tmp/helfer/quendrix-verkleinern" --dateimanager >"$tmp/ausgabe" 2>&1
    }
    while IFS='|' read -r umgebung erwartet; do
        read -ra variablen <<<"$umgebung"
        : >"$MELDUNGEN"
        rufe "${variablen[@]}"
        grep -qxF "quendrix-verkleinern: $erwartet" "$tmp/ausgabe" ||
            fehlt "unter $umgebung sagt die Fehlerausgabe nicht '$erwartet': $(head -n1 "$tmp/ausgabe")"
        grep -qF -- "--urgency=critical|--|Quendrix|$erwartet|" "$MELDUNGEN" ||
            fehlt "unter $umgebung sagt die Benachrichtigung nicht '$erwartet': $(cat "$MELDUNGEN")"
    done <<'EOT'
LANG=en_US.UTF-8|No folder given.
LANG=fr_FR.UTF-8|No folder given.
LANG=fr_FR.UTF-8 LANGUAGE=fr:en|No folder given.
LANG=de_DE.UTF-8 LC_MESSAGES=en_GB.UTF-8|No folder given.
LANG=C|Kein Ordner angegeben.
LANG=C.UTF-8|Kein Ordner angegeben.
LANG=de_DE.UTF-8|Kein Ordner angegeben.
LANG=en_US.UTF-8 LANGUAGE=de|Kein Ordner angegeben.
LC_ALL=C LANGUAGE=en|Kein Ordner angegeben.
|Kein Ordner angegeben.
EOT
    # A run in English: the end in English, and quendrix-batch gets the
    # caller's locale as it was, to choose its own language by it.
    : >"$MELDUNGEN"
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES PATH="$tmp/bin:/usr/bin:/bin" TEXTDOMAINDIR="$katalog" LANG=fr_FR.UTF-8 \
        "$tmp/helfer/quendrix-verkleinern" "$tmp/Fotos" >"$tmp/ausgabe" 2>&1 || fehlt "ein Lauf auf Französisch: $(cat "$tmp/ausgabe")"
    grep -qF "|Quendrix: Done!|The files were compressed: Fotos/Komprimiert|" "$MELDUNGEN" ||
        fehlt "das Ende auf Englisch fehlt: $(cat "$MELDUNGEN")"
    [[ $(cat "$UMGEBUNG" 2>/dev/null) == "fr_FR.UTF-8|ohne|ohne" ]] ||
        fehlt "quendrix-batch bekam eine andere Sprache als die des Aufrufers: $(cat "$UMGEBUNG" 2>/dev/null)"
    ende
    ;;

haertung)
    braucht hardening-check
    u=$(entpackt "$1") || exit $?
    # Stack protector, fortified calls, PIE, read-only relocations bound at
    # start-up, stack clash protection. Control-flow protection is compiled
    # in, but the check reads the program's marking, which Debian 12's start
    # files leave out of every program (its own /usr/bin/ls included).
    for programm in quendrix quendrix-batch; do
        hardening-check --nocfprotection "$u/bin/$programm" || fehlt "/usr/bin/$programm ist nicht gehärtet."
    done
    ende
    ;;

lintian)
    braucht lintian
    wurzel=()
    [[ $(id -u) -eq 0 ]] && wurzel=(--allow-root)
    for paket in "${PAKETE[@]}"; do
        deb=$(deb_in "$1" "$paket") || exit $?
        ausgabe=$(lintian "${wurzel[@]}" --fail-on error,warning --display-level '>=info' "$deb" 2>&1)
        code=$?
        printf '%s\n' "$ausgabe"
        if [[ $code -ne 0 ]] || grep -q '^[EW]:' <<<"$ausgabe"; then fehlt "lintian meldet Fehler oder Warnungen für $paket."; fi
        if grep -q 'hardening' <<<"$ausgabe"; then fehlt "lintian vermisst Härtung in $paket."; fi
    done
    ende
    ;;

aufraeumen)
    rm -rf "$1"
    ;;

*)
    echo "Unbekannter Modus: $modus" >&2
    exit 2
    ;;
esac
