#!/usr/bin/env bash
# Renders the PNG sizes of the icon (data/icons/NxN/skeinly.png) from
# data/icons/skeinly.svg. Run it after changing the SVG and commit the PNGs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$root/data/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$root/data/icons/skeinly.svg" \
    -o "$root/data/icons/${size}x${size}/skeinly.png"
done
