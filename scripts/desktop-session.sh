# Sourced by screenshots.sh, a11y-check.sh and hidpi-shot.sh. Builds Cirrovane, serves today's
# sample reports with gophernicus on 127.0.0.1, starts Xvfb and writes settings of its own, all
# in a scratch folder that goes when the calling script ends.
#
#   session_start SCREEN CITY...   SCREEN as WIDTHxHEIGHT (96 dots per inch); each CITY an
#                                  entry such as "Springfield, Illinois [SPI]"
#   session_desktop                adds openbox (window frames) and trayer (a tray)
#   session_run_app [ENV=VALUE...] starts Cirrovane; its pid is in $app_pid
#   session_wait_window            waits until the main window shows; its id is in $main
#   await SECONDS COMMAND...       runs COMMAND every 0.1 s until it succeeds
#   frame_geometry WINDOW          prints "x y width height" of a window, its frame included
#   tray_icon                      prints the id of Cirrovane's icon in trayer's panel
#   shoot "X Y W H" FILE           writes that rectangle of the screen to FILE
#
# session_configure_args: CMake options for a build folder that does not exist yet.
# Environment: CIRROVANE_BUILD_DIR (default build), CIRROVANE_PORT (first port tried, 7070).

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build_dir=${CIRROVANE_BUILD_DIR:-$repo/build}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"
server_script="$repo/scripts/gopher-server.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/cirrovane-session.XXXXXX")
chmod 755 "$work" # the server may run as another user
export CIRROVANE_GOPHER_STATE="$work/state"
port=""
pids=()
app_pid=""
main=""
session_configure_args=()

session_cleanup() {
    set +e
    # Newest first: the application, the tray, the window manager, then the X server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    [ -z "$port" ] || "$server_script" stop "$port" >/dev/null
    rm -rf "$work"
}
trap session_cleanup EXIT
trap 'exit 130' INT TERM

die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

await() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

session_start() {
    local screen=$1
    shift
    echo "== Building in $build_dir"
    local fresh=()
    [ -f "$build_dir/CMakeCache.txt" ] || fresh=(-G Ninja "${session_configure_args[@]}")
    cmake -S "$repo" -B "$build_dir" "${fresh[@]}" >/dev/null
    cmake --build "$build_dir" --parallel 2 --target cirrovane cirrovane-samplegen

    "$build_dir/tools/samplegen/cirrovane-samplegen" \
        --locations "$repo/data/CirrovaneLocations.txt" --out "$work/gopher" >/dev/null
    port=$("$server_script" free-port "${CIRROVANE_PORT:-7070}")
    "$server_script" start "$work/gopher" "$port" >/dev/null
    export CIRROVANE_SERVER="127.0.0.1:$port"
    echo "== Sample weather service on $CIRROVANE_SERVER"

    # -displayfd: Xvfb takes the first free display itself, never one in use.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi 96 -nolisten tcp \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    await 10 test -s "$work/display" || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    await 10 xdpyinfo || die "display $DISPLAY does not answer"

    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
    mkdir -p "$XDG_CONFIG_HOME/Melkora"
    {
        echo "[Cirrovane]"
        echo "NumSelectedCities=$#"
        local i=0
        for city in "$@"; do
            echo "City$i=\"$city\""
            i=$((i + 1))
        done
    } >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"
}

session_desktop() {
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    await 10 xprop -root -notype _NET_SUPPORTING_WM_CHECK || die "openbox did not start"
    xsetroot -solid '#3a6ea5' # after openbox, which clears the desktop to black
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --transparent false --expand false >"$work/trayer.log" 2>&1 &
    pids+=($!)
    await 10 xdotool search --name '^panel$' || die "trayer did not start"
}

session_run_app() {
    env "$@" "$build_dir/cirrovane" >"$work/cirrovane.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
}

session_wait_window() {
    main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Cirrovane$' | head -n1) || {
        cat "$work/cirrovane.log" >&2
        die "Cirrovane showed no window within 30 seconds"
    }
}

frame_geometry() {
    local info x y w h extents l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    [ -z "$extents" ] || IFS=, read -r l r t b <<<"$extents"
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The application's window inside trayer's panel.
tray_icon() {
    local panel px py pw ph id x y w h
    panel=$(xdotool search --name '^panel$' | head -n1)
    read -r px py pw ph <<<"$(frame_geometry "$panel")"
    for id in $(xdotool search --onlyvisible --class cirrovane); do
        read -r x y w h <<<"$(frame_geometry "$id")"
        if ((x >= px && y >= py && x + w <= px + pw && y + h <= py + ph)); then
            echo "$id"
            return 0
        fi
    done
    return 1
}

shoot() {
    local x y w h
    read -r x y w h <<<"$1"
    sleep 0.5 # let the last repaint reach the screen
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
    echo "   $2"
}
