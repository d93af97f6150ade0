#!/usr/bin/env bash
# Writes two PNGs of a storm as the desktop announces it, with Debian's notification-daemon:
# a Severe Thunderstorm Warning issued inside a Tornado Watch, named as itself beside the
# watch's own message, and the same warning's message after an update moved its end.
#
#   scripts/storm-notification-shot.sh [dir]     (default docs/screenshots)
#
# writes warning-inside-watch.png and warning-updated.png there. The desktop is
# notification-shot.sh's (Xvfb, openbox, trayer, a private session bus, gophernicus serving
# today's sample reports); the app checks every row each 30 seconds. Dubuque's report holds
# the recorded Tornado Watch 641 when the app starts, then the watch and the recorded Severe
# Thunderstorm Warning, then the warning once more, over half an hour later
# (scripts/real-warning.py, times moved to now). Each picture is taken as the app's message
# reaches the daemon (dbus-monitor). Takes about three minutes.
#
# Environment: as desktop-session.sh; CIRROVANE_NOTIFICATION_DAEMON as notification-shot.sh.
set -euo pipefail

source "$(dirname "$0")/desktop-session.sh"
dir=${1:-$repo/docs/screenshots}
mkdir -p "$dir"
dir="$(cd "$dir" && pwd -P)"
daemon=${CIRROVANE_NOTIFICATION_DAEMON:-/usr/lib/notification-daemon/notification-daemon}
[ -x "$daemon" ] || die "no notification daemon at $daemon (Debian's package notification-daemon)"

# Cities whose sample reports hold no statement, and Dubuque, whose statement is the storm's.
cities=(
    "Phoenix, Arizona [PHX]"
    "Detroit, Michigan [DTW]"
    "Dubuque, Iowa [DBQ]"
)

if [ -z "${CIRROVANE_APP:-}" ]; then
    echo "== Installing what the build needs"
    bash "$repo/scripts/setup.sh"
fi
session_start 1024x768 "${cities[@]}"
echo "WatchSeconds=30" >>"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"
session_notification_desktop "$daemon"

statement() {
    python3 "$repo/scripts/real-warning.py" report-statement "$work/gopher/um-weather/DBQ.DAT" \
        America/Chicago "$@"
}
# What the app sends the daemon, to take each picture as its message arrives.
spawn "$work/monitor.log" dbus-monitor --session "interface=org.freedesktop.Notifications"
notified() { grep -qF "string \"$1\"" "$work/monitor.log"; }
# The daemon's bubbles are windows of its own process.
no_bubble() { [ -z "$(xdotool search --onlyvisible --pid "$daemon_pid" 2>/dev/null)" ]; }

echo "== A Tornado Watch in force for Dubuque when Cirrovane starts"
statement --only-watch
echo "== Starting Cirrovane against $CIRROVANE_SERVER"
session_run_app
session_wait_window
await 60 tray_icon || die "the first update did not end within 60 seconds"
xdotool mousemove 0 767
await 20 notified "Tornado Watch for Dubuque" || die "the watch in force was not announced at start"
# The daemon shows one message at a time, and a critical one until it is dismissed: the
# watch's is closed as a user would close it, so the warning's takes its place.
close_bubbles() { # the daemon numbers its messages from 1
    local id
    for id in 1 2 3 4 5; do
        dbus-send --session --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
            org.freedesktop.Notifications.CloseNotification "uint32:$id" 2>/dev/null || true
    done
}
close_bubbles
await 20 no_bubble || die "the watch's bubble stayed after it was closed"

echo "== A Severe Thunderstorm Warning issued inside the watch"
statement --under-watch
await 45 notified "Severe Thunderstorm Warning for Dubuque" || die "the warning was not announced"
sleep 1
shoot "0 0 1024 768" "$dir/warning-inside-watch.png"
echo "== The warning updated: its end moved half an hour on"
statement --under-watch --minutes 64
await 45 grep -qF "extended until" "$work/monitor.log" || die "the update was not announced"
sleep 1
shoot "0 0 1024 768" "$dir/warning-updated.png"
# A click on a bubble is its default action: the daemon closes it (it lies over the tray) and
# Cirrovane opens the statement. The daemon then shows the next message it holds, if any.
for _ in 1 2 3 4 5; do
    # No bubble left is no failure: xdotool's search then exits 1.
    bubble=$(xdotool search --onlyvisible --pid "$daemon_pid" 2>/dev/null | head -n 1) || true
    [ -n "$bubble" ] || break
    read -r bx by bw bh <<<"$(frame_geometry "$bubble")"
    xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
    sleep 2
done
no_bubble || die "clicks did not close the bubbles"
xdotool mousemove 0 767
tray_quit
echo "== Done"
