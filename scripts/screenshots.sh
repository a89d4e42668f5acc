#!/usr/bin/env bash
# Takes the README's screenshots again (docs/<name>.png) on a private X
# server, from the current sources. Run it after changing a window.
#   scripts/screenshots.sh [NAME...]     all windows, or only those named
# SKEINLY_BUILD_DIR picks the build folder (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKEINLY_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh" test
SKEINLY_BUILD_DIR=$build "$root/scripts/build.sh" test skeinly-shots
# A private home, so the pictures never show the user's own settings.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_RUNTIME_DIR=$home/run \
  "$root/scripts/with-xvfb.sh" "$build/tests/shots/skeinly-shots" "$root/docs" "$@"
