#!/usr/bin/env bash
# Installs the three Debian packages with apt into a throwaway Debian 12 root and tries them
# as an administrator and a new user would. Needs root (chroot, a network namespace of its
# own, where port 70 is free and nothing reaches out) and Debian's archive the first time.
#
#   bash scripts/package-test.sh [--build DIR]
#       builds the packages (cpack) in build-package, the "package" preset of
#       CMakePresets.json (--build DIR: in DIR, configured from that preset), then in one root:
#       1. an existing gopher site in /srv/gopher (menu, Latin-1 text, a script), served by
#          Debian's gophernicus, is fetched;
#       2. apt-get installs the packages non-interactively: debconf's serving question
#          defaults to no there, and the site must answer byte for byte as before;
#       3. the gateway package, purged and installed again, must suggest serving only over
#          gophernicus as Debian ships it (no site, configuration untouched);
#       4. installed with consent preseeded, the gateway (against a local fake of the
#          weather API) writes its reports, and each one fetched with the app's selector
#          must be the file's bytes, Latin-1 bytes included; the installed app, started
#          under Xvfb with no CIRROVANE_SERVER, must show six rows (read over AT-SPI) in
#          the faces its layout is drawn for (fonts-liberation2, a dependency), and a
#          screenshot of its window is written to out/package-test/installed-app.png;
#       5. removing the package, the documented command after a second install, and
#          dpkg-reconfigure answered no must each give the site back byte for byte.
#
#   bash scripts/package-test.sh [--build DIR] --measure RUNS [--early | --app-delay SECONDS]
#                                [--api-delay MS] [--timeout SECONDS]
#       times, in a fresh root each run, `apt-get install` of the three packages (consent
#       preseeded, gophernicus stock) up to six rows filled in the app: the app is started
#       as soon as apt-get returns, --app-delay seconds after that, or with --early as soon
#       as its own package is configured. --api-delay slows every reply of the fake API.
#       A run whose rows are not filled within --timeout (600) seconds counts as not
#       filled. Prints, for each run, when apt-get returned, when the gateway started and
#       ended its first pass, when the app started and when six rows were filled, in
#       seconds from the start of apt-get, and the seconds from the app's start to six rows
#       filled; then that figure's typical value (the median) and the worst.
#
# Nothing runs systemd here. The units run as their files say: unit-run.py reads each unit
# with its drop-ins and runs its ExecStart= in the root as its User= with its
# EnvironmentFile=; gophernicus.socket's ListenStream= port is served by
# systemd-socket-activate, one gophernicus@.service per connection on its standard input and
# output (Accept=yes, StandardInput=socket); the gateway's service starts when its postinst
# asks for it (deb-systemd-invoke, seen through policy-rc.d, which then leaves it to us).
#
# CIRROVANE_PACKAGE_TEST_KEEP=1 keeps the scratch folder (roots, logs) for a look afterwards.
# The root (Debian's gophernicus and systemd installed, the packages' other dependencies in
# apt's cache) is made once with mmdebstrap and kept as a tarball in
# ${CIRROVANE_PACKAGE_CACHE:-~/.cache/cirrovane-package-test}, named after what it holds.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
here=$repo/tests/packaging
build=$repo/build-package
measure=0
early=false
api_delay=0
app_delay=0
timeout=600
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$(realpath -m "$2"); shift ;;
    --measure) measure=$2; shift ;;
    --early) early=true ;;
    --api-delay) api_delay=$2; shift ;;
    --timeout) timeout=$2; shift ;;
    --app-delay) app_delay=$2; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "package-test.sh: unknown argument: $1" >&2; exit 2 ;;
    esac
    shift
done

die() {
    echo "package-test.sh: FAIL: $*" >&2
    exit 1
}
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; } # END START: seconds

# The six cities of the app's settings, as the city picker writes them.
cities=("Springfield, Illinois [SPI]" "Boston, Massachusetts [BOS]" "Phoenix, Arizona [PHX]"
    "Buffalo, New York [BUF]" "Detroit, Michigan [DTW]" "Denver, Colorado [DEN]")
