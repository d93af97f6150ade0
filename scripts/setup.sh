#!/usr/bin/env bash
# Installs every Debian package that building, testing, running and packaging need.
# Safe to run again: apt-get skips what is already there.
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
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
