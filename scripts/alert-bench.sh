#!/usr/bin/env bash
# The end-to-end warning bench: how long a warning takes from the weather service's list of
# active alerts to the user's desktop, through everything a user runs.
#
#   scripts/alert-bench.sh [--storm] [--gateway-only]
#
#   fake weather API     cirrovane-fake-weather-api, 50 ms added to every reply, alerts read
#                        from a folder on each request, every request logged
#   cirrovane-gateway    as its service runs it: --out DIR --every 10m, the alert watch at its
#                        default, every station of the list (or CIRROVANE_ALERT_BENCH_STATIONS)
#   gophernicus          serving DIR as the packaged drop-in does (scripts/gopher-server.sh)
#   cirrovane            the real app under Xvfb with default settings and six cities, on a
#                        private session bus whose org.freedesktop.Notifications is the
#                        recording stand-in (tests/mock/fake_notifications_main.cpp)
#
# Once the first pass has written the reports and the app has shown them, the requests that
# reach the API at rest are counted for two minutes. Then ten warnings are published at random
# moments: each time a city that has no warning of the bench in force is drawn at random, its
# station is looked up at the fake API (/stations/ID), the recorded Severe Thunderstorm
# Warning is moved to now and onto that station's county (scripts/real-warning.py), written
# beside the alerts folder and moved into it. The time runs from that move to the
# notification whose summary is "<event> for <city>"; each line the gateway and the
# notification stand-in print is stamped with the time it was read. A warning that has
# reached the desktop is taken off the list again, as a warning that ends is. Prints a table
# of the ten and the median and worst against the targets (60 s and 120 s).
#
# With --storm, a storm is played instead of the ten warnings (scripts/alert-storm.py: about
# eight minutes on the recorded shapes): a Tornado Watch over Springfield and Detroit with a
# Severe Thunderstorm Warning inside it, the warning updated three times and extended, the
# watch updated and cancelled for Detroit alone, a warning cancelled in Buffalo, one empty list
# for Illinois between good ones, Massachusetts's list answering 429 with a Retry-After of 90 s
# for over two minutes, the zone forecasts answering 503 with a Retry-After of 50 s through a
# pass (the gateway then runs a pass every 3 minutes), and a warning for Phoenix while its
# station gives no temperature. It prints, for each new or changed alert, the time to the
# gateway's journal line and to its notification (for an update, the bubble it replaces); the
# bubbles opened per alert and city (replaces_id 0); the announcements after ends, cancels and
# flaps, and when a cancelled alert's bubble was closed; and the alert requests a minute per
# state, retries included.
#
# With --gateway-only, only the fake API and the gateway run (no Gopher server, no app): the
# gateway's own figures.
#
# Not part of scripts/test.sh: it takes about eleven minutes after the build.
#
# Environment: CIRROVANE_BENCH_DIR (build folder, default build-bench);
# CIRROVANE_ALERT_BENCH_STATIONS (comma-separated city codes for the gateway; default every
# station of the list); CIRROVANE_ALERT_BENCH_SEED (the random draws; default the time);
# CIRROVANE_ALERT_BENCH_COUNT (warnings, default 10); CIRROVANE_ALERT_BENCH_REST (seconds
# counted at rest, default 120); CIRROVANE_ALERT_BENCH_KEEP (a folder to copy the logs into);
# CIRROVANE_ALERT_BENCH_BUILT=1 runs the programs already built in the build folder.
set -euo pipefail

storm=0 gateway_only=0
for arg in "$@"; do
    case $arg in
    --storm) storm=1 ;;
    --gateway-only) gateway_only=1 ;;
    *)
        echo "usage: scripts/alert-bench.sh [--storm] [--gateway-only]" >&2
        exit 2
        ;;
    esac
done

source "$(dirname "$0")/lib.sh"
build_dir=${CIRROVANE_BENCH_DIR:-$repo/build-bench}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"
stations=${CIRROVANE_ALERT_BENCH_STATIONS:-}
seed=${CIRROVANE_ALERT_BENCH_SEED:-$(date +%s)}
count=${CIRROVANE_ALERT_BENCH_COUNT:-10}
rest_seconds=${CIRROVANE_ALERT_BENCH_REST:-120}
keep=${CIRROVANE_ALERT_BENCH_KEEP:-}
give_up=240 # seconds after its publication a warning counts as never shown
RANDOM=$seed

