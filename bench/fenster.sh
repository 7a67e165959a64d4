#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program in a real X window against quendrix-batch --jobs N, on
# the same 20 camera photos of the corpus (copies under new names fill up a
# smaller set). Each round gives both a fresh copy of the folder and
# alternates which goes first. The window runs on a private Xvfb server; its
# time runs from the click on "Erstelle komprimierte JPGs" until the box of
# the run's end ("Fertig", or "Fertig, mit Hinweisen") is mapped, as xev
# reports it.
# The outputs of both are compared byte for byte. Prints the medians of the
# rounds and the median of the rounds' ratios window / command; asserts
# nothing.
# Usage: bench/fenster.sh [BUILD_DIR]   (from the source folder, like run.sh)
#   FENSTER_RUNDEN=n   rounds (3)
#   FENSTER_FRIST=s    seconds to wait for the completion box (300)
#   FENSTER_JOBS=n     quendrix-batch --jobs (1; the window uses every core)
set -euo pipefail
# Decimal points in this script's own figures; the two programs measured
# run in the caller's locale.
aufrufer_locale=(-u LC_ALL)
[[ -z "${LC_ALL-}" ]] || aufrufer_locale=("LC_ALL=$LC_ALL")
export LC_ALL=C
hier=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
runden=${FENSTER_RUNDEN:-3}
jobs=${FENSTER_JOBS:-1}
frist=${FENSTER_FRIST:-300}
startfrist=30
anzahl=20
programm="$build/quendrix"
batch="$build/quendrix-batch"
arbeit=$(realpath -m bench/out)
korpus="$arbeit/korpus"
ablage="$arbeit/fenster"

if ! [[ "$runden" =~ ^[1-9][0-9]*$ ]]; then
    echo "FENSTER_RUNDEN muss eine Zahl ab 1 sein, nicht \"$runden\"." >&2
    exit 2
fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "FENSTER_JOBS muss eine Zahl ab 1 sein, nicht \"$jobs\"." >&2
    exit 2
fi
for p in "$programm" "$batch"; do
    if [[ ! -x "$p" ]]; then
        echo "$p fehlt: bitte zuerst bauen (make build)." >&2
        exit 1
    fi
done
werkzeuge=(Xvfb xdotool xev /usr/bin/time)
[[ -f "$korpus/FERTIG" ]] || werkzeuge+=(vips)
for w in "${werkzeuge[@]}"; do
    if ! command -v "$w" >/dev/null; then
        echo "$w fehlt: scripts/install-deps.sh bench installiert es." >&2
        exit 1
    fi
done
# The main window's title carries the build's version.
hauptname="Quendrix Version $("$programm" --version | awk '{print $2}')"
# The captions of the box at the end of a run that went through.
ist_fertigbox() { [[ "$1" == Fertig || "$1" == "Fertig, mit Hinweisen" ]]; }

"$hier/korpus.sh" "$korpus"

