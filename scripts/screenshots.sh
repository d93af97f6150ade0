#!/usr/bin/env bash
# Writes a PNG of every Cirrovane window, as the README shows them:
#
#   scripts/screenshots.sh [outdir]        (default docs/screenshots)
#
# Builds Cirrovane, serves the sample reports of a December evening over gophernicus on
# 127.0.0.1, and runs the real application on a desktop of its own: Xvfb, openbox for
# window frames and trayer for the notification area, with settings of its own holding six
# cities. xdotool clicks the view buttons, the tray icon and the menus as a user would;
# ImageMagick's import takes each picture, cut to the window and its frame.
#
# Then it starts Cirrovane again with Denver's report taken away and updates every five
# minutes: the cycle at start leaves Denver's row empty without a box, Update All says "No
# report" for Denver; the server is stopped, and the window is taken once the update by
# itself has found it down. That part waits five
# minutes, so the script takes about seven in all.
#
# The pictures show a December evening in the Central zone, whenever they are taken: the
# sample reports are those out then and Cirrovane's clock starts then (libfaketime).
#
# Environment: as desktop-session.sh.
set -euo pipefail

export TZ=America/Chicago CIRROVANE_FAKE_TIME="2026-12-14 18:30:00"
source "$(dirname "$0")/desktop-session.sh"
out=${1:-$repo/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd -P)

# The six cities, in row order. At that moment Tupelo has a special weather statement (a
# wind advisory), Rockford three forecast periods, an extended forecast and a winter
# weather statement (freezing rain); Hilo is hot, Rockford and Fairbanks are cold.
cities=(
    "Tupelo, Mississippi [TUP]"
    "Rockford, Illinois [RFD]"
    "Phoenix, Arizona [PHX]"
    "Hilo, Hawaii [ITO]"
    "Fairbanks, Alaska [FAI]"
    "Denver, Colorado [DEN]"
)
statement_row=0
forecast_row=1
text_row=1

echo "== Installing what the build needs"
bash "$repo/scripts/setup.sh"

screen_width=1024
session_start "${screen_width}x768" "${cities[@]}"
echo "== Starting a desktop under Xvfb"
session_desktop

# Clicks the centre of view button `index` (row index / 4, kind index % 4) of the main
# window; the grid of each row is 600 + 720 * row twips from the top of the window's area.
click_view_button() {
    local row=$(($1 / 4)) kind=$(($1 % 4))
    local x=$(((8280 + (kind % 2 ? 360 : 120) + 100) / 15))
    local y=$(((600 + 720 * row + (kind / 2 ? 360 : 120) + 100) / 15))
    xdotool mousemove --window "$main" "$x" "$y" click 1
}

echo "== Starting Cirrovane against $CIRROVANE_SERVER"
session_run_app
session_wait_window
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

xdotool key Escape # the menu is open: About from it
tray_about
shoot "$(frame_geometry "$about")" "$out/about.png"
close_dialog "About Cirrovane"

open_options
shoot "$(frame_geometry "$options")" "$out/picker.png"
close_dialog Options

# Quit from the tray menu, as a user ends Cirrovane.
tray_quit

# A city whose report the server does not have, and a server that goes down. At start the
# missing report is no box: Denver's row stays empty and the status line says when it is
# tried again. Update All, as the user asks for it, says it in a box.
echo "== Without Denver's report, updating every five minutes"
rm "$work/gopher/um-weather/DEN.DAT"
echo "RefreshMinutes=5" >>"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"
session_run_app
session_wait_window
await 60 tray_icon || die "the first Update All did not end within 60 seconds"
xdotool mousemove 0 767
shoot "$(frame_geometry "$main")" "$out/start-without-report.png"
shown=$(shown_windows)
click_at_twips $((4680 + 480)) $((5280 - 120 + 202)) # Update All
no_report_box() { new_window "$shown"; }
box=$(await 60 no_report_box && no_report_box) || die "no box said that Denver's report is missing"
xdotool mousemove 0 767
shoot "$(frame_geometry "$main")" "$out/no-report.png"
xdotool windowactivate --sync "$box" key Return
box_closed() { ! no_report_box >/dev/null; }
await 10 box_closed || die "the box did not close"
stop_server
# The tries for Denver come after 10 s, 20 s, 40 s, ... (up to the interval), the update of
# every row at five minutes.
echo "== Server stopped; waiting five minutes for the update by itself"
sleep 310
shoot "$(frame_geometry "$main")" "$out/refresh-server-down.png"
tray_quit
echo "== Done: $(find "$out" -maxdepth 1 -name '*.png' | wc -l) screenshots in $out"
