#!/usr/bin/env bash
# The test command: installs what is needed, checks the format, then builds and runs the whole
# suite twice, once as a normal build (the "test" preset, build-test) with the desktop tests
# under Xvfb, and once under AddressSanitizer and UndefinedBehaviorSanitizer (the "asan"
# preset, build-asan), and gives each fuzz target a short run (the "fuzz" preset,
# build-fuzz). Ends with the time each part took.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$repo"

jobs=$(nproc)
timings=()
# part NAME COMMAND...: runs one part of the command and keeps its time. A part that fails
# ends the command (set -e); its time is then kept on the way out.
running=""
running_since=0
time_line() { printf '%-28s %4d s' "$1" $((SECONDS - $2)); }
part() {
    running=$1 running_since=$SECONDS
    echo "== $1"
    shift
    "$@"
    timings+=("$(time_line "$running" "$running_since")")
    running=""
}
print_timings() {
    [ -z "$running" ] || timings+=("$(time_line "$running" "$running_since")  FAILED")
    [ ${#timings[@]} -gt 0 ] || return 0
    echo "== Time per part"
    printf '   %s\n' "${timings[@]}"
    printf '   %-28s %4d s\n' total "$SECONDS"
}
on_exit print_timings

part "set-up" bash scripts/setup.sh

# One format for every C++ file; a change that breaks it fails here, before any build.
format() { git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; }
part "format" format

run_ctest() { # DIR, ctest options...
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@")
}

export QT_QPA_PLATFORM=offscreen
# Without a session's runtime folder Qt makes /tmp/runtime-USER and leaves it: give it one of
# the run's own, which goes with the run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    scratch_dir runtime runtime
    chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime
fi
part "normal build" preset_build test build-test all
part "normal tests" run_ctest build-test -LE desktop
# The real app under Xvfb, each test with a session bus, a window manager and a tray.
part "desktop tests" run_ctest build-test -L desktop

# The bundled servers as a user who is not root, with a normal user's PATH (no /usr/sbin):
# as root, through a system user of its own (made once); otherwise as the calling user.
test_user=cirrovane-test
user_runtime="" # made by server_as_user
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        id "$test_user" >/dev/null 2>&1 ||
            useradd --system --user-group --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin "$test_user"
        (cd / && runuser -u "$test_user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin \
            HOME=/nonexistent LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
            XDG_RUNTIME_DIR="$user_runtime" "$@")
    else
        (cd / && env PATH=/usr/local/bin:/usr/bin:/bin "$@")
    fi
}
server_as_user() {
    local dir user
    scratch_dir dir server-user
    user=$(as_user id -un)
    build-test/tools/samplegen/cirrovane-samplegen --locations data/CirrovaneLocations.txt \
        --out "$dir/gopher" >/dev/null
    # A checkout the user cannot read (a clone in root's home) still gets the script checked.
    local script=$repo/scripts/gopher-server.sh
    as_user test -r "$script" || { cp "$script" "$dir/" && script=$dir/gopher-server.sh; }
    cat >"$dir/check.sh" <<'EOF'
set -euo pipefail
script=$1 root=$2
CIRROVANE_GOPHER_STATE=$(mktemp -d)
export CIRROVANE_GOPHER_STATE
trap 'bash "$script" stop >/dev/null 2>&1; rm -rf "$CIRROVANE_GOPHER_STATE"' EXIT
for server in start start-pygopherd; do
    port=$(bash "$script" free-port 17070)
    bash "$script" "$server" "$root" "$port" >/dev/null
    reply=$(printf '0/um-weather/SPI.DAT\n' | socat -t 30 - "TCP:127.0.0.1:$port" | tr -d '\r')
    [ "$reply" = "$(tr -d '\r' <"$root/um-weather/SPI.DAT")" ] ||
        { echo "$server as $(id -un): the report was not served as written" >&2; exit 1; }
    bash "$script" stop "$port" >/dev/null
    echo "   gopher-server.sh $server as $(id -un), PATH=$PATH: the report served as written"
done
EOF
    chmod -R a+rX "$dir"
    # The user's own runtime folder, so Qt makes none in /tmp.
    user_runtime=$dir/runtime
    mkdir -m 700 "$user_runtime"
    [ "$(id -u)" -ne 0 ] || chown "$test_user:" "$user_runtime"
    # pygopherd's root must be the user's own: it links "0" in it to itself.
    [ "$(id -u)" -ne 0 ] || chown -R "$test_user:" "$dir/gopher"
    as_user bash "$dir/check.sh" "$script" "$dir/gopher"
    if as_user test -x "$repo/build-test/tests/interop/test_interop"; then
        as_user "$repo/build-test/tests/interop/test_interop" -silent
        echo "   test_interop as $user: passed"
    else
        echo "   test_interop not run as $user: it cannot read $repo"
    fi
}
part "servers as a user" server_as_user

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Only what the tests run: the packages and the desktop are the normal build's part.
part "ASan build" preset_build asan build-asan cirrovane_tests
part "ASan tests" run_ctest build-asan -LE 'desktop|package'
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

part "fuzz" bash scripts/fuzz.sh "${CIRROVANE_FUZZ_SECONDS:-10}"