# ------------------------------------------------------------ the photos
rm -rf "$ablage" && mkdir -p "$ablage/vorlage" "$ablage/run"
chmod 700 "$ablage/run"
mapfile -t quellen < <(find "$korpus/kamera" -maxdepth 1 -type f -iname '*.jpg' | sort)
if ((${#quellen[@]} == 0)); then
    echo "Keine Kamerafotos in $korpus/kamera." >&2
    exit 1
fi
for ((i = 0; i < anzahl; i++)); do
    cp "${quellen[i % ${#quellen[@]}]}" "$ablage/vorlage/$(printf 'foto_%02d.jpg' $((i + 1)))"
done

# ------------------------------------------------------------ the X server
# Whether process $1 still runs: a child that ended stays a zombie until
# it is waited for, and kill -0 still reaches it then.
lebt() {
    local zustand
    zustand=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [[ -n "$zustand" && "$zustand" != Z ]]
}
xvfb_pid= fenster_pid= xev_pid= klick_pid= anzeige=
aufraeumen() {
    local p
    [[ -z "$fenster_pid" ]] || kill -KILL "$fenster_pid" 2>/dev/null || true
    # TERM lets Xvfb remove its lock file and socket.
    for p in "$fenster_pid" "$klick_pid" "$xev_pid" "$xvfb_pid"; do
        [[ -n "$p" ]] || continue
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
        if kill -0 "$p" 2>/dev/null; then echo "Prozess $p läuft noch." >&2; fi
    done
}
trap aufraeumen EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display itself and writes its number once it listens.
Xvfb -displayfd 3 -nolisten tcp -dpi 96 -screen 0 1600x1000x24 \
    3>"$ablage/anzeige" >"$ablage/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 200; i++)); do
    [[ -s "$ablage/anzeige" ]] && break
    lebt "$xvfb_pid" || break
    sleep 0.05
done
if [[ ! -s "$ablage/anzeige" ]]; then
    echo "Xvfb ist nicht gestartet:" >&2
    cat "$ablage/xvfb.log" >&2
    exit 1
fi
anzeige=":$(head -1 "$ablage/anzeige")"
xdo() { DISPLAY=$anzeige xdotool "$@" 2>/dev/null; }

# Visible windows whose title is exactly $1 (xdotool's own match ignores
# case, and the program's hidden leader window is named "quendrix").
fenster_namens() {
    local w
    for w in $(xdo search --onlyvisible --name "." || true); do
        [[ "$(xdo getwindowname "$w" || true)" == "$1" ]] && echo "$w"
    done
    return 0
}

# scheitere TEXT: ends with TEXT, the window's output and a picture of the screen.
scheitere() {
    echo "Fenstermessung gescheitert: $1" >&2
    local w
    for w in $(xdo search --onlyvisible --name "." || true); do
        echo "  sichtbares Fenster: $(xdo getwindowname "$w" || true)" >&2
    done
    if [[ -s "$ablage/fenster.log" ]]; then
        echo "  Ausgabe des Programms:" >&2
        sed 's/^/    /' "$ablage/fenster.log" >&2
    fi
    if command -v import >/dev/null && import -display "$anzeige" -window root "$ablage/bildschirm.png" 2>/dev/null; then
        echo "  Bildschirm: $ablage/bildschirm.png" >&2
    fi
    exit 1
}

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# naechstes_fenster DEADLINE [WANN]: waits for the next window mapped on the screen,
# as xev reports it, and sets $gezeigt to its id (decimal) and $gezeigt_um
# to the moment. Watching the server's events costs nothing while the run
# goes on; polling with a new xdotool every 20 ms would take a good part of
# a core from the program it measures.
naechstes_fenster() {
    local zeile karte=0
    while :; do
        if read -r -t 0.5 zeile <&"${XEV[0]}"; then
            if [[ $zeile == MapNotify* ]]; then
                karte=1
            elif ((karte)) && [[ $zeile =~ window\ 0x([0-9a-f]+), ]]; then
                gezeigt_um=$EPOCHREALTIME
                gezeigt=$((16#${BASH_REMATCH[1]}))
                return 0
            fi
        else
            (($? > 128)) || scheitere "xev endete."
            lebt "$fenster_pid" || scheitere "das Programm endete ${2:-vorzeitig}."
            (($(date +%s) < $1)) || return 1
        fi
    done
}

# ------------------------------------------------------------ one run each
# fenster ORDNER: appends "wall cpu" of the window's run to fenster.zeiten.
fenster() {
    local ordner=$1 haupt= box= t0 c0 c1 i name gezeigt gezeigt_um
    rm -f "$ablage/fenster.log"
    # Started before the program: its report of the main window's map
    # proves it listens before the click.
    coproc XEV { DISPLAY=$anzeige exec xev -root -event substructure 2>/dev/null; }
    xev_pid=$XEV_PID
    # The process's own screen, runtime folder and no session bus: nothing
    # of a desktop the caller may be sitting at reaches it.
    env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
        -u QT_FONT_DPI -u QT_STYLE_OVERRIDE "${aufrufer_locale[@]}" \
        DISPLAY="$anzeige" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$ablage/run" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$ablage/run/kein-bus" \
        "$programm" "$ordner" >"$ablage/fenster.log" 2>&1 &
    fenster_pid=$!

    while :; do
        naechstes_fenster $(($(date +%s) + startfrist)) "vor seinem Fenster" ||
            scheitere "das Fenster \"$hauptname\" erschien nicht binnen $startfrist s."
        [[ "$(xdo getwindowname "$gezeigt" || true)" == "$hauptname" ]] && break
    done
    haupt=$gezeigt
    # xdotool reads the click from a pipe and is already running when the
    # time starts: starting a process for it would add its start-up to the
    # window's time. The first paint settles meanwhile.
    rm -f "$ablage/klick" && mkfifo "$ablage/klick"
    DISPLAY=$anzeige xdotool - <"$ablage/klick" >/dev/null 2>&1 &
    klick_pid=$!
    exec 5>"$ablage/klick"
    echo "mousemove --window $haupt 90 28" >&5
    sleep 0.3

    c0=$(cpu_ticks "$fenster_pid")
    t0=$EPOCHREALTIME
    echo "click 1" >&5
    exec 5>&-
    wait "$klick_pid" || scheitere "der Klick auf den Startknopf ging nicht."
    klick_pid=
    while :; do
        naechstes_fenster $((${t0%.*} + frist)) "während des Laufs" ||
            scheitere "keine Fertig-Box binnen $frist s nach dem Klick (FENSTER_FRIST)."
        name=$(xdo getwindowname "$gezeigt" || true)
        ist_fertigbox "$name" && break
        case "$name" in
        Warnung | Anwendungsfehler | Quendrix | "Mit Fehler beendet" | Angehalten)
            scheitere "statt der Fertig-Box erschien \"$name\"." ;;
        esac
    done
    c1=$(cpu_ticks "$fenster_pid")
    kill "$xev_pid" 2>/dev/null || true
    wait "$xev_pid" 2>/dev/null || true
    xev_pid=
    awk -v a="$t0" -v b="$gezeigt_um" -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.3f %.2f\n", b - a, c / hz}' >>"$ablage/fenster.zeiten"

    local fertig
    fertig=$(find "$ordner/Komprimiert" -maxdepth 1 -type f -name 'klein_*' 2>/dev/null | wc -l)
    ((fertig == anzahl)) || scheitere "die Fertig-Box kam, aber nur $fertig von $anzahl Ausgaben liegen vor."

    # Return closes the box; then "Ende".
    for ((i = 0; i < 100; i++)); do
        box=$( (fenster_namens "Fertig"; fenster_namens "Fertig, mit Hinweisen") | head -1)
        if [[ -n "$box" ]]; then
            xdo windowfocus "$box" key Return || true
        elif ((i >= 10)); then
            break
        fi
        sleep 0.05
    done
    [[ -z "$(fenster_namens "Fertig")$(fenster_namens "Fertig, mit Hinweisen")" ]] ||
        scheitere "die Box ging mit Return nicht zu."
    xdo mousemove --window "$haupt" 118 172 click 1 || true
    for ((i = 0; i < 200; i++)); do
        lebt "$fenster_pid" || break
        sleep 0.05
    done
    if lebt "$fenster_pid"; then
        echo "Das Programm endete nicht mit \"Ende\": beendet mit SIGKILL." >&2
        kill -KILL "$fenster_pid" 2>/dev/null || true
    fi
    wait "$fenster_pid" 2>/dev/null || true
    fenster_pid=
    [[ -z "$(xdo search --onlyvisible --name "." || true)" ]] || scheitere "nach dem Ende blieben Fenster offen."
}

# batch ORDNER: appends "wall cpu" of quendrix-batch --jobs N to batch.zeiten.
batch() {
    /usr/bin/time -f "%e %U %S" -o "$ablage/zeit" env "${aufrufer_locale[@]}" "$batch" --quiet --jobs "$jobs" "$1" \
        >/dev/null 2>"$ablage/batch.log" || {
        echo "quendrix-batch schlug fehl:" >&2
        cat "$ablage/batch.log" >&2
        exit 1
    }
    awk '{printf "%.3f %.2f\n", $1, $2 + $3}' "$ablage/zeit" >>"$ablage/batch.zeiten"
}

last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
abweichungen=()
for ((runde = 1; runde <= runden; runde++)); do
    ordner="$ablage/runde$runde"
    rm -rf "$ordner" && mkdir -p "$ordner"
    cp -r "$ablage/vorlage" "$ordner/fenster"
    cp -r "$ablage/vorlage" "$ordner/batch"
    if ((runde % 2)); then
        fenster "$ordner/fenster"
        batch "$ordner/batch"
    else
        batch "$ordner/batch"
        fenster "$ordner/fenster"
    fi
    for f in "$ablage"/vorlage/*.jpg; do
        name="klein_$(basename "$f")"
        cmp -s "$ordner/fenster/Komprimiert/$name" "$ordner/batch/Komprimiert/$name" ||
            abweichungen+=("$name (Runde $runde)")
    done
    rm -rf "$ordner"
done

median() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
spalte() { cut -d' ' -f"$2" "$ablage/$1.zeiten" | median; }
gleich=ja
((${#abweichungen[@]} == 0)) || gleich=nein

printf '\nFenster gegen quendrix-batch --jobs %d: %d Kamerafotos 4000x3000, %s Kerne, %d Runden (im Wechsel), Mediane der Runden\n' \
    "$jobs" "$anzahl" "$(nproc)" "$runden"
printf '  Fenster (Klick bis Fertig-Box): %.2f s   quendrix-batch --jobs %d: %.2f s   Verhältnis: %.2fx   Ausgaben gleich: %s\n' \
    "$(spalte fenster 1)" "$jobs" "$(spalte batch 1)" \
    "$(paste -d' ' "$ablage/fenster.zeiten" "$ablage/batch.zeiten" | awk '{print $1 / $3}' | median)" "$gleich"
printf '  CPU-Zeit: Fenster %.2f s, quendrix-batch %.2f s\n' "$(spalte fenster 2)" "$(spalte batch 2)"
printf '  Runden (Fenster / quendrix-batch, s):%s\n' \
    "$(paste -d' ' "$ablage/fenster.zeiten" "$ablage/batch.zeiten" | awk '{printf " %.2f / %.2f", $1, $3}')"
printf '  Last der Maschine (1, 5, 15 min): vorher %s, nachher %s\n' "$last_vorher" "$(cut -d' ' -f1-3 /proc/loadavg)"
for a in "${abweichungen[@]}"; do
    printf '  AUSGABEN VERSCHIEDEN: %s ist im Fenster anders als bei quendrix-batch\n' "$a"
done
