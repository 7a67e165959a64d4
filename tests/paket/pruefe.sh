#!/usr/bin/env bash
# Checks of what the Debian package ships. One mode per ctest entry; a mode
# whose tool is not installed ends with 77, which ctest shows as skipped
# (scripts/install-deps.sh paket installs them all).
#
#   pruefe.sh eintraege  PACKAGING_DIR
#   pruefe.sh metainfo   PACKAGING_DIR
#   pruefe.sh versionen  PACKAGING_DIR VERSION
#   pruefe.sh handbuch   MAN_DIR QUENDRIX_BATCH
#   pruefe.sh bauen      BUILD_DIR DEB_DIR
#   pruefe.sh inhalt     DEB_DIR VERSION
#   pruefe.sh lintian    DEB_DIR
#   pruefe.sh aufraeumen DEB_DIR
set -uo pipefail

UEBERSPRUNGEN=77
fehler=0

fehlt() { echo "FEHLER: $*"; fehler=1; }
ueberspringe() { echo "Übersprungen: $*"; exit $UEBERSPRUNGEN; }
braucht() { command -v "$1" >/dev/null 2>&1 || ueberspringe "$1 ist nicht installiert (scripts/install-deps.sh paket)."; }
ende() { [[ $fehler -eq 0 ]] && echo "Alles in Ordnung." ; exit $fehler; }