codes=(SPI BOS PHX BUF DTW DEN)

if [ -z "${CIRROVANE_PACKAGE_TEST_INSIDE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || die "run as root: the test uses chroot and a network namespace"
    bash "$repo/scripts/setup.sh"
    work=$(mktemp -d "${TMPDIR:-/tmp}/cirrovane-package-test.XXXXXX")
    remove_work() { [ -n "${CIRROVANE_PACKAGE_TEST_KEEP:-}" ] || rm -rf "$work"; }
    on_exit remove_work

    echo "== Building the packages in $build"
    preset_build package "$build" cirrovane cirrovane-gateway cirrovane-fake-weather-api \
        cirrovane_packaging_files
    cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; die "cpack"; }
    mkdir "$work/debs"
    mv "$work"/cpack/*.deb "$work/debs/"
    (cd "$work/debs" && sha256sum ./*.deb)

    # The root is made again when the packages' relations or this recipe change.
    relations=$(for deb in "$work"/debs/*.deb; do dpkg-deb -f "$deb" Depends Recommends Suggests; done)
    recipe="bookworm apt gophernicus,systemd,debconf,apt-utils hosts $relations"
    cache=${CIRROVANE_PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cirrovane-package-test}
    tarball=$cache/root-$(printf '%s' "$recipe" | sha256sum | cut -c1-16).tar
    if [ ! -s "$tarball" ]; then
        echo "== Making the Debian 12 root with mmdebstrap (once; kept in $cache)"
        mkdir -p "$cache"
        started=$(now)
        # Apt's lists and the packages that installing ours fetches stay, so the install needs
        # no network. (mmdebstrap's own apt leaves out recommended packages; apt-get here
        # installs them, as on any machine.)
        printf '%s\n' "deb http://deb.debian.org/debian bookworm main" \
            "deb http://deb.debian.org/debian bookworm-updates main" \
            "deb http://deb.debian.org/debian-security bookworm-security main" |
            mmdebstrap --variant=apt --format=tar --include=gophernicus,systemd,debconf,apt-utils \
                --skip=cleanup/apt/lists --skip=cleanup/apt/cache \
                --customize-hook='printf "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n" >"$1/etc/hosts"' \
                --customize-hook="copy-in $(echo "$work"/debs/*.deb) /tmp" \
                --customize-hook='chroot "$1" sh -c "apt-get -o APT::Install-Recommends=true install --download-only -y -q /tmp/*.deb && rm /tmp/*.deb"' \
                bookworm "$tarball.tmp" - >"$work/mmdebstrap.log" 2>&1 ||
            { tail -n 30 "$work/mmdebstrap.log" >&2; die "mmdebstrap"; }
        mv "$tarball.tmp" "$tarball"
        echo "   made in $(elapsed "$(now)" "$started") s"
    fi

    export CIRROVANE_PACKAGE_TEST_INSIDE=1 work tarball build
    exec unshare --net --mount --propagation private -- bash "$0" --build "$build" \
        --measure "$measure" --api-delay "$api_delay" --timeout "$timeout" \
        --app-delay "$app_delay" $($early && echo --early)
fi

# ---- Inside a network and mount namespace of our own. ----------------------------------------
ip link set lo up
# Nothing of the host is mounted under $work; should an unmount have failed all the same, the
# folder is left for a look rather than removed through the mount.
remove_work() {
    if [ -n "${CIRROVANE_PACKAGE_TEST_KEEP:-}" ]; then
        echo "package-test.sh: kept $work" >&2
    elif findmnt -rn -o TARGET | grep -qF "$work/"; then
        echo "package-test.sh: $work still has mounts; not removed" >&2
    else
        rm -rf "$work"
    fi
}
on_exit remove_work
# The mounts into the current root, newest last; unmount_all also ends a measured run.
mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -l "${mounts[i]}" 2>/dev/null
    done
    mounts=()
}
on_exit unmount_all
# Ends the current root: its mounts first, and a root that keeps one is not removed.
remove_root() {
    unmount_all
    ! findmnt -rn -o TARGET | grep -qF "$root/" || die "$root still has mounts"
    rm -rf "$root"
}

# The local fake of the weather API: every station of the shipped list answers.
"$build/tests/mock/cirrovane-fake-weather-api" "$repo/data/CirrovaneStations.txt" "$api_delay" \
    >"$work/api.url" 2>"$work/api.log" &
on_exit stop_pid $!
await 10 test -s "$work/api.url" || die "the fake weather API did not start"
api=$(cat "$work/api.url")

# A display and a session bus (with the accessibility bus it starts) that a program in a
# root reaches too, all within this namespace. Xvfb runs with a /tmp of its own (its lock
# file and socket folder never touch the host's); it and the session bus are reached by
# their abstract sockets, which belong to this network namespace. The runtime folder (the
# accessibility bus's socket) is a tmpfs of this namespace, mounted into each root.
runtime=$work/runtime
mkdir "$runtime"
mount -t tmpfs -o mode=700 tmpfs "$runtime"
on_exit umount -l "$runtime"
rm -f "$work/display"
unshare --mount --propagation private -- \
    sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp && exec Xvfb "$@"' Xvfb \
    -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp \
    3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
on_exit stop_pid $!
await 10 grep -q . "$work/display" || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$runtime
dbus-daemon --session --nofork --address="unix:abstract=$work/bus" --print-address=3 \
    3>"$work/bus.address" >/dev/null 2>&1 &
on_exit stop_pid $!
await 10 test -s "$work/bus.address" || die "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")

# DIR: a /dev of the root's own, a tmpfs with the devices that apt, the maintainer scripts and
# the app open, so the host's /dev is never under a folder that is removed.
new_dev() {
    local dev=$1 name
    mount -t tmpfs -o mode=755,nosuid tmpfs "$dev" && mounts+=("$dev")
    for name in null zero full random urandom tty; do
        cp -a "/dev/$name" "$dev/"
    done
    ln -s /proc/self/fd "$dev/fd"
    ln -s /proc/self/fd/0 "$dev/stdin"
    ln -s /proc/self/fd/1 "$dev/stdout"
    ln -s /proc/self/fd/2 "$dev/stderr"
    mkdir "$dev/pts" "$dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$dev/pts" && mounts+=("$dev/pts")
    ln -s pts/ptmx "$dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$dev/shm" && mounts+=("$dev/shm")
}

# A fresh root from the tarball, set up as a machine running systemd would be for the
# maintainer scripts: /run/systemd/system exists, and policy-rc.d records each service
# action that deb-systemd-invoke asks for and leaves it to this script.
new_root() {
    root=$work/$1
    mkdir "$root"
    tar -xf "$tarball" -C "$root"
    mount -t proc proc "$root/proc" && mounts+=("$root/proc")
    new_dev "$root/dev"
    mkdir -p "$root$runtime"
    mount --bind "$runtime" "$root$runtime" && mounts+=("$root$runtime")
    # Only file systems of this namespace's own under the root: nothing of the host's to remove.
    ! findmnt -rn -o FSTYPE,TARGET | awk -v r="$root/" 'index($2, r) == 1 && $1 !~ /^(proc|tmpfs|devpts)$/' |
        grep . >&2 || die "a file system of the host is mounted into $root"
    mkdir -p "$root/run/systemd/system" "$root/tmp/debs"
    cp "$work"/debs/*.deb "$root/tmp/debs/"
    cat >"$root/usr/sbin/policy-rc.d" <<'EOF'
#!/bin/sh
echo "$*" >>/run/invoke-rc.log
exit 101
EOF
    chmod 755 "$root/usr/sbin/policy-rc.d"
    : >"$root/run/invoke-rc.log"
    gateway_pid=""
    gopher_pid=""
}

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

deb_paths() { # NAME...: the packages' files, as the root sees them
    local name
    for name in "$@"; do
        echo "/tmp/debs/$(basename "$root"/tmp/debs/"${name}"_*.deb)"
    done
}

apt_install() { # NAME...: apt-get install of those packages, no question shown
    in_root DEBIAN_FRONTEND=noninteractive apt-get install -y -q $(deb_paths "$@") \
        >>"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; die "apt-get install $*"; }
}

preseed() { printf '%s\n' "$@" | in_root debconf-set-selections; }

debconf_answer() { in_root debconf-show cirrovane-gateway | sed -n "s/^[* ] cirrovane-gateway\/$1: //p"; }

# gophernicus.socket as its unit says, one gophernicus@.service per connection.
start_gopher() {
    local port
    in_root test -L /etc/systemd/system/sockets.target.wants/gophernicus.socket ||
        die "gophernicus.socket is not enabled in the root"
    port=$(/usr/bin/python3 "$here/unit-run.py" "$root" listen gophernicus.socket)
    [ "$port" = 70 ] || die "gophernicus.socket listens on $port"
    systemd-socket-activate --listen="$port" --accept --inetd \
        /usr/bin/python3 "$here/unit-run.py" "$root" exec gophernicus@.service >>"$work/gopher.log" 2>&1 &
    gopher_pid=$!
    on_exit stop_pid "$gopher_pid"
    await 10 bash -c 'exec 3<>/dev/tcp/127.0.0.1/70' || die "nothing listens on port 70"
}

fetch() { # SELECTOR: the reply to the one-line request, as the app sends it
    printf '%s\n' "$1" | socat -t 30 - TCP:127.0.0.1:70
}

site_selectors=("" "/about.txt" "/archive" "/archive/old.txt" "/cgi-bin/hello" "0/um-weather/SPI.DAT")
snapshot() { # FOLDER: every selector of the site, one file each
    mkdir -p "$1"
    local i
    for i in "${!site_selectors[@]}"; do
        fetch "${site_selectors[i]}" >"$1/$i"
    done
}

same_site() { # FOLDER: the site answers as in the snapshot
    local i
    snapshot "$work/now"
    for i in "${!site_selectors[@]}"; do
        cmp -s "$work/site/$i" "$work/now/$i" || {
            diff <(od -c "$work/site/$i") <(od -c "$work/now/$i") | head -n 20 >&2
            die "$1: selector '${site_selectors[i]}' answers differently"
        }
    done
    rm -rf "$work/now"
    echo "   the site answers as before ($1)"
}

# The gateway's service as its unit says, once its postinst has asked for it and it is enabled.
start_gateway() {
    grep -q '^cirrovane-gateway.service restart' "$root/run/invoke-rc.log" ||
        die "the postinst did not ask for the gateway's service"
    in_root test -L /etc/systemd/system/multi-user.target.wants/cirrovane-gateway.service ||
        die "the gateway's service is not enabled"
    /usr/bin/python3 "$here/unit-run.py" "$root" show cirrovane-gateway.service >"$work/gateway.unit"
    /usr/bin/python3 "$here/unit-run.py" "$root" exec cirrovane-gateway.service >"$work/gateway.log" 2>&1 &
    gateway_pid=$!
    on_exit stop_pid "$gateway_pid"
}

# The settings file as an administrator may prepare it before installing: the API is the
# fake; the contact comes from debconf.
prepare_settings() {
    echo "API=$api" >"$root/etc/default/cirrovane-gateway"
}

start_app() {
    local i home="$root/root"
    local config=$home/.config/Melkora
    mkdir -p "$config"
    {
        echo "[Cirrovane]"
        echo "NumSelectedCities=${#cities[@]}"
        for i in "${!cities[@]}"; do echo "City$i=\"${cities[i]}\""; done
    } >"$config/Cirrovane.ini"
    # Not through in_root: the pid must be the app's own (chroot and env exec it).
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
        DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        /usr/bin/cirrovane >"$work/app.log" 2>&1 &
    app_pid=$!
    on_exit stop_pid "$app_pid"
}

stop() { stop_pid "$@"; } # PID...

if [ "$measure" -gt 0 ]; then
    source "$here/measure.sh"
    exit 0
fi

echo "== 1. An existing gopher site, served by Debian's gophernicus"
new_root site
dropin=$root/etc/systemd/system/gophernicus@.service.d/cirrovane-gateway.conf
# A link into the root, whose target the host does not have.
has_dropin() { [ -L "$dropin" ] || [ -e "$dropin" ]; }
mkdir -p "$root/srv/gopher/archive" "$root/srv/gopher/cgi-bin"
printf 'Welcome to a small gopher site.\n0About this site\t/about.txt\n1Archive\t/archive\n0Hello from a script\t/cgi-bin/hello\n' \
    >"$root/srv/gopher/gophermap"
printf 'Caf\xe9 au lait, cr\xe8me br\xfbl\xe9e: Latin-1 text.\n' >"$root/srv/gopher/about.txt"
printf 'An old note.\n' >"$root/srv/gopher/archive/old.txt"
printf '#!/bin/sh\necho "Hello from a script."\n' >"$root/srv/gopher/cgi-bin/hello"
chmod 755 "$root/srv/gopher/cgi-bin/hello"
start_gopher
snapshot "$work/site"
grep -q "Hello from a script" "$work/site/4" || die "the site's script did not run"
grep -q "About this site" "$work/site/0" || die "the site's menu is not served"

echo "== 2. apt-get install of the three packages, no question answered"
apt_install cirrovane-data cirrovane cirrovane-gateway
[ "$(debconf_answer serve)" = false ] || die "debconf suggested serving over an existing site"
! has_dropin || die "the drop-in is in place without consent"
grep -qx 'CONTACT=' "$root/etc/default/cirrovane-gateway" || die "no empty CONTACT in the settings"
same_site "installed, not serving"

echo "== 3. What debconf suggests, installed afresh each time"
suggests() { # ANSWER CASE
    in_root apt-get purge -y -q cirrovane-gateway >>"$work/apt.log" 2>&1
    [ ! -e "$root/etc/default/cirrovane-gateway" ] && ! has_dropin || die "purge left files behind"
    apt_install cirrovane-gateway
    [ "$(debconf_answer serve)" = "$1" ] || die "$2: debconf suggested $(debconf_answer serve)"
    if [ "$1" = true ]; then has_dropin; else ! has_dropin; fi || die "$2: the drop-in disagrees"
    echo "   $2: serve $1"
}
mv "$root/srv/gopher" "$work/srv-gopher"
suggests true "gophernicus as Debian ships it, no site"
mv "$root/etc/default/gophernicus" "$work/default-gophernicus"
echo 'OPTIONS=-r /srv/gopher -h gopher.example.org' >"$root/etc/default/gophernicus"
suggests false "/etc/default/gophernicus edited"
mv "$work/default-gophernicus" "$root/etc/default/gophernicus"
mv "$work/srv-gopher" "$root/srv/gopher"
suggests false "a site in /srv/gopher"

echo "== 4. Installed again with consent preseeded: the reports on port 70"
in_root apt-get purge -y -q cirrovane-gateway >>"$work/apt.log" 2>&1
prepare_settings
: >"$root/run/invoke-rc.log"
preseed "cirrovane-gateway cirrovane-gateway/serve boolean true" \
    "cirrovane-gateway cirrovane-gateway/contact string weather@example.org"
apt_install cirrovane-gateway
has_dropin || die "no drop-in after consent"
grep -qx 'CONTACT="weather@example.org"' "$root/etc/default/cirrovane-gateway" ||
    die "the contact was not written to the settings"
grep -qx "API=$api" "$root/etc/default/cirrovane-gateway" || die "the postinst changed the API line"
start_gateway
await 120 grep -Eq 'written [0-9]+' "$work/gateway.log" || { cat "$work/gateway.log" >&2; die "no pass of the gateway"; }
grep -Eq 'written [1-9]' "$work/gateway.log" || { cut -c1-600 "$work/gateway.log" >&2; die "the gateway wrote no report"; }
echo "   the gateway's service ran: $(tail -n 1 "$work/gateway.unit")"
echo "   $(head -n 1 "$work/gateway.log" | cut -c1-100)"
grep -q 'weather@example.org' "$work/gateway.unit" || die "the service did not get the contact"
reports=$root/var/lib/cirrovane-gateway/um-weather
# Every byte value from 0x80 up, in lines under gophernicus's 1023-byte limit, ended by CR LF.
python3 -c 'import sys; sys.stdout.buffer.write(b"".join(bytes(range(b, b + 32)) + b"\r\n" for b in range(128, 256, 32)))' \
    >"$reports/ZZZ.DAT"
latin1=0
for code in "${codes[@]}" ZZZ; do
    fetch "0/um-weather/$code.DAT" >"$work/$code.reply"
    cmp "$reports/$code.DAT" "$work/$code.reply" || die "the report of $code is not served as written"
    LC_ALL=C grep -q '[^ -~[:space:]]' "$reports/$code.DAT" && latin1=$((latin1 + 1))
done
echo "   7 reports served byte for byte, $latin1 of them with bytes from 0x80 up"
start_app
/usr/bin/python3 "$here/rows-filled.py" 6 60 >"$work/rows" || { cat "$work/rows" "$work/app.log" >&2; die "the app did not show six reports"; }
echo "   the app shows the gateway's reports:"
sed '1d; s/^/     /' "$work/rows"
in_root dpkg-query -W -f='${db:Status-Status}' fonts-liberation2 | grep -qx installed ||
    die "fonts-liberation2, the faces the layout is drawn for, did not come with the app"
shot=$repo/out/package-test/installed-app.png
mkdir -p "$(dirname "$shot")"
import -window "$(xdotool search --onlyvisible --name '^Cirrovane$' | head -n 1)" "$shot"
echo "   the installed app's window: $shot"
stop "$app_pid"

echo "== 5. Port 70 given back"
in_root apt-get remove -y -q cirrovane-gateway >>"$work/apt.log" 2>&1
same_site "package removed"
apt_install cirrovane-gateway
has_dropin || die "the consent was lost by removing and installing again"
cmp -s "$reports/SPI.DAT" <(fetch 0/um-weather/SPI.DAT) || die "installed again, the reports are not served"
# The way back that the manual page and the README give. Its second half, systemctl
# daemon-reload, needs a running systemd; here each connection reads the units afresh.
in_root rm /etc/systemd/system/gophernicus@.service.d/cirrovane-gateway.conf ||
    die "the documented command failed"
same_site "documented command"
# An upgrade without apt (no preconfiguration) keeps the administrator's choice too.
in_root dpkg -i "$(deb_paths cirrovane-gateway)" >>"$work/apt.log" 2>&1
! has_dropin || die "installing over it brought the drop-in back"
in_root DEBIAN_FRONTEND=noninteractive dpkg-reconfigure cirrovane-gateway >>"$work/apt.log" 2>&1
[ "$(debconf_answer serve)" = false ] && ! has_dropin ||
    die "dpkg-reconfigure did not keep the answer the administrator gave"
same_site "reconfigured"
# The questions answered at a terminal: consent again, with a contact refused and given anew.
reconfigure() { printf '%s\n' "$@" | in_root DEBIAN_FRONTEND=teletype dpkg-reconfigure cirrovane-gateway >>"$work/apt.log" 2>&1; }
reconfigure yes 'say "hi"' you@example.org
has_dropin && grep -qx 'CONTACT="you@example.org"' "$root/etc/default/cirrovane-gateway" ||
    die "dpkg-reconfigure did not take the answers"
cmp -s "$reports/SPI.DAT" <(fetch 0/um-weather/SPI.DAT) || die "reconfigured, the reports are not served"
reconfigure no you@example.org
same_site "dpkg-reconfigure answered no"
echo "PASS"
