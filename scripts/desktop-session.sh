# Sourced by screenshots.sh, a11y-check.sh, hidpi-shot.sh, theme-shots.sh and the desktop
# tests. Serves the sample reports of the moment with gophernicus on 127.0.0.1, starts Xvfb
# and writes settings of its own, all in a scratch folder that goes when the calling script
# ends.
#
#   session_start SCREEN CITY...   SCREEN as WIDTHxHEIGHT (96 dots per inch); each CITY an
#                                  entry such as "Springfield, Illinois [SPI]"
#   session_desktop                adds openbox (window frames) and trayer (a tray)
#   session_run_app [ENV=VALUE...] starts Cirrovane; its pid is in $app_pid
#   session_wait_window            waits until the main window shows; its id is in $main
#   app_ended                      true once Cirrovane has exited
#   frame_geometry WINDOW          prints "x y width height" of a window, its frame included
#   client_size WINDOW             prints "WIDTHxHEIGHT" of a window's client area
#   tray_icon                      prints the id of Cirrovane's icon in trayer's panel
#   open_tray_menu                 right-clicks the tray icon; prints the menu's id
#   tray_about                     opens About from the tray menu; its id is in $about
#   tray_quit                      chooses Quit in the tray menu and waits for the app's end
#   click_at_twips X Y             clicks inside the main window's area at twips X, Y
#   open_options / close_dialog    opens the city picker (its id in $options) / Esc closes
#                                  the window named $1
#   shoot "X Y W H" FILE           writes that rectangle of the screen to FILE
# and lib.sh's helpers (await, die, on_exit, ...).
#
# The programs: CIRROVANE_APP and CIRROVANE_SAMPLEGEN when set (the tests pass the ones of
# their build), else built here from the "run" preset into CIRROVANE_BUILD_DIR (default
# build). CIRROVANE_PORT: the first port tried (7070).
#
# CIRROVANE_FAKE_TIME, a moment such as "2026-12-14 18:30:00" (read in $TZ): the sample
# reports are those out then, and Cirrovane's clock starts then (libfaketime), so pictures
# show the same weather whenever they are taken.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir=${CIRROVANE_BUILD_DIR:-$repo/build}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"

scratch_dir work session
chmod 755 "$work" # the server may run as another user
app_pid=""
main=""

session_start() {
    local screen=$1
    shift
    app=${CIRROVANE_APP:-$build_dir/cirrovane}
    local samplegen=${CIRROVANE_SAMPLEGEN:-$build_dir/tools/samplegen/cirrovane-samplegen}
    if [ -z "${CIRROVANE_APP:-}" ]; then
        echo "== Building in $build_dir"
        preset_build run "$build_dir" cirrovane cirrovane-samplegen
    fi

    local moment=()
    [ -z "${CIRROVANE_FAKE_TIME:-}" ] ||
        moment=(--now "$(date -u -d "@$(date -d "$CIRROVANE_FAKE_TIME" +%s)" +%Y-%m-%dT%H:%M:%SZ)")
    "$samplegen" --locations "$repo/data/CirrovaneLocations.txt" --out "$work/gopher" \
        "${moment[@]}" >/dev/null
    serve_reports "$work/gopher" "$work"
    export CIRROVANE_SERVER="127.0.0.1:$port"
    echo "== Sample weather service on $CIRROVANE_SERVER"

    start_xvfb "$work" "${screen}x24" -dpi 96
    export QT_QPA_PLATFORM=xcb
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
    mkdir -p "$XDG_CONFIG_HOME/Melkora"
    # The app's single-instance socket and the accessibility bus's go into the session's own
    # folder: without a runtime folder the app's would be in the temporary folder.
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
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
    spawn "$work/openbox.log" openbox
    await 10 xprop -root -notype _NET_SUPPORTING_WM_CHECK || die "openbox did not start"
    xsetroot -solid '#3a6ea5' # after openbox, which clears the desktop to black
    spawn "$work/trayer.log" trayer --edge top --align right --widthtype request --height 24 \
        --SetDockType true --transparent false --expand false
    await 10 xdotool search --name '^panel$' || die "trayer did not start"
}

# The desktop with Debian's notification-daemon on a private session bus; sets daemon_pid.
session_notification_desktop() {
    local daemon=$1
    echo "== Starting a desktop under Xvfb, with a session bus and notification-daemon"
    start_session_bus "$work"
    session_desktop
    spawn "$work/notification-daemon.log" "$daemon"
    daemon_pid=$spawned
    await 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetNameOwner string:org.freedesktop.Notifications || {
        cat "$work/notification-daemon.log" >&2
        die "notification-daemon did not take org.freedesktop.Notifications"
    }
}

session_run_app() {
    local clock=()
    [ -z "${CIRROVANE_FAKE_TIME:-}" ] || clock=(faketime "$CIRROVANE_FAKE_TIME")
    spawn "$work/cirrovane.log" env "$@" "${clock[@]}" "$app"
    app_pid=$spawned
}

session_wait_window() {
    main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Cirrovane$' | head -n1) || {
        cat "$work/cirrovane.log" >&2
        die "Cirrovane showed no window within 30 seconds"
    }
}

# An exited child stays a zombie until it is reaped.
app_ended() {
    local state
    state=$(ps -o stat= -p "$app_pid" || true)
    [[ -z "$state" || "$state" == Z* ]]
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

client_size() {
    xwininfo -id "$1" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | paste -sd x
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

# The one visible window of Cirrovane that appeared since the list $1 was taken.
new_window() {
    comm -13 <(tr ' ' '\n' <<<"$1" | sort) <(xdotool search --onlyvisible --class cirrovane | sort) |
        head -n1 | grep .
}

shown_windows() {
    xdotool search --onlyvisible --class cirrovane | tr '\n' ' '
}

open_tray_menu() {
    local before icon x y w h menu=""
    before=$(shown_windows)
    icon=$(tray_icon) || die "Cirrovane has no icon in the tray"
    read -r x y w h <<<"$(frame_geometry "$icon")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    for _ in $(seq 50); do
        menu=$(new_window "$before") && break
        sleep 0.1
    done
    [ -n "$menu" ] || die "the tray icon opened no menu"
    echo "$menu"
}

tray_about() {
    open_tray_menu >/dev/null
    xdotool key Down Down Return # the menu's second item, About
    about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Cirrovane$' | head -n1) ||
        die "About showed no box"
}

tray_quit() {
    open_tray_menu >/dev/null
    xdotool key Down Return # the menu's first item, Quit
    await 10 app_ended || die "Quit did not end Cirrovane"
}

click_at_twips() {
    xdotool mousemove --window "$main" $(($1 / 15)) $(($2 / 15)) click 1
}

open_options() {
    click_at_twips $((5760 + 480)) $((5280 - 120 + 202)) # Options
    options=$(timeout 10 xdotool search --sync --onlyvisible --name '^Options$' | head -n1) ||
        die "Options showed no picker"
}

close_dialog() {
    xdotool key Escape
    await 10 bash -c "! xdotool search --onlyvisible --name '^$1\$'" || die "$1 did not close"
}

shoot() {
    local x y w h
    read -r x y w h <<<"$1"
    sleep 0.5 # let the last repaint reach the screen
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
    echo "   $2"
}
