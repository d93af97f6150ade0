#!/usr/bin/env bash
# Shows Cirrovane at twice the size, as on a high-density screen: runs it with
# QT_SCALE_FACTOR=2 under Xvfb (96 dots per inch) with openbox and trayer, against sample
# reports served on 127.0.0.1 for six cities, checks that the main window's client area is
# twice the 611 x 378 pixels of the layout, opens the About box from the tray menu (its icon
# drawn from the SVG at 64 pixels) and writes both windows side by side to docs/hidpi.png.
#
#   scripts/hidpi-shot.sh [out.png]
#
# Environment: as desktop-session.sh.
set -euo pipefail

source "$(dirname "$0")/desktop-session.sh"
out=${1:-$repo/docs/hidpi.png}

session_start 2200x1400 "Springfield, Illinois [SPI]" "Boston, Massachusetts [BOS]" \
    "Phoenix, Arizona [PHX]" "Buffalo, New York [BUF]" "Detroit, Michigan [DTW]" \
    "Denver, Colorado [DEN]"
session_desktop
session_run_app QT_SCALE_FACTOR=2
session_wait_window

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

# The application's window inside trayer's panel: the tray icon.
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
    read -r x y w h <<<"$(frame_geometry "$1")"
    sleep 0.5 # let the last repaint reach the screen
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# The icon goes into the tray once the first Update All has fetched every city.
await 90 tray_icon || die "the first Update All did not end within 90 seconds"
size=$(xwininfo -id "$main" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | paste -sd x)
echo "== Main window's client area: $size pixels"
[ "$size" = "1222x756" ] || die "expected 1222x756 (twice 611x378), got $size"
xdotool mousemove 0 1399 # no hover highlight in the picture
shoot "$main" "$work/main.png"

read -r x y w h <<<"$(frame_geometry "$(tray_icon)")"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
sleep 1
xdotool key Down Down Return # the menu's second item, About
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Cirrovane$' | head -n1) ||
    die "About showed no box"
shoot "$about" "$work/about.png"
xdotool key Escape

mkdir -p "$(dirname "$out")"
convert "$work/main.png" \( "$work/about.png" -background '#3a6ea5' -gravity north -splice 0x40 \) \
    -background '#3a6ea5' -gravity north +smush 40 -bordercolor '#3a6ea5' -border 20 "$out"
echo "== Written: $out"