# The six cities: code, the name the app shows, the settings entry.
codes=(SPI BOS PHX BUF DTW DEN)
names=(Springfield Boston Phoenix Buffalo Detroit Denver)
entries=("Springfield, Illinois [SPI]" "Boston, Massachusetts [BOS]" "Phoenix, Arizona [PHX]"
    "Buffalo, New York [BUF]" "Detroit, Michigan [DTW]" "Denver, Colorado [DEN]")

note() { echo "== $(date +%T) $*" >&2; }

if [ "${CIRROVANE_ALERT_BENCH_BUILT:-0}" != 1 ]; then
    note "Installing what the build needs"
    bash "$repo/scripts/setup.sh" >&2
    note "Building Release in $build_dir"
    CIRROVANE_JOBS=${CIRROVANE_JOBS:-2} preset_build bench "$build_dir" cirrovane \
        cirrovane-gateway cirrovane-fake-weather-api cirrovane-fake-notifications >&2
fi

scratch_dir work alert-bench
chmod 755 "$work" # the Gopher server may run as another user
mkdir -p "$work/alerts" "$work/staging" "$work/reports"
: >"$work/requests.log"
: >"$work/faults.txt"
keep_logs() {
    mkdir -p "$keep"
    cp "$work"/*.log "$work"/*.err "$work"/*.txt "$work"/state/*.log "$keep"/ 2>/dev/null || true
}
[ -z "$keep" ] || on_exit keep_logs

# Each line of standard input, stamped with the time it was read (seconds, microseconds).
stamp() {
    local line
    while IFS= read -r line; do
        printf '%s %s\n' "$EPOCHREALTIME" "$line"
    done
}

# stamped LOG INPUT COMMAND...: runs COMMAND reading INPUT, with its standard output stamped
# line by line into LOG and its errors in LOG.err; its pid is in $spawned.
stamped() {
    local log=$1 input=$2 fifo
    shift 2
    fifo="$log.fifo"
    mkfifo "$fifo"
    stamp <"$fifo" >"$log" &
    on_exit stop_pid "$!"
    "$@" <"$input" >"$fifo" 2>"$log.err" &
    spawned=$!
    on_exit stop_pid "$spawned"
}

running() { kill -0 "$1" 2>/dev/null; }

note "Fake weather API"
stamped "$work/api.log" /dev/null "$build_dir/tests/mock/cirrovane-fake-weather-api" \
    "$repo/data/CirrovaneStations.txt" 50 --alerts-dir "$work/alerts" \
    --request-log "$work/requests.log" --faults "$work/faults.txt"
api_pid=$spawned
await 10 grep -q . "$work/api.log" || {
    cat "$work/api.log.err" >&2
    die "the fake weather API did not start"
}
api=$(awk 'NR == 1 { print $2 }' "$work/api.log")
note "  at $api"

every=10m
[ "$storm" = 0 ] || every=3m # a pass meets the forecast's 503s
note "cirrovane-gateway --every $every${stations:+ --stations $stations}"
gateway_args=(--out "$work/reports" --every "$every" --api "$api" --contact bench@localhost)
[ -z "$stations" ] || gateway_args+=(--stations "$stations")
stamped "$work/gateway.log" /dev/null "$build_dir/cirrovane-gateway" "${gateway_args[@]}"
gateway_pid=$spawned
# The first pass ends with its summary line.
first_pass() { grep -q ' written [0-9]' "$work/gateway.log"; }
await 300 first_pass || {
    tail -n 20 "$work/gateway.log.err" >&2
    die "the gateway's first pass did not end within 5 minutes"
}
# The summary, after the pass's lines of news.
note "  $(grep ' written [0-9]' "$work/gateway.log" | head -n1 | cut -d' ' -f3- | cut -c1-150)"
for code in "${codes[@]}"; do
    [ -s "$work/reports/um-weather/$code.DAT" ] || die "the first pass wrote no report for $code"
done

if [ "$gateway_only" = 0 ]; then
    serve_reports "$work/reports" "$work"
    note "gophernicus on 127.0.0.1:$port"

    note "Xvfb, a session bus and the recording notification service"
    start_xvfb "$work" 1024x768x24 -dpi 96
    start_session_bus "$work"
    mkfifo "$work/notify.in"
    exec 7<>"$work/notify.in" # its input, held open: it ends with it
    stamped "$work/notifications.log" "$work/notify.in" \
        "$build_dir/tests/mock/cirrovane-fake-notifications"
    notify_pid=$spawned
    await 10 grep -q ' ready$' "$work/notifications.log" || {
        cat "$work/notifications.log.err" >&2
        die "the notification service did not start"
    }

    note "Cirrovane with six cities and default settings"
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
    mkdir -p "$XDG_CONFIG_HOME/Melkora"
    {
        echo "[Cirrovane]"
        echo "NumSelectedCities=${#entries[@]}"
        for i in "${!entries[@]}"; do
            echo "City$i=\"${entries[i]}\""
        done
    } >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"
    spawn "$work/cirrovane.log" env QT_QPA_PLATFORM=xcb CIRROVANE_SERVER="127.0.0.1:$port" \
        "$build_dir/cirrovane"
    app_pid=$spawned
    # Its first update, and a first check a minute on.
    sleep 10
    running "$app_pid" || {
        cat "$work/cirrovane.log" >&2
        die "Cirrovane ended at start"
    }
fi

note "Counting the requests at rest for $rest_seconds s"
rest_from=$(date +%s%3N)
sleep "$rest_seconds"
rest_to=$(date +%s%3N)
awk -v from="$rest_from" -v to="$rest_to" '$1 >= from && $1 < to' "$work/requests.log" \
    >"$work/rest-requests.txt"

names_arg=$(for i in "${!codes[@]}"; do printf '%s=%s,' "${codes[i]}" "${names[i]}"; done)
if [ "$storm" = 1 ]; then
    note "The storm"
    python3 "$repo/scripts/alert-storm.py" play --api "$api" \
        --stations "$repo/data/CirrovaneStations.txt" --alerts "$work/alerts" \
        --faults "$work/faults.txt" --timeline "$work/timeline.txt"
    running "$gateway_pid" || die "the gateway ended"
    notifications=()
    [ "$gateway_only" = 1 ] || notifications=(--notifications-log "$work/notifications.log")
    python3 "$repo/scripts/alert-storm.py" figures --timeline "$work/timeline.txt" \
        --gateway-log "$work/gateway.log" --requests-log "$work/requests.log" \
        --names "$names_arg" "${notifications[@]}"
    echo "Gateway: $(grep -c ' written [0-9]' "$work/gateway.log") passes, $(grep -c ' alert ' "$work/gateway.log") alert lines in its journal"
    exit 0
fi
[ "$gateway_only" = 0 ] || die "--gateway-only goes with --storm"

# --- Publishing -------------------------------------------------------------------------

# For each warning: its id, the city's index, its event, the time of its move into the
# folder, the time the gateway's journal named it and the time of its notification.
ids=() cities=() events=() sent=() moved=() written=() shown=()
busy=(0 0 0 0 0 0) # the warning of the bench in force in each city, as its index + 1

# The first stamped line of FILE from MOMENT on that holds TEXT; prints its stamp.
first_after() {
    awk -v t="$2" -v text="$3" '$1 + 0 >= t + 0 && index($0, text) { print $1; exit }' "$1"
}

# Looks for the notifications and journal lines that came since; a warning that reached the
# desktop, or never will, is taken off the list and its city is free again.
collect() {
    local i c now
    now=$EPOCHREALTIME
    for i in "${!ids[@]}"; do
        c=${cities[i]}
        [ "${busy[c]}" = $((i + 1)) ] || continue
        [ -n "${written[i]}" ] ||
            written[i]=$(first_after "$work/gateway.log" "${moved[i]}" \
                "alert ${codes[c]}: ${events[i]} sent ${sent[i]}")
        shown[i]=$(first_after "$work/notifications.log" "${moved[i]}" \
            "\"summary\":\"${events[i]} for ${names[c]}\"")
        if [ -n "${shown[i]}" ] || awk -v a="$now" -v b="${moved[i]}" -v g="$give_up" \
            'BEGIN { exit !(a - b > g) }'; then
            rm -f "$work/alerts/${ids[i]}.json"
            busy[c]=0
        fi
    done
}

# Waits SECONDS, collecting every second.
wait_collecting() {
    local until=$((SECONDS + $1))
    while ((SECONDS < until)); do
        sleep 1
        collect
        running "$api_pid" || die "the fake weather API ended"
        running "$gateway_pid" || die "the gateway ended"
        running "$app_pid" || die "Cirrovane ended"
        running "$notify_pid" || die "the notification service ended"
    done
}

free_cities() {
    local c
    for c in "${!codes[@]}"; do
        [ "${busy[c]}" = 0 ] && echo "$c"
    done
}

station_of() {
    grep "^$1," "$repo/data/CirrovaneStations.txt" | cut -d, -f2
}

note "Publishing $count warnings (seed $seed)"
for ((n = 0; n < count; n++)); do
    wait_collecting $((15 + RANDOM % 61)) # 15 to 75 s after the one before
    mapfile -t free < <(free_cities)
    while [ "${#free[@]}" = 0 ]; do
        wait_collecting 1
        mapfile -t free < <(free_cities)
    done
    c=${free[RANDOM % ${#free[@]}]}
    station=$(station_of "${codes[c]}")
    curl -sf "$api/stations/$station" -o "$work/station-$station.json" ||
        die "the fake API has no station $station"
    id="urn:oid:2.49.0.1.840.0.bench.$seed.$n"
    event="Severe Thunderstorm Warning"
    # A later end for each, so no two statements read alike.
    python3 "$repo/scripts/real-warning.py" feature --id "$id" --event "$event" \
        --station-json "$work/station-$station.json" --minutes $((30 + 3 * n)) \
        >"$work/staging/$n.json"
    ids[n]="$n" cities[n]=$c events[n]=$event written[n]="" shown[n]=""
    sent[n]=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["properties"]["sent"])' \
        "$work/staging/$n.json")
    moved[n]=$EPOCHREALTIME
    mv "$work/staging/$n.json" "$work/alerts/$n.json"
    busy[c]=$((n + 1))
    note "  warning $((n + 1)): $event for ${names[c]} (${codes[c]}, $station)"
done
note "Waiting for the last ones"
while [ -n "$(for c in "${!busy[@]}"; do [ "${busy[c]}" = 0 ] || echo "$c"; done)" ]; do
    wait_collecting 1
done
exec 7>&-

# --- Figures ----------------------------------------------------------------------------

{
    for n in "${!ids[@]}"; do
        printf '%s\t%s\t%s\t%s\t%s\n' "$((n + 1))" "${names[${cities[n]}]}" "${moved[n]}" \
            "${written[n]:--}" "${shown[n]:--}"
    done
} >"$work/warnings.txt"

python3 - "$work/warnings.txt" "$work/rest-requests.txt" "$rest_seconds" "$give_up" <<'EOF'
import collections, re, statistics, sys, time

warnings_file, rest_file = sys.argv[1], sys.argv[2]
rest_seconds, give_up = int(sys.argv[3]), sys.argv[4]


def clock(t):
    return time.strftime("%H:%M:%S", time.localtime(t))


print()
print("| warning | city | published | in the report after | notified after |")
print("|---|---|---|---|---|")
delays = []
for line in open(warnings_file):
    n, city, moved, written, shown = line.rstrip("\n").split("\t")
    moved = float(moved)
    report = "-" if written == "-" else f"{float(written) - moved:.1f} s"
    notified = "never" if shown == "-" else f"{float(shown) - moved:.1f} s"
    delays.append(float("inf") if shown == "-" else float(shown) - moved)
    print(f"| {n} | {city} | {clock(moved)} | {report} | {notified} |")
print()
median, worst = statistics.median(delays), max(delays)
missed = sum(d == float("inf") for d in delays)


def verdict(ok):
    return "met" if ok else "missed"


print(f"Publication to notification over {len(delays)} warnings: median {median:.1f} s "
      f"(target 60 s: {verdict(median <= 60)}), worst "
      + ("never shown" if missed else f"{worst:.1f} s")
      + f" (target 120 s: {verdict(worst <= 120)})"
      + (f"; {missed} not shown within {give_up} s" if missed else ""))

statuses, areas, total, alerts = collections.Counter(), collections.Counter(), 0, 0
for line in open(rest_file):
    _, status, target = line.split(maxsplit=2)
    total += 1
    statuses[status] += 1
    if target.startswith("/alerts/active"):
        alerts += 1
        m = re.search(r"area=([A-Z]+)", target)
        if m:
            areas[m.group(1)] += 1
minutes = rest_seconds / 60
answered = ", ".join(f"{v} answered {k}" for k, v in sorted(statuses.items()))
print(f"At rest for {rest_seconds} s: {total / minutes:.1f} requests a minute to the API "
      f"({total} in all: {answered or 'none'}); {alerts} to /alerts/active over {len(areas)} "
      f"states, {alerts / minutes / max(len(areas), 1):.2f} a minute per state")
EOF
echo "Gateway: $(grep -c ' written [0-9]' "$work/gateway.log") passes, $(grep -c ' alert ' "$work/gateway.log") alert lines in its journal${stations:+, stations $stations}"
