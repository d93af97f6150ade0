#!/usr/bin/env bash
# Serves a folder of weather reports over Gopher on 127.0.0.1, so Cirrovane can be run and
# tested against a real Gopher server without a public weather service.
#
#   scripts/gopher-server.sh start <root> <port>            gophernicus, one process a connection under socat
#   scripts/gopher-server.sh start-pygopherd <root> <port>  pygopherd
#   scripts/gopher-server.sh stop [<port>]                  stops the server on <port>, or every one started
#   scripts/gopher-server.sh free-port [<from>]             prints the first free port from <from> (7070)
#
# <root> holds um-weather/<CODE>.DAT; the selector "0/um-weather/<CODE>.DAT" fetches a
# report. The port must be above 1024. start prints the server's pid once the port accepts
# connections. The servers run as the calling user and listen on 127.0.0.1 only.
#
# What the servers do to the bytes of a report (type 0, text):
# - pygopherd sends the file unaltered.
# - gophernicus sends text files line by line: a line end of LF alone goes out as CR LF,
#   a last line without a line end gets CR LF, and a line longer than 1023 bytes is broken
#   after every 1023 bytes with CR LF. Unless -no is given it also converts the text from
#   Latin-1 to UTF-8, so -no is passed here. A file of ASCII lines under 1023 bytes, each
#   ended by CR LF, goes out byte for byte. Neither server adds a "." line at the end.
# - A missing file: gophernicus answers "Error: File or directory not found! (null)" and a
#   footer, pygopherd a type-3 menu line; both then close the connection.
#
# To fetch a report by hand:  printf '0/um-weather/SPI.DAT\n' | socat -t 30 - TCP:127.0.0.1:<port>
# (without -t, socat gives up 0.5 s after sending the request, and gophernicus, which starts
# afresh for every connection, can take longer than that to answer on a busy machine; the
# listening socat below waits as long for the same reason).
set -euo pipefail

state_dir="${CIRROVANE_GOPHER_STATE:-${TMPDIR:-/tmp}/cirrovane-gopher-$(id -u)}"

usage() {
    echo "usage:" >&2
    sed -n '5,8s/^# \{0,3\}//p' "$0" >&2
    exit 2
}

die() {
    echo "gopher-server.sh: $*" >&2
    exit 1
}

# Prints the path of a program, looking in the system folders too: Debian installs both
# servers in /usr/sbin, which a normal user's PATH lacks.
find_program() {
    PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" command -v "$1" ||
        die "$1 is not installed: not on PATH, nor in /usr/local/sbin, /usr/sbin or /sbin" \
            "(scripts/setup.sh installs it)"
}

port_accepts() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

check_port() {
    if ! [[ "$1" =~ ^[0-9]+$ ]] || (($1 <= 1024 || $1 > 65535)); then
        die "port must be 1025 to 65535: $1"
    fi
    ! port_accepts "$1" || die "port $1 is already in use"
}

check_root() {
    [ -d "$1" ] || die "no such folder: $1"
    [ -r "$1" ] && [ -x "$1" ] || die "$1 cannot be read by user $(id -un), who runs the server"
    [ -d "$1/um-weather" ] || echo "gopher-server.sh: warning: $1 has no um-weather folder" >&2
}

prepare_state() {
    mkdir -p "$state_dir"
    chmod 700 "$state_dir"
    local pidfile="$state_dir/$1.pid"
    if [ -f "$pidfile" ]; then
        ! kill -0 "$(cat "$pidfile")" 2>/dev/null || die "a server on port $1 is running; stop it first"
        rm -f "$pidfile"
    fi
}

# Waits until the server on $2 with pid $1 accepts connections, then records and prints it.
await_server() {
    local pid=$1 port=$2
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || {
            cat "$state_dir/$port.log" >&2
            die "the server for port $port ended before accepting connections"
        }
        # Its own listening socket: two servers started at once on one port both see the
        # one that won.
        if ss -Hltnp "sport = :$port" | grep -q "pid=$pid,"; then
            echo "$pid" >"$state_dir/$port.pid"
            echo "$pid"
            return
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    die "nothing accepted connections on port $port within 10 seconds"
}

