#!/usr/bin/env bash
# Writes a PNG of a warning as the desktop announces it: Debian's notification-daemon showing
# Cirrovane's message for a severe thunderstorm warning that appeared in Dubuque's report by
# itself, between two of the app's once-a-minute checks.
#
#   scripts/notification-shot.sh [file]     (default docs/screenshots/warning-notification.png)
#
# Serves today's sample reports over gophernicus on 127.0.0.1 and runs the real application
# on a desktop of its own (Xvfb, openbox, trayer, a private session bus), as screenshots.sh
# does, with notification-daemon owning org.freedesktop.Notifications on that bus. Once the
# first update has filled the rows, Dubuque's report is replaced by one that carries the
# recorded Severe Thunderstorm Warning, moved to now (scripts/real-warning.py). The app finds
# it at its next check, within a minute, and the picture is taken while the bubble shows:
# the whole screen, so the row that turned red is in it too. Takes about two minutes.
#
# Environment: as desktop-session.sh; CIRROVANE_NOTIFICATION_DAEMON, the daemon to run
# (default Debian's /usr/lib/notification-daemon/notification-daemon).
set -euo pipefail

source "$(dirname "$0")/desktop-session.sh"
file=${1:-$repo/docs/screenshots/warning-notification.png}
mkdir -p "$(dirname "$file")"
file="$(cd "$(dirname "$file")" && pwd -P)/$(basename "$file")"
daemon=${CIRROVANE_NOTIFICATION_DAEMON:-/usr/lib/notification-daemon/notification-daemon}
[ -x "$daemon" ] || die "no notification daemon at $daemon (Debian's package notification-daemon)"

cities=(
    "Springfield, Illinois [SPI]"
    "Boston, Massachusetts [BOS]"
    "Phoenix, Arizona [PHX]"
    "Buffalo, New York [BUF]"
    "Detroit, Michigan [DTW]"
    "Dubuque, Iowa [DBQ]"
)

if [ -z "${CIRROVANE_APP:-}" ]; then
    echo "== Installing what the build needs"
    bash "$repo/scripts/setup.sh"
fi
session_start 1024x768 "${cities[@]}"
session_notification_desktop "$daemon"

echo "== Starting Cirrovane against $CIRROVANE_SERVER"
session_run_app
session_wait_window
await 60 tray_icon || die "the first update did not end within 60 seconds"
xdotool mousemove 0 767

# The daemon's bubbles are windows of its own process.
bubble() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$daemon_pid"); do
        echo "$id"
        return 0
    done
    return 1
}
! bubble >/dev/null || die "a notification showed before any warning"

echo "== A warning appears in Dubuque's report"
python3 "$repo/scripts/real-warning.py" report-statement "$work/gopher/um-weather/DBQ.DAT" \
    America/Chicago
# The app checks every row once a minute.
await 75 bubble || {
    cat "$work/cirrovane.log" >&2
    die "no notification showed within 75 seconds"
}
read -r bx by bw bh <<<"$(frame_geometry "$(bubble)")"
echo "   the daemon's bubble is ${bw}x${bh} at $bx,$by"
shoot "0 0 1024 768" "$file"
# A click on the bubble is its default action: the daemon closes it (it lies over the tray)
# and Cirrovane opens the statement.
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
no_bubble() { ! bubble; }
await 10 no_bubble || die "a click did not close the bubble"
xdotool mousemove 0 767
tray_quit
echo "== Done"
