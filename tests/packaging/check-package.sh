#!/usr/bin/env bash
# Tries the Debian packages as a packager and a new user would: builds them from this build
# tree with cpack, has lintian check them, checks the gateway's systemd units, unpacks the
# app and its data into a scratch root with dpkg-deb -x and starts the installed executable
# there, offscreen, with settings of its own and a weather server on 127.0.0.1.
#   1. lintian --pedantic reports no error and no warning (pedantic notes are shown).
#   2. systemd-analyze verify accepts the gateway's service and the gophernicus drop-in
#      (linked by the postinst only with consent, so never shipped as one); the gateway's
#      manual page describes every option of its --help and exit status 2.
#   3. With no city chosen, the city picker must open the city list installed under
#      share/cirrovane (seen with strace: the open of that file must succeed).
#   4. With one city chosen, the Update All cycle must send that city's request line.
# Installing them with apt, maintainer scripts included, is scripts/package-test.sh's part.
# Usage: check-package.sh BUILD_DIR TEST_DIR REPORT
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"

build=$1
here=$2
report=$3

scratch_dir work package
work=$(realpath "$work")
# lintian leaves files of its own in the temporary folder: all of them go with the scratch.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 60 seconds for a command to succeed while process $2 lives.
wait_for() {
    local what=$1 pid=$2
    shift 2
    for _ in $(seq 600); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "$what: the process ended first"
        sleep 0.1
    done
    fail "$what: not within 60 seconds"
}

