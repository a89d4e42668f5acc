#!/usr/bin/env bash
# Builds Skeinly and runs the whole test suite (installing what is missing):
# first every test of the normal build, then the unit and widget tests again
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build/asan" -DSKEINLY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# Each benchmark once, briefly: they must keep running, their figures are read by hand.
if [ -d "$root/build/bench" ]; then
  for b in "$root"/build/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b") (one short pass)"
    SKEINLY_BENCH_QUICK=1 "$b" --benchmark_min_time=0.01 >/dev/null
  done
fi

"$root/scripts/fuzz.sh"  # libFuzzer targets of the scan, a short bounded run
echo "== sanitizer pass (unit and widget tests, ASan + UBSan)"
ctest --test-dir "$root/build/asan" -L 'unit|widget' --output-on-failure -j "$jobs"
echo "== all tests"
# A test that fails is run once more: the X11 tests drive real editors, whose
# start-up on a loaded machine can outlast a bounded wait. A fault that shows
# every time still fails the run.
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --repeat until-pass:2