start_gophernicus() {
    local root port wrapper gophernicus
    root=$(cd "$1" && pwd -P)
    port=$2
    gophernicus=$(find_program gophernicus)
    find_program socat >/dev/null
    # -R /0/=/: the app asks for "0/um-weather/X.DAT", the file is /um-weather/X.DAT.
    # -no: no charset conversion; -nx: no executable gophermaps or scripts; -nv, -nu: no
    # virtual hosts or user folders; -nm: no shared memory segment left behind; -ns: no syslog.
    local args=(-h 127.0.0.1 -p "$port" -r "$root" -R /0/=/ -no -nx -nv -nu -nm -ns)
    # gophernicus refuses to run as root unless told to; it only reads the report folder.
    [ "$(id -u)" -ne 0 ] || args+=(-nr)
    wrapper="$state_dir/gophernicus-$port.sh"
    # Not exec: gophernicus exits 1 after a "not found" reply, and socat drops the reply's
    # unsent bytes when its child ends with an error status.
    printf '#!/usr/bin/env bash\n%q%s\nexit 0\n' "$gophernicus" "$(printf ' %q' "${args[@]}")" >"$wrapper"
    chmod 700 "$wrapper"
    # -t 30: a client that shuts its sending side after the request (socat, netcat) would
    # otherwise have gophernicus's pipes closed 0.5 s later, before it has answered.
    setsid socat -t 30 "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" "EXEC:$wrapper" \
        </dev/null >"$state_dir/$port.log" 2>&1 &
    await_server $! "$port"
}

start_pygopherd() {
    local root port conf pygopherd
    root=$(cd "$1" && pwd -P)
    port=$2
    pygopherd=$(find_program pygopherd)
    # pygopherd looks selectors up as paths under its root: a link "0" to the root itself
    # makes "0/um-weather/X.DAT" the file um-weather/X.DAT.
    if [ -L "$root/0" ]; then
        [ "$(readlink "$root/0")" = . ] || die "$root/0 is a link elsewhere"
    else
        [ ! -e "$root/0" ] || die "$root/0 exists and is not the link to the root"
        ln -s . "$root/0" 2>/dev/null ||
            die "pygopherd needs the link $root/0 to the folder, and user $(id -un) cannot make it"
    fi
    conf="$state_dir/pygopherd-$port.conf"
    # A types file of our own: the system's may be missing, and reports are plain text.
    printf 'text/plain\tdat txt\n' >"$state_dir/pygopherd-$port.types"
    # Only the file handler: the folder handlers would write cache files into the root.
    cat >"$conf" <<EOF
[pygopherd]
detach = no
interface = 127.0.0.1
servername = 127.0.0.1
port = $port
servertype = ForkingTCPServer
timeout = 60
usechroot = no
tracebacks = no
root = $root
mimetypes = $state_dir/pygopherd-$port.types
encoding = []
abstract_headers = off
abstract_entries = never

[logger]
logmethod = none

[protocols.ProtocolMultiplexer]
protocols = [rfc1436.GopherProtocol]

[handlers.HandlerMultiplexer]
handlers = [file.FileHandler]

[GopherEntry]
defaultmimetype = text/plain
mapping = [['text/.+', '0'], ['application/.+', '9'], ['.*', '0']]
eaexts = {}
EOF
    setsid "$pygopherd" "$conf" </dev/null >"$state_dir/$port.log" 2>&1 &
    await_server $! "$port"
}

stop_port() {
    local port=$1 pidfile="$state_dir/$1.pid" pid comm
    [ -f "$pidfile" ] || die "no server recorded for port $port"
    pid=$(cat "$pidfile")
    comm=$(cat "/proc/$pid/comm" 2>/dev/null || true)
    # Only a process that is still ours: a recycled pid is left alone.
    if [[ "$comm" == socat || "$comm" == pygopherd || "$comm" == python3* ]]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        ! kill -0 "$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile" "$state_dir/gophernicus-$port.sh" "$state_dir/pygopherd-$port.conf" \
        "$state_dir/pygopherd-$port.types" "$state_dir/$port.log"
    echo "stopped the server on port $port"
}

free_port() {
    local port=${1:-7070}
    while ((port < 65536)); do
        if ! port_accepts "$port"; then
            echo "$port"
            return
        fi
        port=$((port + 1))
    done
    die "no free port"
}

case "${1:-}" in
start | start-pygopherd)
    (($# == 3)) || usage
    check_root "$2"
    check_port "$3"
    prepare_state "$3"
    if [ "$1" = start ]; then start_gophernicus "$2" "$3"; else start_pygopherd "$2" "$3"; fi
    ;;
stop)
    (($# <= 2)) || usage
    if (($# == 2)); then
        stop_port "$2"
    else
        shopt -s nullglob
        for pidfile in "$state_dir"/*.pid; do
            stop_port "$(basename "$pidfile" .pid)"
        done
    fi
    # The folder made for the records goes with the last server in it; one given by
    # CIRROVANE_GOPHER_STATE is the caller's.
    [ -n "${CIRROVANE_GOPHER_STATE:-}" ] || rmdir "$state_dir" 2>/dev/null || true
    ;;
free-port)
    (($# <= 2)) || usage
    free_port "${2:-7070}"
    ;;
*)
    usage
    ;;
esac
