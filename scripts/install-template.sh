#!/usr/bin/env bash
# Puts the sample new-document template where Skeinly looks for it, unless
# the user already has one of their own there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}/Vantrel
src=$root/data/NEWDOC.HTM
[ -f "$src" ] || exit 0
if [ ! -e "$data/NEWDOC.HTM" ]; then
  mkdir -p "$data"
  cp "$src" "$data/NEWDOC.HTM"
  echo "Installed the sample template as $data/NEWDOC.HTM"
fi
