#!/usr/bin/env bash
# Writes a PNG of every Cirrovane window, as the README shows them:
#
#   scripts/screenshots.sh [outdir]        (default docs/screenshots)
#
# Builds Cirrovane, serves sample reports for today over gophernicus on 127.0.0.1, and runs
# the real application on a desktop of its own: Xvfb, openbox for window frames and trayer
# for the notification area, with settings of its own holding six cities. xdotool clicks
# the view buttons, the tray icon and the menus as a user would; ImageMagick's import takes
# each picture, cut to the window and its frame.
#
# Environment: CIRROVANE_BUILD_DIR (default build), CIRROVANE_PORT (first port tried,
# default 7070).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd -P)
out=${1:-$repo/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd -P)
build_dir=${CIRROVANE_BUILD_DIR:-$repo/build}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"
server_script="$repo/scripts/gopher-server.sh"

# The six cities, in row order. Their sample reports are fixed by their codes (only the
# dates follow the day): Springfield has a special weather statement, Boston four forecast
# periods, an extended forecast and a winter weather statement.
cities=(
    "Springfield, Illinois [SPI]"
    "Boston, Massachusetts [BOS]"
    "Phoenix, Arizona [PHX]"
    "Buffalo, New York [BUF]"
    "Detroit, Michigan [DTW]"
    "Denver, Colorado [DEN]"
)
statement_row=0
forecast_row=1
text_row=1

work=$(mktemp -d "${TMPDIR:-/tmp}/cirrovane-shots.XXXXXX")
# The server may run as another user than the owner of the temp folder.
chmod 755 "$work"
export CIRROVANE_GOPHER_STATE="$work/state"
port=""
pids=()

