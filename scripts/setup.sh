#!/usr/bin/env bash
# Installs every Debian package that building, testing, running and packaging need.
# Safe to run again: apt-get skips what is already there.
#
#   bash scripts/setup.sh             installs what is missing (through sudo when not root)
#   bash scripts/setup.sh --missing   only prints the packages that are missing, one line
#
# The gopher servers are tools here: the scripts start them on a free port of 127.0.0.1 when
# they need one. Their packages turn on a listener for the whole machine (gophernicus.socket
# on port 70 of every address, pygopherd.service on port 70), so a unit that this run's
# install enabled is stopped and disabled again. One that was enabled before (a gopher site
# the machine already serves) is left as it was.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  libbenchmark-dev libxcb1-dev
  xvfb xauth x11-utils x11-xserver-utils xdotool trayer openbox imagemagick librsvg2-bin qt6ct faketime
  gophernicus pygopherd socat
  fonts-liberation2 fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file strace tzdata lintian systemd man-db
  at-spi2-core python3-pyatspi dbus-x11 notification-daemon
  mmdebstrap iproute2
)
listeners=(gophernicus.socket pygopherd.service)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${1:-}" = --missing ]; then
  echo "${missing[*]}"
  exit 0
fi
[ ${#missing[@]} -gt 0 ] || exit 0

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
# Works without a running systemd too: it then reads the unit files and links.
enabled() { systemctl is-enabled --quiet "$1" 2>/dev/null; }

enabled_before=()
for unit in "${listeners[@]}"; do
  ! enabled "$unit" || enabled_before+=("$unit")
done

echo "setup.sh: installing ${#missing[@]} Debian packages: ${missing[*]}"
# sudo drops the caller's environment: the variable goes on its command line.
as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${missing[@]}"

# Without a running systemd (a container) nothing was started: the links are removed alone.
now=(--now)
done_what="stopped and disabled"
[ -d /run/systemd/system ] || { now=(); done_what=disabled; }
turned_off=()
for unit in "${listeners[@]}"; do
  if [[ " ${enabled_before[*]} " == *" $unit "* ]] || ! enabled "$unit"; then continue; fi
  as_root systemctl disable "${now[@]}" --quiet "$unit"
  turned_off+=("$unit")
done
[ ${#turned_off[@]} -eq 0 ] ||
  echo "setup.sh: $done_what ${turned_off[*]}, which the install enabled (port 70 on every address); the scripts start their own servers on 127.0.0.1"
