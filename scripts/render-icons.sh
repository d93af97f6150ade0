#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG source. The PNGs are committed,
# so a build never needs the renderer; run this again after editing the SVG.
set -euo pipefail
dir="$(cd "$(dirname "$0")/../resources" && pwd)"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$dir/cirrovane.svg" --output "$dir/cirrovane-$size.png"
done
