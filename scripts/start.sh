#!/usr/bin/env bash
# Builds Skeinly (installing what is missing) and starts it. Only the run
# packages are installed and only the program is built (in build/start).
# SKEINLY_BUILD_DIR names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${SKEINLY_BUILD_DIR:-$root/build/start}
"$root/scripts/deps.sh" run
SKEINLY_BUILD_DIR=$dir "$root/scripts/build.sh" start skeinly
"$root/scripts/install-template.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo "
  cat >&2 <<MSG
Skeinly is built, but there is no display to show it on (DISPLAY is not set).
Run it from a desktop session, or under a virtual X server:
  ${sudo}apt-get install xvfb    # once
  xvfb-run -a bash scripts/start.sh
MSG
  exit 1
fi
exec "$dir/src/app/skeinly" "$@"
