#!/usr/bin/env bash
# Builds Cirrovane and runs it against a sample weather service on this machine: sample
# reports as of now, served by gophernicus on 127.0.0.1. The server stops when Cirrovane
# ends.
#
#   bash scripts/run.sh --live [--stations BOS,SPI,...] [--contact ADDRESS]
#
# serves real weather instead: one pass of cirrovane-gateway against the National Weather
# Service's API (it needs Internet access) for the chosen cities, served the same way. The
# cities are those given, else those of the user's settings file (with a display) or the six
# this script chooses (without one). The contact address (or CIRROVANE_CONTACT) goes into
# the gateway's User-Agent, as the API's terms ask.
#
# Without a display ($DISPLAY empty) Cirrovane runs under Xvfb with six cities chosen, and
# a screenshot of its window is written to out/screenshots/.
#
# Environment: CIRROVANE_BUILD_DIR (default build), CIRROVANE_PORT (first port tried,
# default 7070), CIRROVANE_SHOT_DELAY (seconds to let the cities update before the
# screenshot, default 10); CIRROVANE_GATEWAY_API (with --live: the API's base URL, to check
# this script offline against the local fake, cirrovane-fake-weather-api).
set -euo pipefail

usage() {
    echo "usage: bash scripts/run.sh [--live [--stations BOS,SPI,...] [--contact ADDRESS]]"
}
live=false
live_codes=""
live_option=""
contact=${CIRROVANE_CONTACT:-}
while [ $# -gt 0 ]; do
    case $1 in
    --live) live=true ;;
    --stations | --contact)
        [ $# -ge 2 ] || {
            echo "run.sh: $1 needs a value" >&2
            exit 2
        }
        live_option=$1
        if [ "$1" = --stations ]; then live_codes=$2; else contact=$2; fi
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        echo "run.sh: unknown argument: $1" >&2
        usage >&2
        exit 2
        ;;
    esac
    shift
done
if ! $live && [ -n "$live_option" ]; then
    echo "run.sh: $live_option goes with --live" >&2
    exit 2
fi
if $live && [ -z "$contact" ]; then
    echo "run.sh: --live needs a contact address for the API's User-Agent:" \
        "--contact you@example.org (or CIRROVANE_CONTACT)" >&2
    exit 2
fi
# The six cities chosen when there is no display (and no --stations).
default_codes=SPI,BOS,PHX,BUF,DTW,DEN

source "$(dirname "$0")/lib.sh"
build_dir=${CIRROVANE_BUILD_DIR:-$repo/build}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"

scratch_dir work run
# The server may run as another user than the owner of the temp folder.
chmod 755 "$work"

# What comes first can take long and print little: say so before it starts.
missing=$(bash "$repo/scripts/setup.sh" --missing)
targets=(cirrovane cirrovane-samplegen)
! $live || targets=(cirrovane cirrovane-gateway)
what="${targets[0]} and ${targets[1]}"
if [ -n "$missing" ]; then
    echo "== First, scripts/setup.sh installs $(wc -w <<<"$missing") Debian packages with apt-get" \
        "(through sudo when not root), then $what are built in $build_dir."
    echo "   On a fresh machine with 2 cores the two take about 12 minutes; then the app starts."
elif [ -f "$build_dir/CMakeCache.txt" ]; then
    echo "== Building what changed of $what in $build_dir (seconds when nothing did)"
else
    echo "== Building $what in $build_dir for the first time: several minutes (about 12" \
        "with the installs on a fresh 2-core machine)"
fi
bash "$repo/scripts/setup.sh"

echo "== Building in $build_dir"
preset_build run "$build_dir" "${targets[@]}"

# The codes of City0..City5 in a settings file, comma-separated.
settings_codes() {
    [ -f "$1" ] || return 0
    sed -n 's/^City[0-5]=.*\[\([A-Z][A-Z][A-Z]\)\]"\{0,1\}[[:space:]]*$/\1/p' "$1" | paste -sd, -
}

if $live; then
    if [ -z "$live_codes" ] && [ -n "${DISPLAY:-}" ]; then
        settings="${XDG_CONFIG_HOME:-$HOME/.config}/Melkora/Cirrovane.ini"
        live_codes=$(settings_codes "$settings")
        [ -n "$live_codes" ] || echo "== No cities chosen in $settings yet: fetching $default_codes"
    fi
    live_codes=${live_codes:-$default_codes}
    api_args=()
    [ -z "${CIRROVANE_GATEWAY_API:-}" ] || api_args=(--api "$CIRROVANE_GATEWAY_API")
    echo "== Fetching real weather for $live_codes (cirrovane-gateway --once)"
    status=0
    "$build_dir/cirrovane-gateway" --out "$work/gopher" --once --stations "$live_codes" \
        --contact "$contact" "${api_args[@]}" || status=$?
    case $status in
    0) ;;
    1) echo "== Some reports could not be made (see the summary above); those cities will" \
        "show a failed fetch" ;;
    *) exit "$status" ;;
    esac
else
    echo "== Writing sample reports as of now"
    "$build_dir/tools/samplegen/cirrovane-samplegen" \
        --locations "$repo/data/CirrovaneLocations.txt" --out "$work/gopher"
fi

serve_reports "$work/gopher" "$work"
export CIRROVANE_SERVER="127.0.0.1:$port"
if $live; then
    echo "== Real weather served on 127.0.0.1:$port (gophernicus)"
else
    echo "== Sample weather service on 127.0.0.1:$port (gophernicus)"
fi

if [ -n "${DISPLAY:-}" ]; then
    echo "== Starting Cirrovane; the service stops when it ends"
    "$build_dir/cirrovane"
    exit 0
fi

echo "== No display (\$DISPLAY is empty): running Cirrovane under Xvfb and taking screenshots"
start_xvfb "$work" 1280x800x24

# Settings of our own with six cities, so the user's are neither read nor changed.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Melkora"
IFS=, read -r -a chosen <<<"${live_codes:-$default_codes}"
chosen=("${chosen[@]:0:6}")
{
    echo "[Cirrovane]"
    echo "NumSelectedCities=${#chosen[@]}"
    for i in "${!chosen[@]}"; do
        # "State","City","CODE" in the city list; the entry is "City, State [CODE]".
        awk -F'"' -v code="${chosen[$i]}" -v i="$i" \
            '$6 == code { printf "City%d=\"%s, %s [%s]\"\n", i, $4, $2, code; exit }' \
            "$repo/data/CirrovaneLocations.txt"
    done
} >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"

spawn "$work/cirrovane.log" "$build_dir/cirrovane"
app_pid=$spawned
timeout 30 xdotool search --sync --onlyvisible --name '^Cirrovane$' >/dev/null || {
    cat "$work/cirrovane.log" >&2
    echo "Cirrovane showed no window within 30 seconds" >&2
    exit 1
}
sleep "${CIRROVANE_SHOT_DELAY:-10}"
kill -0 "$app_pid" 2>/dev/null || {
    cat "$work/cirrovane.log" >&2
    echo "Cirrovane ended early" >&2
    exit 1
}

shots="$repo/out/screenshots"
mkdir -p "$shots"
import -window root "$shots/run-main-window.png"
echo "== Screenshot of the main window after the update: $shots/run-main-window.png"
