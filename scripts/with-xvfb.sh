#!/usr/bin/env bash
# Runs a command on a private Xvfb display with openbox, inside its own D-Bus
# session, and stops what it started (by PID) when the command ends.
#   with-xvfb.sh [--no-wm] COMMAND...
set -uo pipefail
wm=1
if [ "${1:-}" = "--no-wm" ]; then wm=0; shift; fi
if [ -z "${SKEINLY_IN_DBUS:-}" ]; then
  args=("$@")
  [ $wm = 0 ] && args=(--no-wm "$@")
  exec dbus-run-session -- env SKEINLY_IN_DBUS=1 "$0" "${args[@]}"
fi

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"${TMPDIR:-/tmp}/xvfb.$$" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "${TMPDIR:-/tmp}/xvfb.$$" ] && break
  sleep 0.05
done
num=$(cat "${TMPDIR:-/tmp}/xvfb.$$"); rm -f "${TMPDIR:-/tmp}/xvfb.$$"
[ -n "$num" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$num
unset WAYLAND_DISPLAY
dbus-update-activation-environment DISPLAY >/dev/null 2>&1 || true
if [ $wm = 1 ]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
"$@"
