#!/usr/bin/env bash
# Puts the sample new-document template where Skeinly looks for it, unless
# the user already has one of their own there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only an absolute XDG_DATA_HOME counts, as for Skeinly itself.
base=${XDG_DATA_HOME:-}
case $base in /*) ;; *) base=$HOME/.local/share ;; esac
data=$base/Vantrel
src=$root/data/NEWDOC.HTM
[ -f "$src" ] || exit 0
if [ ! -e "$data/NEWDOC.HTM" ] && [ ! -L "$data/NEWDOC.HTM" ]; then
  mkdir -p "$data"
  cp "$src" "$data/NEWDOC.HTM"
  echo "Installed the sample template as $data/NEWDOC.HTM"
fi