echo "== Building the packages"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
# Exactly one file per package; the gateway's only once its program is built.
package_file() {
    local files=("$work"/out/"$1"_*.deb)
    [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || return 1
    echo "${files[0]}"
}
deb=$(package_file cirrovane) || fail "expected one cirrovane .deb in: $(ls "$work/out")"
data_deb=$(package_file cirrovane-data) || fail "expected one cirrovane-data .deb"
gateway_deb=$(package_file cirrovane-gateway) || gateway_deb=""
ls "$work/out"/*.deb | xargs -n1 basename

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 qt6-qpa-plugins \
    fonts-liberation2 cirrovane-data; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "Depends lacks $package"
done
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "cirrovane-data is not Architecture: all"

echo "== lintian"
# Errors and warnings fail; pedantic and informational notes are shown for the reader.
lintian --pedantic --display-info --fail-on error,warning "$deb" "$data_deb" $gateway_deb ||
    fail "lintian"

echo "== Unpacking into a scratch root"
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"
usr=$root/usr
[ -x "$usr/bin/cirrovane" ] || fail "no executable usr/bin/cirrovane"
expected=(
    share/cirrovane/CirrovaneLocations.txt
    share/cirrovane/CirrovaneStations.txt
    share/applications/cirrovane.desktop
    share/metainfo/example.melkora.cirrovane.metainfo.xml
    share/icons/hicolor/scalable/apps/cirrovane.svg
    share/man/man1/cirrovane.1.gz
    share/doc/cirrovane/copyright
    share/doc/cirrovane/changelog.gz
    share/doc/cirrovane-data/copyright
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/cirrovane.png")
done
for file in "${expected[@]}"; do
    [ -s "$usr/$file" ] || fail "missing usr/$file"
done
# The executable must find the list under share/, not beside itself.
[ ! -e "$usr/bin/CirrovaneLocations.txt" ] || fail "city list installed beside the executable"
desktop-file-validate "$usr/share/applications/cirrovane.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/example.melkora.cirrovane.metainfo.xml"
# The manual page names what a user needs; the installed app answers --help with no display.
man_text=$(zcat "$usr/share/man/man1/cirrovane.1.gz")
for word in CIRROVANE_SERVER Cirrovane.ini CirrovaneLocations.txt -help -version; do
    [[ "$man_text" == *"$word"* ]] || fail "the manual page does not name $word"
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/cirrovane" --help | grep -q CIRROVANE_SERVER ||
    fail "cirrovane --help"

# systemd-analyze verify starts a manager of its own, which first makes /run/systemd/. A user
# where no systemd has made it (a container) cannot: there it runs in a user and mount
# namespace of its own, with a private /run.
verify_units() {
    if [ -d /run/systemd ] || [ -w /run ]; then
        systemd-analyze verify "$@"
    else
        unshare --user --map-root-user --mount -- \
            sh -c 'mount -t tmpfs tmpfs /run && exec systemd-analyze verify "$@"' sh "$@"
    fi
}

echo "== systemd units"
units=$work/units
if [ -n "$gateway_deb" ]; then
    dpkg-deb -x "$gateway_deb" "$units"
else
    # The gateway is not built here: check the unit files as they would be installed.
    mkdir -p "$units/usr/lib/systemd/system" "$units/usr/share/cirrovane-gateway" \
        "$units/usr/share/man/man1"
    cp "$here/../../packaging/gateway/cirrovane-gateway.service" "$units/usr/lib/systemd/system/"
    cp "$here/../../packaging/gateway/gophernicus.conf" "$units/usr/share/cirrovane-gateway/"
    gzip -9n -c "$here/../../packaging/cirrovane-gateway.1" \
        >"$units/usr/share/man/man1/cirrovane-gateway.1.gz"
fi
# The gophernicus drop-in where the postinst links it once the administrator agrees.
mkdir -p "$units/etc/systemd/system/gophernicus@.service.d"
cp "$units/usr/share/cirrovane-gateway/gophernicus.conf" \
    "$units/etc/systemd/system/gophernicus@.service.d/cirrovane-gateway.conf"
# The packaged units first, then the system's (where gophernicus's own units are); the
# Documentation= keys are looked up in the packaged manual pages as well.
SYSTEMD_UNIT_PATH="$units/etc/systemd/system:$units/usr/lib/systemd/system:" \
    MANPATH="$units/usr/share/man:" \
    verify_units cirrovane-gateway.service gophernicus@0.service gophernicus.socket ||
    fail "systemd-analyze verify"
# Its journal lines go under the gateway's own tag (journalctl -t cirrovane-gateway), not the
# shell's, and its contact warning names the settings file the unit reads.
gateway_unit=$units/usr/lib/systemd/system/cirrovane-gateway.service
grep -qx 'SyslogIdentifier=cirrovane-gateway' "$gateway_unit" ||
    fail "the gateway's journal lines are not tagged cirrovane-gateway"
settings=$(sed -n 's/^EnvironmentFile=-\{0,1\}//p' "$gateway_unit")
grep -qx "Environment=CIRROVANE_GATEWAY_SETTINGS=$settings" "$gateway_unit" ||
    fail "the gateway is not told the settings file its unit reads ($settings)"
grep -q -- "-r /var/lib/cirrovane-gateway -R /0/=/ -no" \
    "$units/usr/share/cirrovane-gateway/gophernicus.conf" ||
    fail "gophernicus does not serve the gateway's folder the way the app asks"
# The manual page names every option the installed program takes, and its exit status 2.
if [ -n "$gateway_deb" ]; then
    gateway_man=$(zcat "$units/usr/share/man/man1/cirrovane-gateway.1.gz" | sed 's/\\-/-/g')
    options=$("$units/usr/bin/cirrovane-gateway" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "cirrovane-gateway --help lists no option"
    for option in $options; do
        grep -Eq -- "^\.(B|BI|BR) +$option( |\$)" <<<"$gateway_man" ||
            fail "the gateway's manual page does not describe $option"
    done
    sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' <<<"$gateway_man" | grep -qx '\.B 2' ||
        fail "the gateway's manual page does not give exit status 2"
fi
# Without consent nothing of the package reaches gophernicus: no drop-in is shipped.
if find "$units" -path "$units/etc" -prune -o -path '*gophernicus*.d*' -print | grep -q .; then
    fail "the package ships a gophernicus drop-in"
fi

echo "== Starting the weather server"
python3 "$here/report-server.py" "$work/port" "$work/requests" "$report" &
server_pid=$!
on_exit stop_pid "$server_pid"
wait_for "weather server start" "$server_pid" test -s "$work/port"
port=$(cat "$work/port")

# Starts the installed application, behind the command given (if any), with settings, home
# and runtime folders of its own and the server only on the loopback. Its pid is written
# by a shell that then becomes the application, so a tracer in front is not the one killed.
run_app() {
    local name=$1
    shift
    mkdir -p "$work/$name/config/Melkora" "$work/$name/home" "$work/$name/runtime"
    chmod 700 "$work/$name/runtime"
    env QT_QPA_PLATFORM=offscreen CIRROVANE_SERVER="127.0.0.1:$port" \
        XDG_CONFIG_HOME="$work/$name/config" HOME="$work/$name/home" \
        XDG_RUNTIME_DIR="$work/$name/runtime" \
        "$@" sh -c 'echo $$ >"$0.tmp" && mv "$0.tmp" "$0" && exec "$1"' \
        "$work/$name.pid" "$usr/bin/cirrovane" >"$work/$name.log" 2>&1 &
    launcher_pid=$!
    on_exit stop_pid "$launcher_pid"
    wait_for "start of the application" "$launcher_pid" test -s "$work/$name.pid"
    app_pid=$(cat "$work/$name.pid")
    # Stopped before the launcher: the application before the strace that runs it.
    on_exit stop_pid "$app_pid"
}

# The launcher (strace, when in front) ends by itself after the application.
stop_app() {
    stop_pid "$app_pid"
    wait "$launcher_pid" 2>/dev/null || true
    _stopped[$launcher_pid]=1
}

echo "== First start, no city chosen: the picker reads the installed city list"
list="$usr/share/cirrovane/CirrovaneLocations.txt"
run_app first strace -f -e trace=open,openat -e status=successful -o "$work/first.trace"
wait_for "opening $list" "$app_pid" grep -qF "\"$list\"" "$work/first.trace"
stop_app
grep -F "\"$list\"" "$work/first.trace" | head -1

echo "== Start with one city chosen: the cycle asks for its report"
mkdir -p "$work/second/config/Melkora"
cat >"$work/second/config/Melkora/Cirrovane.ini" <<'INI'
[Cirrovane]
NumSelectedCities=1
City0="Springfield, Illinois [SPI]"
INI
run_app second
wait_for "request from the installed application" "$app_pid" test -s "$work/requests"
stop_app
head -n 1 "$work/requests" | od -An -c
head -n 1 "$work/requests" | cmp -s - <(printf '0/um-weather/SPI.DAT\n') ||
    { cat "$work/second.log" >&2; fail "unexpected request line"; }
echo "PASS"
