#!/usr/bin/env bash
# Builds Skeinly and runs the whole test suite (installing what is missing):
# the scripts' lint (ShellCheck), every test of the Release build (build/, warnings as errors), the unit and
# widget tests again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)

echo "== shellcheck"
shellcheck "$root"/scripts/*.sh "$root"/.ci/run "$root"/tests/*/*.sh

"$root/scripts/build.sh" test
"$root/scripts/build.sh" asan

# Each benchmark once, briefly: they must keep running, their figures are read by hand.
if [ -d "$root/build/bench" ]; then
  for b in "$root"/build/bench/bench_*; do
    if [ ! -f "$b" ] || [ ! -x "$b" ]; then continue; fi
    echo "== $(basename "$b") (one short pass)"
    SKEINLY_BENCH_QUICK=1 "$b" --benchmark_min_time=0.01 >/dev/null
  done
fi

"$root/scripts/fuzz.sh"  # libFuzzer targets of the scan, a short bounded run
echo "== sanitizer pass (unit and widget tests, ASan + UBSan)"
ctest --test-dir "$root/build/asan" -L 'unit|widget' --output-on-failure -j "$jobs"
# Names each case that skipped itself in the last run of `dir` and the first
# line of its reason, so a case that cannot run here shows in the output.
print_skipped() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  awk '/: Skipped$/ { reason = ""; getline reason; next }
       /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
         sub(/^\[  SKIPPED \] /, ""); sub(/ \([0-9]+ ms\)$/, "")
         print "  skipped: " $0 (reason == "" ? "" : ": " reason); reason = ""
       }' "$log"
}

echo "== all tests but the X11 ones (no second tries)"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE x11
print_skipped "$root/build"
echo "== X11 tests"
# These drive real editors on a private X server, whose start-up on a loaded
# machine can outlast a bounded wait: a failing one runs once more, named
# here. A fault that shows twice fails the run.
if ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -L x11; then
  print_skipped "$root/build"
else
  print_skipped "$root/build"
  echo "== X11 tests that failed the first time, run once more:"
  sed 's/^[0-9]*:/  /' "$root/build/Testing/Temporary/LastTestsFailed.log"
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --rerun-failed
  print_skipped "$root/build"
fi
echo "== the start command's tree, without the test packages"
"$root/scripts/check-start.sh"
echo "== install and package (the package build: dpkg-buildflags, no warnings as errors)"
"$root/scripts/build.sh" package
"$root/scripts/check-install.sh" "$root/build/package"