# The one .deb the build mode left in DEB_DIR, or a skip.
deb_in() {
    local debs=("$1"/quendrix_*.deb)
    [[ -f "${debs[0]}" ]] || ueberspringe "kein Paket in $1 (das Bauen wurde übersprungen oder schlug fehl)."
    [[ ${#debs[@]} -eq 1 ]] || { echo "FEHLER: mehr als ein Paket in $1"; exit 1; }
    printf '%s\n' "${debs[0]}"
}

# Key=Wert from the [Desktop Entry] group of a desktop file.
schluessel() {
    awk -F= -v k="$2" '/^\[/{g=$0} g=="[Desktop Entry]" && $1==k {sub(/^[^=]*=/,""); print; exit}' "$1"
}

modus=${1:?Modus fehlt}
shift

case $modus in
eintraege)
    braucht desktop-file-validate
    quelle=$1
    # The program's menu entry is a freedesktop application entry: no
    # errors, no warnings.
    for datei in "$quelle"/*.desktop; do
        ausgabe=$(desktop-file-validate "$datei" 2>&1)
        if grep -E 'error|warning' <<<"$ausgabe"; then fehlt "$datei ist kein gültiger Menüeintrag."; fi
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
            for k in Name Exec; do
                awk -v g="[Desktop Action $aktion]" -v k="$k" '$0==g{in_=1;next} /^\[/{in_=0} in_ && index($0,k"=")==1{f=1} END{exit !f}' "$datei" ||
                    fehlt "$datei: Aktion $aktion ohne $k."
            done
        done
    done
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
    ende
    ;;

handbuch)
    mandir=$1 batch=$2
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
    for seite in "$mandir"/*.1; do
        name=$(basename "$seite" .1)
        zeige "$seite" 2>"$tmp/$name.fehler" | col -b | sed 's/\xe2\x80\x90\|\xe2\x88\x92/-/g' >"$tmp/$name.txt"
        if [[ -s "$tmp/$name.fehler" ]]; then cat "$tmp/$name.fehler"; fehlt "$seite: Meldungen beim Setzen."; fi
        grep -q '^BEZEICHNUNG' "$tmp/$name.txt" || fehlt "$seite: keine Überschrift BEZEICHNUNG."
    done
    # The page of quendrix-batch describes every option and every exit code
    # its --help names.
    hilfe=$("$batch" --help) || fehlt "$batch --help schlug fehl."
    seite="$tmp/quendrix-batch.txt"
    for option in $(grep -oE -- '--[a-z]+' <<<"$hilfe" | sort -u); do
        grep -qE -- "^ +$option\\b" "$seite" || fehlt "die Option $option ist auf der Handbuchseite nicht beschrieben."
    done
    rueckgabe=$(sed -n '/^RÜCKGABEWERT/,/^[A-Z]/p' "$seite")
    codes=$(grep 'Rückgabewerte:' <<<"$hilfe" | grep -oE '[0-9]+')
    [[ -n $codes ]] || fehlt "--help nennt keine Rückgabewerte."
    for code in $codes; do
        grep -qE "^ +$code +" <<<"$rueckgabe" || fehlt "der Rückgabewert $code ist auf der Handbuchseite nicht beschrieben."
    done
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
    if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$ziel" >"$ziel/cpack.log" 2>&1; then
        cat "$ziel/cpack.log"
        fehlt "cpack schlug fehl."
    fi
    deb_in "$ziel" >/dev/null
    ende
    ;;

inhalt)
    ziel=$1 version=$2
    braucht dpkg-deb
    deb=$(deb_in "$ziel") || exit $?
    feld() { dpkg-deb -f "$deb" "$1"; }
    [[ $(feld Package) == quendrix ]] || fehlt "Paketname ist '$(feld Package)'."
    [[ $(feld Version) == "$version" ]] || fehlt "Paketversion ist '$(feld Version)', das Projekt hat $version."
    [[ $(feld Section) == graphics ]] || fehlt "Bereich ist '$(feld Section)'."
    if command -v dpkg >/dev/null 2>&1; then
        [[ $(feld Architecture) == $(dpkg --print-architecture) ]] || fehlt "Architektur ist '$(feld Architecture)'."
    fi
    # The libraries the programs link come from dpkg-shlibdeps.
    abh=$(feld Depends)
    namen=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$abh")
    for paket in libjpeg62-turbo libexif12 libqt6widgets6 libstdc++6 qt6-qpa-plugins; do
        grep -qxF "$paket" <<<"$namen" || fehlt "Depends nennt $paket nicht: $abh"
    done

    wurzel="$ziel/wurzel"
    rm -rf "$wurzel"
    dpkg-deb -x "$deb" "$wurzel" || exit 1
    u="$wurzel/usr"
    for datei in bin/quendrix bin/quendrix-batch bin/quendrix-verkleinern; do
        [[ -x "$u/$datei" ]] || fehlt "/usr/$datei fehlt oder ist nicht ausführbar."
    done
    for datei in share/applications/de.quendrix.Quendrix.desktop \
                 share/metainfo/de.quendrix.Quendrix.metainfo.xml \
                 share/kio/servicemenus/quendrix-verkleinern.desktop \
                 share/icons/hicolor/scalable/apps/quendrix.svg \
                 share/man/man1/quendrix.1.gz share/man/man1/quendrix-batch.1.gz \
                 share/man/man1/quendrix-verkleinern.1.gz \
                 share/doc/quendrix/copyright share/doc/quendrix/changelog.gz; do
        [[ -f "$u/$datei" ]] || fehlt "/usr/$datei fehlt."
    done
    # Each PNG has the size its theme folder promises.
    for groesse in 16 22 24 32 48 64 128 256; do
        png="$u/share/icons/hicolor/${groesse}x${groesse}/apps/quendrix.png"
        if [[ ! -f $png ]]; then fehlt "${png#"$wurzel"} fehlt."; continue; fi
        breite=$(( $(od -An -tu4 --endian=big -j16 -N4 "$png") ))
        hoehe=$(( $(od -An -tu4 --endian=big -j20 -N4 "$png") ))
        [[ "$breite x $hoehe" == "$groesse x $groesse" ]] || fehlt "${png#"$wurzel"} ist $breite x $hoehe Pixel groß."
    done
    # What the menu entries start and show is in the package.
    for datei in "$u"/share/applications/*.desktop "$u"/share/kio/servicemenus/*.desktop; do
        while read -r befehl; do
            [[ -x "$u/bin/$befehl" ]] || fehlt "${datei#"$wurzel"} startet $befehl, das nicht im Paket ist."
        done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$datei")
        while read -r symbol; do
            [[ -f "$u/share/icons/hicolor/scalable/apps/$symbol.svg" ]] || fehlt "${datei#"$wurzel"} zeigt das Symbol $symbol, das nicht im Paket ist."
        done < <(sed -n 's/^Icon=//p' "$datei")
    done
    meta="$u/share/metainfo/de.quendrix.Quendrix.metainfo.xml"
    id=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$meta")
    [[ -f "$u/share/applications/$id" ]] || fehlt "die Metainfo startet $id, das nicht im Paket ist."
    for befehl in $(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$meta"); do
        [[ -x "$u/bin/$befehl" ]] || fehlt "die Metainfo nennt den Befehl $befehl, der nicht im Paket ist."
    done

    # The installed command runs from the unpacked tree.
    ausgabe=$("$u/bin/quendrix-batch" --version 2>&1)
    [[ $ausgabe == "quendrix-batch $version" ]] || fehlt "quendrix-batch --version sagt: $ausgabe"

    # The context menus' command, with notify-send replaced by a recorder.
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/bin"
    cat >"$tmp/bin/notify-send" <<'EOF'
#!/bin/sh
printf '%s|' "$@" >>"$MELDUNGEN"
printf '\n' >>"$MELDUNGEN"
EOF
    chmod +x "$tmp/bin/notify-send"
    export MELDUNGEN="$tmp/meldungen"
    pfad="$u/bin:$tmp/bin:/usr/bin:/bin"
    verkleinere() { env -u NAUTILUS_SCRIPT_CURRENT_URI PATH="$pfad" "$u/bin/quendrix-verkleinern" "$@" >"$tmp/ausgabe" 2>&1; }

    # A small file is copied byte for byte; the end is reported. Only a
    # file that starts as a JPEG does is copied.
    mkdir -p "$tmp/klein"
    { printf '\377\330\377'; head -c 497 /dev/urandom; } >"$tmp/klein/Foto.jpg"
    : >"$MELDUNGEN"
    verkleinere "$tmp/klein"; code=$?
    [[ $code -eq 0 ]] || { cat "$tmp/ausgabe"; fehlt "quendrix-verkleinern endete mit $code für einen Ordner mit einer kleinen Datei."; }
    cmp -s "$tmp/klein/Foto.jpg" "$tmp/klein/Komprimiert/klein_Foto.jpg" || fehlt "klein_Foto.jpg ist keine Kopie von Foto.jpg."
    grep -q 'Fertig!' "$MELDUNGEN" || fehlt "keine Meldung über das Ende: $(cat "$MELDUNGEN")"

    # A file above the target size that is no JPEG: the error is reported
    # as critical and the command fails.
    mkdir -p "$tmp/kaputt"
    head -c 70000 /dev/urandom >"$tmp/kaputt/Kaputt.jpg"
    : >"$MELDUNGEN"
    verkleinere "$tmp/kaputt"; code=$?
    [[ $code -eq 1 ]] || fehlt "quendrix-verkleinern endete mit $code statt 1 für eine kaputte Datei."
    grep -q -- '--urgency=critical|.*Kaputt.jpg' "$MELDUNGEN" || fehlt "keine Fehlermeldung mit dem Dateinamen: $(cat "$MELDUNGEN")"

    # Something that is no folder is reported, and the other folders still run.
    rm -rf "$tmp/klein/Komprimiert"
    : >"$MELDUNGEN"
    verkleinere "$tmp/klein/Foto.jpg" "$tmp/klein"; code=$?
    [[ $code -eq 1 ]] || fehlt "quendrix-verkleinern endete mit $code statt 1 für eine Datei statt eines Ordners."
    grep -q 'Foto.jpg ist kein Ordner' "$MELDUNGEN" || fehlt "keine Meldung über die Datei: $(cat "$MELDUNGEN")"
    [[ -f "$tmp/klein/Komprimiert/klein_Foto.jpg" ]] || fehlt "der Ordner nach der Datei wurde nicht verkleinert."

    # Nautilus with nothing selected: the folder shown, which is the
    # script's working folder.
    rm -rf "$tmp/klein/Komprimiert"
    (cd "$tmp/klein" && NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp/klein" PATH="$pfad" "$u/bin/quendrix-verkleinern" >/dev/null 2>&1)
    [[ -f "$tmp/klein/Komprimiert/klein_Foto.jpg" ]] || fehlt "ohne Auswahl in Nautilus wurde der angezeigte Ordner nicht verkleinert."
    # Started by hand without a folder it does nothing.
    (cd "$tmp/klein" && verkleinere); code=$?
    [[ $code -eq 2 ]] || fehlt "quendrix-verkleinern ohne Ordner endete mit $code statt 2."

    # --nautilus links the user's script to the command.
    XDG_DATA_HOME="$tmp/daten" verkleinere --nautilus || fehlt "quendrix-verkleinern --nautilus schlug fehl: $(cat "$tmp/ausgabe")"
    verweis="$tmp/daten/nautilus/scripts/JPG-Fotos verkleinern"
    [[ -L $verweis && $(readlink -f "$verweis") == $(readlink -f "$u/bin/quendrix-verkleinern") ]] ||
        fehlt "kein Verweis $verweis auf quendrix-verkleinern."
    ende
    ;;

lintian)
    braucht lintian
    deb=$(deb_in "$1") || exit $?
    wurzel=()
    [[ $(id -u) -eq 0 ]] && wurzel=(--allow-root)
    ausgabe=$(lintian "${wurzel[@]}" --fail-on error --display-level '>=info' "$deb" 2>&1)
    code=$?
    printf '%s\n' "$ausgabe"
    if [[ $code -ne 0 ]] || grep -q '^E:' <<<"$ausgabe"; then fehlt "lintian meldet Fehler."; fi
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
