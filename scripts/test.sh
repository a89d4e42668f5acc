#!/usr/bin/env bash
# Builds Skeinly and runs the whole test suite (installing what is missing):
# every test of the Release build (build/, warnings as errors), the unit and
# widget tests again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)

"$root/scripts/build.sh" test
"$root/scripts/build.sh" asan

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
echo "== the start command's tree, without the test packages"
"$root/scripts/check-start.sh"
echo "== install and package"
"$root/scripts/check-install.sh" "$root/build"