cleanup() {
    set +e
    # Newest first: the application, the tray host, the window manager, then the X server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    [ -z "$port" ] || "$server_script" stop "$port" >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

die() {
    echo "screenshots.sh: $*" >&2
    exit 1
}

# Runs "$@" every 0.1 s until it succeeds; gives up after $1 seconds.
await() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

echo "== Installing what the build needs"
bash "$repo/scripts/setup.sh"

echo "== Building in $build_dir"
if [ -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build_dir" >/dev/null
else
    cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCIRROVANE_TESTS=OFF \
        >/dev/null
fi
cmake --build "$build_dir" --parallel 2 --target cirrovane cirrovane-samplegen

echo "== Serving sample reports for today"
"$build_dir/tools/samplegen/cirrovane-samplegen" --locations "$repo/data/CirrovaneLocations.txt" \
    --out "$work/gopher" >/dev/null
port=$("$server_script" free-port "${CIRROVANE_PORT:-7070}")
"$server_script" start "$work/gopher" "$port" >/dev/null
export CIRROVANE_SERVER="127.0.0.1:$port"

echo "== Starting a desktop under Xvfb"
# Settings and caches of our own, so the user's are neither read nor changed.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export QT_QPA_PLATFORM=xcb
screen_width=1024
# -displayfd: the server takes the first free display itself, so a display that another
# program is using is never joined.
Xvfb -displayfd 3 -screen 0 "${screen_width}x768x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
await 10 test -s "$work/display" || {
    cat "$work/xvfb.log" >&2
    die "Xvfb did not start"
}
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
await 10 xdpyinfo || die "display $DISPLAY does not answer"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
await 10 xprop -root -notype _NET_SUPPORTING_WM_CHECK || die "openbox did not start"
# After openbox, which clears the desktop to black when it starts.
xsetroot -solid '#3a6ea5'
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --expand false >"$work/trayer.log" 2>&1 &
pids+=($!)
await 10 xdotool search --name '^panel$' || die "trayer did not start"

mkdir -p "$XDG_CONFIG_HOME/Melkora"
{
    echo "[Cirrovane]"
    echo "NumSelectedCities=${#cities[@]}"
    for i in "${!cities[@]}"; do
        echo "City$i=\"${cities[i]}\""
    done
} >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"

# Geometry of a window as "x y width height", its frame included.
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

# Writes the screen's rectangle "x y width height" to $2.
shoot() {
    local x y w h
    read -r x y w h <<<"$1"
    sleep 0.5 # let the last repaint reach the screen
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
    echo "   $2"
}

# The one visible window of Cirrovane that appeared since the list $1 was taken.
new_window() {
    comm -13 <(tr ' ' '\n' <<<"$1" | sort) <(xdotool search --onlyvisible --class cirrovane | sort) |
        head -n1 | grep .
}

# The application's icon in trayer's panel.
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

# Clicks the centre of view button `index` (row index / 4, kind index % 4) of the main
# window; the grid of each row is 600 + 720 * row twips from the top of the window's area.
click_view_button() {
    local row=$(($1 / 4)) kind=$(($1 % 4))
    local x=$(((8280 + (kind % 2 ? 360 : 120) + 100) / 15))
    local y=$(((600 + 720 * row + (kind / 2 ? 360 : 120) + 100) / 15))
    xdotool mousemove --window "$main" "$x" "$y" click 1
}

# Clicks inside the main window's area at the given twips.
click_at_twips() {
    xdotool mousemove --window "$main" $(($1 / 15)) $(($2 / 15)) click 1
}

# Right-clicks the tray icon and prints the id of the menu that opens.
open_tray_menu() {
    local before icon x y w h menu=""
    before=$(xdotool search --onlyvisible --class cirrovane | tr '\n' ' ')
    icon=$(tray_icon)
    read -r x y w h <<<"$(frame_geometry "$icon")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    for _ in $(seq 50); do
        menu=$(new_window "$before") && break
        sleep 0.1
    done
    [ -n "$menu" ] || die "the tray icon opened no menu"
    echo "$menu"
}

# True once the application has exited (an exited child stays a zombie until waited for).
app_ended() {
    local state
    state=$(ps -o stat= -p "$app_pid" || true)
    [[ -z "$state" || "$state" == Z* ]]
}

echo "== Starting Cirrovane against $CIRROVANE_SERVER"
"$build_dir/cirrovane" >"$work/cirrovane.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Cirrovane$' | head -n1) || {
    cat "$work/cirrovane.log" >&2
    die "Cirrovane showed no window within 30 seconds"
}
# The icon goes into the tray when the first Update All has fetched every city.
await 60 tray_icon || die "the first Update All did not end within 60 seconds"
xdotool mousemove 0 767 # no hover highlight in the pictures

echo "== Writing screenshots to $out"
shoot "$(frame_geometry "$main")" "$out/main-window.png"

click_view_button $((4 * forecast_row + 1))
shoot "$(frame_geometry "$main")" "$out/forecast-panel.png"
click_at_twips $((4440 + 487)) $((1200 + 3600 + 247)) # the panel's OK button

# The text viewer lies exactly over the main window.
click_view_button $((4 * text_row + 2))
shoot "$(frame_geometry "$main")" "$out/full-text.png"
xdotool mousemove --window "$main" 300 300 click 1 # a click on the text closes it

click_view_button $((4 * statement_row + 3))
shoot "$(frame_geometry "$main")" "$out/statement.png"
xdotool mousemove --window "$main" 300 300 click 1
xdotool mousemove 0 767

menu=$(open_tray_menu)
# The tray's corner of the screen: the panel and the menu below it.
read -r mx my _ mh <<<"$(frame_geometry "$menu")"
read -r px py pw ph <<<"$(frame_geometry "$(xdotool search --name '^panel$' | head -n1)")"
left=$((mx < px ? mx : px))
left=$((left > 48 ? left - 48 : 0))
bottom=$((my + mh > py + ph ? my + mh : py + ph))
shoot "$left 0 $((screen_width - left)) $((bottom + 48))" "$out/tray-menu.png"

xdotool key Down Down Return # the menu's second item, About
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Cirrovane$' | head -n1) ||
    die "About showed no box"
shoot "$(frame_geometry "$about")" "$out/about.png"
xdotool key Escape
await 10 bash -c "! xdotool search --onlyvisible --name '^About Cirrovane$'" || die "About did not close"

click_at_twips $((5760 + 480)) $((5280 - 120 + 202)) # Options
options=$(timeout 10 xdotool search --sync --onlyvisible --name '^Options$' | head -n1) ||
    die "Options showed no picker"
shoot "$(frame_geometry "$options")" "$out/picker.png"
xdotool key Escape
await 10 bash -c "! xdotool search --onlyvisible --name '^Options$'" || die "Options did not close"

# Quit from the tray menu, as a user ends Cirrovane.
open_tray_menu >/dev/null
xdotool key Down Return
await 10 app_ended || die "Quit did not end Cirrovane"
echo "== Done: $(find "$out" -maxdepth 1 -name '*.png' | wc -l) screenshots in $out"
