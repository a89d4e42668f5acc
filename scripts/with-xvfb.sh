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

# Xvfb picks a free display itself (-displayfd). Servers starting at the same
# moment can race for one number and the loser exits, so try again then; a
# busy machine may also take a while before the server answers.
tmp=${TMPDIR:-/tmp}
num=""
for _ in 1 2 3 4 5; do
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/xvfb.$$" >/dev/null 2>"$tmp/xvfb.$$.log" &
  xvfb=$!
  for _ in $(seq 600); do
    [ -s "$tmp/xvfb.$$" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  num=$(cat "$tmp/xvfb.$$" 2>/dev/null); rm -f "$tmp/xvfb.$$"
  if [ -n "$num" ]; then
    pids+=("$xvfb")
    break
  fi
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  sleep "0.$((RANDOM % 5 + 1))"
done
if [ -z "$num" ]; then
  echo "Xvfb did not start:" >&2
  cat "$tmp/xvfb.$$.log" >&2
  rm -f "$tmp/xvfb.$$.log"
  exit 1
fi
rm -f "$tmp/xvfb.$$.log"
export DISPLAY=:$num
unset WAYLAND_DISPLAY
dbus-update-activation-environment DISPLAY >/dev/null 2>&1 || true
if [ $wm = 1 ]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
"$@"
