#!/usr/bin/env bash
# The bench command: builds Release into build-bench, measures Cirrovane side by side with
# its floor in the same run, and prints one Markdown table of medians with the targets.
#
#   1. The report readers (Google Benchmark, CPU time) on a typical 4 KiB report and on
#      8, 16 and 32 KiB ones.
#   2. Update All of six cities against a Gopher server on 127.0.0.1: the real main window,
#      offscreen, against plain blocking sockets doing the same six fetches and reads.
#   3. Under Xvfb: exec to the main window mapped, and resident memory after the start-up
#      Update All and 10 s idle, against a bare Qt Widgets window with the same widgets.
#   4. CPU time during 60 s idle after that cycle, and during a wait on a server that
#      accepts and sends nothing.
#   5. cirrovane-gateway: a pass over every station against the local fake of the weather
#      API with 50 ms added to each reply, against the floor requests x 50 ms / 4, and a
#      second pass right after it; then 300 passes of one gateway, memory and open files.
#   6. The gateway's alert watch as its service runs it (a pass every 10 minutes, the alerts
#      every 30 s between), against the fake weather API program for every station: the
#      requests a minute per state at rest and how many were answered 304, then warnings
#      published at random moments and the time each takes to its station's report.
#
#   scripts/bench.sh [--alert-watch]    (--alert-watch: measure 6 alone, about 7 minutes)
#
# Environment: CIRROVANE_BENCH_DIR (build folder, default build-bench),
# CIRROVANE_BENCH_STARTS (start-ups of each program, default 11),
# CIRROVANE_BENCH_IDLE_RUNS (idle and memory runs, default 3),
# CIRROVANE_BENCH_IDLE_SECONDS (default 60), CIRROVANE_BENCH_CYCLES (Update All cycles
# per round, three rounds, default 20), CIRROVANE_BENCH_GATEWAY_RUNS (gateway runs of two
# passes each, default 5), CIRROVANE_BENCH_WATCH_REST (seconds at rest, default 180),
# CIRROVANE_BENCH_WARNINGS (warnings published, default 5). Takes about 17 minutes after the
# build.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
build_dir=${CIRROVANE_BENCH_DIR:-$repo/build-bench}
[[ "$build_dir" = /* ]] || build_dir="$repo/$build_dir"
starts=${CIRROVANE_BENCH_STARTS:-11}
idle_runs=${CIRROVANE_BENCH_IDLE_RUNS:-3}
idle_seconds=${CIRROVANE_BENCH_IDLE_SECONDS:-60}
cycles=${CIRROVANE_BENCH_CYCLES:-20}
gateway_runs=${CIRROVANE_BENCH_GATEWAY_RUNS:-5}
watch_rest=${CIRROVANE_BENCH_WATCH_REST:-180}
watch_warnings=${CIRROVANE_BENCH_WARNINGS:-5}
watch_only=
[ "${1:-}" != --alert-watch ] || watch_only=1
silent_seconds=14 # of the 15 s reply deadline: the box that follows is not part of the wait
codes=(SPI BOS PHX BUF DTW DEN)

scratch_dir work bench

note() { echo "== $*" >&2; }

note "Installing what the build needs"
bash "$repo/scripts/setup.sh" >&2

note "Building Release in $build_dir"
watch_targets=(cirrovane-gateway cirrovane-fake-weather-api cirrovane-bench-alert-watch)
if [ -n "$watch_only" ]; then
    CIRROVANE_JOBS=2 preset_build bench "$build_dir" "${watch_targets[@]}" >&2
else
    CIRROVANE_JOBS=2 preset_build bench "$build_dir" cirrovane cirrovane-bench-parsers \
        cirrovane-bench-reports cirrovane-bench-gopher cirrovane-bench-floor \
        cirrovane-bench-update cirrovane-bench-bare cirrovane-bench-launch \
        cirrovane-bench-gateway "${watch_targets[@]}" >&2
fi
bin="$build_dir/bench"
app="$build_dir/cirrovane"

median() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR == 0) { print "nan"; exit }
              if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The value of key=value lines from the launcher, one a run, into a file.
keep() { sed -n "s/^$1=//p"; }
verdict() { awk "BEGIN { print (($1) ? \"yes\" : \"**no**\") }"; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

# Measure 6: runs the gateway and the fake weather API as programs, prints the table's rows and
# leaves the figures behind them in watch_note.
watch_note=
alert_watch_rows() {
    note "6. Alert watch: ${watch_rest} s at rest, then $watch_warnings warnings"
    "$bin/cirrovane-bench-alert-watch" "$build_dir/cirrovane-gateway" \
        "$build_dir/tests/mock/cirrovane-fake-weather-api" "$watch_rest" "$watch_warnings" \
        >"$work/watch.kv" 2>"$work/watch.log" || die "the alert watch bench failed: $work/watch.log"
    local states per busiest requests answered304 other median worst i
    w() { keep "$1" <"$work/watch.kv"; }
    states=$(w states)
    per=$(w rest_per_state_per_min)
    busiest=$(w rest_busiest_state_per_min)
    requests=$(w rest_requests)
    answered304=$(w rest_304)
    other=$(w rest_other_requests)
    median=$(w warning_median_s)
    worst=$(w warning_worst_s)
    echo "| Alert watch at rest, requests a minute per state, $states states, busiest state | $busiest | | | ≤ 2 | $(verdict "$busiest <= 2") |"
    echo "| Alert watch at rest, requests answered 304 | $answered304 of $requests | | | all | $(verdict "$answered304 == $requests && $requests > 0") |"
    echo "| Warning published to its report, median of $watch_warnings (s) | $median | | | ≤ 60 s | $(verdict "$median <= 60") |"
    echo "| Warning published to its report, worst of $watch_warnings (s) | $worst | | | ≤ 60 s | $(verdict "$worst <= 60") |"
    watch_note="Alert watch: ${watch_rest} s at rest after a first pass of $(w first_pass_s) s"
    watch_note+=" over every station, $requests requests to the alerts ($per a minute per state"
    watch_note+=" on average), $other to anything else; warnings:"
    for i in $(seq "$watch_warnings"); do
        watch_note+=" $(w "warning${i}_station") $(w "warning${i}_seconds") s;"
    done
    watch_note+=" $(w passes) pass(es) in all."
}

if [ -n "$watch_only" ]; then
    echo
    echo "| Measure | Cirrovane | Floor | Ratio | Target | Met |"
    echo "|---|---:|---:|---:|---|---|"
    alert_watch_rows
    echo
    echo "$watch_note"
    echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
        "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)."
    exit 0
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

note "Reports and servers"
"$bin/cirrovane-bench-reports" --locations "$repo/data/CirrovaneLocations.txt" \
    --out "$work/root" --bytes 4096 "${codes[@]}"
start_server() { # log, extra args...; the port is left in $server_port
    local log=$1
    shift
    : >"$log"
    "$bin/cirrovane-bench-gopher" --root "$work/root" --log "$log" --lifetime 3600 "$@" \
        >"$log.port" &
    on_exit stop_pid $!
    for _ in $(seq 100); do
        [ -s "$log.port" ] && break
        sleep 0.05
    done
    server_port=$(head -1 "$log.port")
}
start_server "$work/served.log"
port=$server_port
start_server "$work/silent.log" --silent
silent_port=$server_port

note "1. Report readers"
"$bin/cirrovane-bench-parsers" --benchmark_repetitions=10 --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv \
    >"$work/parsers.csv" 2>/dev/null
parser_us() { # benchmark name, KiB: the median CPU time in microseconds
    awk -F, -v n="\"$1/$2_median\"" '$1 == n { printf "%.2f", $4 / 1000 }' "$work/parsers.csv"
}

note "2. Update All of six cities, $((3 * cycles)) cycles each"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
for _ in 1 2 3; do
    "$bin/cirrovane-bench-floor" --port "$port" --cycles "$cycles" "${codes[@]}" >>"$work/floor.us"
    "$bin/cirrovane-bench-update" --port "$port" --cycles "$cycles" "${codes[@]}" \
        >>"$work/update.us" 2>>"$work/update.log"
    # The same with the window never shown: what the cycle costs without painting.
    "$bin/cirrovane-bench-update" --hidden --port "$port" --cycles "$cycles" "${codes[@]}" \
        >>"$work/hidden.us" 2>>"$work/update.log"
done
mix=$("$bin/cirrovane-bench-update" --widgets 2>/dev/null)
app_widgets=$(tail -1 <<<"$mix")
mix=$(head -1 <<<"$mix")
bare_widgets=$("$bin/cirrovane-bench-bare" --mix "$mix" --count 2>/dev/null)
unset QT_QPA_PLATFORM

note "3, 4. Start-up, memory and idle under Xvfb"
start_xvfb "$work" 1280x800x24
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Melkora"
{
    echo "[Cirrovane]"
    echo "NumSelectedCities=${#codes[@]}"
    for i in "${!codes[@]}"; do
        echo "City$i=\"City ${codes[$i]}, Bench [${codes[$i]}]\""
    done
} >"$XDG_CONFIG_HOME/Melkora/Cirrovane.ini"

launch() { # launcher options..., then -- program...
    "$bin/cirrovane-bench-launch" --name Cirrovane --output "$work/programs.log" "$@"
}
run_app() { CIRROVANE_SERVER="127.0.0.1:$1" launch "${@:2}"; }

# One start of each first, unmeasured: the font and shared-library caches are then warm.
run_app "$port" -- "$app" >/dev/null
launch -- "$bin/cirrovane-bench-bare" --mix "$mix" >/dev/null
for _ in $(seq "$starts"); do
    run_app "$port" -- "$app" | keep map_ms >>"$work/app-map.ms"
    launch -- "$bin/cirrovane-bench-bare" --mix "$mix" | keep map_ms >>"$work/bare-map.ms"
done
for _ in $(seq "$idle_runs"); do
    run_app "$port" --ready "$work/served.log:${#codes[@]}" --settle 10 --cpu "$idle_seconds" \
        -- "$app" >"$work/idle.kv"
    keep rss_kib <"$work/idle.kv" >>"$work/app-rss.kib"
    keep cpu_ms <"$work/idle.kv" >>"$work/idle-cpu.ms"
    keep run_us <"$work/idle.kv" >>"$work/idle-run.us"
    keep switches <"$work/idle.kv" >>"$work/idle-switches"
    keep ready_ms <"$work/idle.kv" >>"$work/app-ready.ms"
    launch --settle 10 -- "$bin/cirrovane-bench-bare" --mix "$mix" | keep rss_kib \
        >>"$work/bare-rss.kib"
    run_app "$silent_port" --ready "$work/silent.log:1" --settle 0.5 --cpu "$silent_seconds" \
        -- "$app" >"$work/silent.kv"
    keep cpu_ms <"$work/silent.kv" >>"$work/silent-cpu.ms"
    keep run_us <"$work/silent.kv" >>"$work/silent-run.us"
    keep switches <"$work/silent.kv" >>"$work/silent-switches"
done

note "5. Gateway pass over every station, $gateway_runs runs of two passes"
for _ in $(seq "$gateway_runs"); do
    "$bin/cirrovane-bench-gateway" >"$work/gateway.kv"
    for key in pass1_wall_ms pass1_floor_ms pass1_ratio pass1_requests pass1_bytes \
        pass2_wall_ms pass2_floor_ms pass2_ratio pass2_requests pass2_bytes peak_rss_kib \
        many_pass10_rss_kib many_pass_last_rss_kib many_pass10_open_files \
        many_pass_last_open_files many_passes; do
        keep "$key" <"$work/gateway.kv" >>"$work/gateway-$key"
    done
    gateway_stations=$(keep pass1_stations <"$work/gateway.kv")
done
alert_watch_rows >"$work/watch-rows.md"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- The table
# The median of a file's numbers divided by a scale, in a printf format.
scaled() { calc "$3" "$(median <"$1") / $2"; }

p4=$(parser_us BM_BothParsers 4)
cc4=$(parser_us BM_ReadCurrentConditions 4)
fs4=$(parser_us BM_ReadForecastSections 4)
floor_ms=$(scaled "$work/floor.us" 1000 %.2f)
update_ms=$(scaled "$work/update.us" 1000 %.2f)
app_map=$(median <"$work/app-map.ms")
bare_map=$(median <"$work/bare-map.ms")
app_rss=$(scaled "$work/app-rss.kib" 1024 %.1f)
bare_rss=$(scaled "$work/bare-rss.kib" 1024 %.1f)
idle_cpu=$(median <"$work/idle-cpu.ms")
idle_run=$(median <"$work/idle-run.us")
idle_switches=$(median <"$work/idle-switches")
silent_cpu=$(median <"$work/silent-cpu.ms")
silent_run=$(median <"$work/silent-run.us")
silent_switches=$(median <"$work/silent-switches")
silent_pct=$(calc "%.2f" "$silent_cpu / ($silent_seconds * 1000) * 100")

echo
echo "| Measure | Cirrovane | Floor | Ratio | Target | Met |"
echo "|---|---:|---:|---:|---|---|"
echo "| Readers, both, typical 4 KiB report (µs CPU) | $p4 | | | < 10 µs | $(verdict "$p4 < 10") |"
echo "| ReadCurrentConditions, 4 KiB (µs CPU) | $cc4 | | | | |"
echo "| ReadForecastSections with ProperCase, 4 KiB (µs CPU) | $fs4 | | | | |"
for kib in 8 16 32; do
    p=$(parser_us BM_BothParsers "$kib")
    ratio=$(calc "%.2f" "$p / $p4")
    if [ "$kib" = 32 ]; then
        echo "| Readers, both, $kib KiB (µs CPU) | $p | $p4 (4 KiB) | ${ratio}× | ≤ 10× 4 KiB | $(verdict "$ratio <= 10") |"
    else
        echo "| Readers, both, $kib KiB (µs CPU) | $p | $p4 (4 KiB) | ${ratio}× | | |"
    fi
done
ratio=$(calc "%.2f" "$update_ms / $floor_ms")
echo "| Update All, six cities, offscreen (ms) | $update_ms | $floor_ms | ${ratio}× | none (retired) | |"
ratio=$(calc "%.2f" "$app_map / $bare_map")
echo "| Exec to main window mapped, Xvfb (ms) | $app_map | $bare_map | ${ratio}× | ≤ 1.15× | $(verdict "$ratio <= 1.15") |"
delta=$(calc "%+.1f" "$app_rss - $bare_rss")
echo "| Resident memory after Update All + 10 s idle (MiB) | $app_rss | $bare_rss | $delta MiB | ≤ +8 MiB | $(verdict "$app_rss - $bare_rss <= 8") |"
echo "| CPU during ${idle_seconds} s idle after the cycle (ms) | $idle_cpu | | | 0 | $(verdict "$idle_cpu == 0") |"
echo "| CPU during a ${silent_seconds} s wait on a silent server (% of a core) | $silent_pct | | | < 1 % | $(verdict "$silent_pct < 1") |"
gw() { median <"$work/gateway-$1"; }
for pass in 1 2; do
    wall=$(calc "%.2f" "$(gw "pass${pass}_wall_ms") / 1000")
    floor=$(calc "%.2f" "$(gw "pass${pass}_floor_ms") / 1000")
    ratio=$(calc "%.2f" "$(gw "pass${pass}_ratio")")
    if [ "$pass" = 1 ]; then
        echo "| Gateway first pass, $gateway_stations stations, 50 ms a reply (s) | $wall | $floor | ${ratio}× | ≤ 1.3× | $(verdict "$ratio <= 1.3") |"
    else
        echo "| Gateway second pass, nothing changed (s) | $wall | $floor | ${ratio}× | | |"
    fi
done
bytes1=$(gw pass1_bytes)
bytes2=$(gw pass2_bytes)
pct=$(calc "%.1f" "$bytes2 / $bytes1 * 100")
echo "| Gateway second pass, bytes read | $bytes2 | $bytes1 (first pass) | $pct % | < 10 % | $(verdict "$bytes2 < $bytes1 / 10") |"
cat "$work/watch-rows.md"
echo
echo "Medians: readers over 10 repetitions (CPU time); Update All over $((3 * cycles)) cycles" \
    "(three rounds, floor and window taking turns); start-up over $starts starts of each;" \
    "memory and idle CPU over $idle_runs run(s)."
echo "Finer idle figures: ${idle_run} µs on a CPU and ${idle_switches} context switches" \
    "in ${idle_seconds} s idle; ${silent_run} µs and ${silent_switches} switches" \
    "in the ${silent_seconds} s silent wait (all threads)."
echo "Update All CPU time: $(cut -d' ' -f2 "$work/update.us" | scaled /dev/stdin 1000 %.2f) ms" \
    "(floor $(cut -d' ' -f2 "$work/floor.us" | scaled /dev/stdin 1000 %.2f) ms);" \
    "with the window never shown: $(scaled "$work/hidden.us" 1000 %.2f) ms," \
    "$(cut -d' ' -f2 "$work/hidden.us" | scaled /dev/stdin 1000 %.2f) ms CPU."
echo "Start to Update All done under Xvfb (window and six fetches): $(median <"$work/app-ready.ms") ms."
echo "Gateway, medians of $gateway_runs runs: $(gw pass1_requests) requests on the first pass," \
    "$(gw pass2_requests) on the second; peak resident memory $(scaled "$work/gateway-peak_rss_kib" 1024 %.1f) MiB" \
    "(gateway and fake server in one process); the floor is requests × 50 ms ÷ 4." \
    "Then $(gw many_passes) passes of one gateway over 8 stations: resident memory" \
    "$(scaled "$work/gateway-many_pass10_rss_kib" 1024 %.1f) MiB after the tenth," \
    "$(scaled "$work/gateway-many_pass_last_rss_kib" 1024 %.1f) MiB after the last;" \
    "open files $(gw many_pass10_open_files) and $(gw many_pass_last_open_files)."
echo "$watch_note"
echo "Widgets: $app_widgets in the main window, $bare_widgets in the bare window ($mix)."
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
    "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo);" \
    "load average $load_before before, $load_after after."
