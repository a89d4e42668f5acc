#!/usr/bin/env bash
# CI: the README's start command on a machine that never installed a test
# package. Configures and builds the start command's tree with GoogleTest and
# Google Benchmark hidden from CMake, then runs scripts/start.sh with a
# private home on a private X server and waits for the splash to be mapped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --on-display ]; then
  "$root/scripts/build.sh" start \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON skeinly
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run \
    "$root/scripts/with-xvfb.sh" "$0" --on-display
  exit
fi

bash "$root/scripts/start.sh" >"$HOME/start.log" 2>&1 &
pid=$!
mapped=""
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  mapped=$(xdotool search --onlyvisible --pid "$pid" --name '^Vantrel Skeinly$' 2>/dev/null || true)
  [ -n "$mapped" ] && break
  sleep 0.1
done
if [ -z "$mapped" ]; then
  echo "check-start: the splash of scripts/start.sh was not mapped within a minute" >&2
  cat "$HOME/start.log" >&2
  kill "$pid" 2>/dev/null
  exit 1
fi
state=$(xwininfo -id "${mapped%%$'\n'*}" | sed -n 's/.*Map State: //p')
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$state" = IsViewable ] || { echo "check-start: splash map state $state" >&2; exit 1; }
[ -f "$XDG_DATA_HOME/Vantrel/NEWDOC.HTM" ] || {
  echo "check-start: the start command did not put the sample template in place" >&2; exit 1; }
[ ! -e "$root/build/start/tests" ] || {
  echo "check-start: the start command's tree configures the tests" >&2; exit 1; }
echo "check-start: the splash is mapped; the start tree needs no test package"
