# shellcheck shell=bash
# Sourced by the scripts and the desktop tests: what each of them needs around its real work.
#
#   on_exit COMMAND [ARG...]      pushes a step onto the clean-up stack; when the script ends
#                                 (normally, on an error or on Ctrl+C) the steps run newest
#                                 first, so a program goes before what it depends on
#   spawn LOG COMMAND [ARG...]    starts COMMAND in the background with its output in LOG;
#                                 its pid is in $spawned and it is stopped on exit
#   stop_pid PID...               ends each process and reaps it
#   die MESSAGE                   prints "script: MESSAGE" and exits 1
#   await SECONDS COMMAND...      runs COMMAND every 0.1 s until it succeeds; 1 after SECONDS
#   scratch_dir VAR NAME          a new folder under TMPDIR, removed on exit; its path goes
#                                 into VAR (not printed: a $(...) would lose the removal)
#   start_xvfb DIR SCREEN [ARG...] starts Xvfb (SCREEN as WIDTHxHEIGHTxDEPTH) on a display it
#                                 picks itself (-displayfd, never one found free by looking),
#                                 waits until it answers and exports DISPLAY
#   start_session_bus DIR         starts a D-Bus session bus, exports DBUS_SESSION_BUS_ADDRESS
#   serve_reports ROOT DIR        serves ROOT (um-weather/CODE.DAT) with gophernicus on a free
#                                 port of 127.0.0.1 from CIRROVANE_PORT (7070) up, the server's
#                                 records in DIR; the port is in $port, stop_server stops it
#                                 (also on exit)
#   preset_build PRESET DIR TARGET...
#                                 configures DIR from CMakePresets.json's PRESET and builds
#                                 the targets; DIR may be another folder than the preset's own
#   find_sbin PROGRAM             prints the program's path, looking in /usr/sbin and /sbin
#                                 too (a normal user's PATH lacks them)
#
# $repo is the checkout's root.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
_exit_steps=()

on_exit() {
    _exit_steps+=("$(printf '%q ' "$@")")
}

_run_exit_steps() {
    local i
    set +e
    for ((i = ${#_exit_steps[@]} - 1; i >= 0; i--)); do
        eval "${_exit_steps[i]}"
    done
    _exit_steps=()
}
trap _run_exit_steps EXIT
trap 'exit 130' INT TERM

die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# A pid stopped once is not signalled again at exit: by then it may be another process's.
declare -A _stopped=()
stop_pid() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] && [ -z "${_stopped[$pid]:-}" ] || continue
        _stopped[$pid]=1
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

spawn() {
    local log=$1
    shift
    "$@" </dev/null >"$log" 2>&1 &
    spawned=$!
    on_exit stop_pid "$spawned"
}

await() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

scratch_dir() {
    local made
    made=$(mktemp -d "${TMPDIR:-/tmp}/cirrovane-$2.XXXXXX")
    on_exit rm -rf "$made"
    printf -v "$1" '%s' "$made"
}

start_xvfb() {
    local dir=$1 screen=$2
    shift 2
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$dir/display" \
        </dev/null >"$dir/xvfb.log" 2>&1 &
    local pid=$!
    on_exit stop_pid "$pid"
    # Xvfb writes the display's number once it accepts clients.
    await 10 grep -q . "$dir/display" || {
        cat "$dir/xvfb.log" >&2
        die "Xvfb did not start"
    }
    export DISPLAY=":$(head -n 1 "$dir/display")"
    unset WAYLAND_DISPLAY
}

start_session_bus() {
    local dir=$1
    rm -f "$dir/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$dir/bus" </dev/null >/dev/null 2>&1 &
    on_exit stop_pid "$!"
    await 10 grep -q . "$dir/bus" || die "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

port=""
serve_reports() {
    local root=$1 dir=$2 attempt
    export CIRROVANE_GOPHER_STATE="$dir/state"
    on_exit stop_server
    # Another program may take the port between the look-up and the start: try again.
    for attempt in 1 2 3 4 5; do
        port=$(bash "$repo/scripts/gopher-server.sh" free-port "${CIRROVANE_PORT:-7070}")
        bash "$repo/scripts/gopher-server.sh" start "$root" "$port" >/dev/null 2>"$dir/server.err" &&
            return 0
        port=""
    done
    cat "$dir/server.err" >&2
    die "the weather server did not start"
}

stop_server() {
    [ -z "$port" ] || bash "$repo/scripts/gopher-server.sh" stop "$port" >/dev/null
    port=""
}

preset_build() {
    local preset=$1 dir=$2
    shift 2
    cmake --preset "$preset" -S "$repo" -B "$dir" >/dev/null
    cmake --build "$dir" --parallel "${CIRROVANE_JOBS:-$(nproc)}" --target "$@"
}

find_sbin() {
    PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" command -v "$1"
}
