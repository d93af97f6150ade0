#!/usr/bin/env bash
# Builds Cirrovane and runs it against a sample weather service on this machine: sample
# reports for today, served by gophernicus on 127.0.0.1. The server stops when Cirrovane
# ends.
#
# Without a display ($DISPLAY empty) Cirrovane runs under Xvfb with six cities chosen, and
# a screenshot of its window is written to out/screenshots/.
#
# Environment: CIRROVANE_BUILD_DIR (default build), CIRROVANE_PORT (first port tried,
# default 7070), CIRROVANE_SHOT_DELAY (seconds to let the cities update before the
# screenshot, default 10).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd -P)
build_dir=${CIRROVANE_BUILD_DIR:-$repo/build}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"
server_script="$repo/scripts/gopher-server.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/cirrovane-run.XXXXXX")
# The server may run as another user than the owner of the temp folder.
chmod 755 "$work"
# Our own server record, so the clean-up stops only the server started here.
export CIRROVANE_GOPHER_STATE="$work/state"
port=""
xvfb_pid=""
app_pid=""

cleanup() {
    set +e
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null
    [ -z "$port" ] || "$server_script" stop "$port" >/dev/null
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== Installing what the build needs"
bash "$repo/scripts/setup.sh"

echo "== Building in $build_dir"
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$repo" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCIRROVANE_TESTS=OFF >/dev/null
cmake --build "$build_dir" --parallel 2 --target cirrovane cirrovane-samplegen

echo "== Writing sample reports for today"
"$build_dir/tools/samplegen/cirrovane-samplegen" --locations "$repo/data/CirrovaneLocations.txt" \
    --out "$work/gopher"

port=$("$server_script" free-port "${CIRROVANE_PORT:-7070}")
"$server_script" start "$work/gopher" "$port" >/dev/null
export CIRROVANE_SERVER="127.0.0.1:$port"
echo "== Sample weather service on 127.0.0.1:$port (gophernicus)"

if [ -n "${DISPLAY:-}" ]; then
    echo "== Starting Cirrovane; the service stops when it ends"
    "$build_dir/cirrovane"
    exit 0
fi

echo "== No display (\$DISPLAY is empty): running Cirrovane under Xvfb and taking screenshots"
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || {
        cat "$work/xvfb.log" >&2
        exit 1
    }
    sleep 0.1
done

# Settings of our own with six cities, so the user's are neither read nor changed.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Melkora"
cat >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini" <<'EOF'
[Cirrovane]
NumSelectedCities=6
City0="Springfield, Illinois [SPI]"
City1="Boston, Massachusetts [BOS]"
City2="Phoenix, Arizona [PHX]"
City3="Buffalo, New York [BUF]"
City4="Detroit, Michigan [DTW]"
City5="Denver, Colorado [DEN]"
EOF

"$build_dir/cirrovane" >"$work/cirrovane.log" 2>&1 &
app_pid=$!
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
