#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for a
# short, bounded time (SKEINLY_FUZZ_SECONDS, default 20), starting from the
# scan's test documents; the corpus grown meanwhile is kept in
# build/fuzz/corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${SKEINLY_FUZZ_DIR:-$root/build/fuzz}
seconds=${SKEINLY_FUZZ_SECONDS:-20}
SKEINLY_BUILD_DIR=$dir "$root/scripts/build.sh" fuzz skeinly_fuzz
for target in "$dir"/fuzz/fuzz_*; do
  if [ ! -f "$target" ] || [ ! -x "$target" ]; then continue; fi
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name (${seconds}s)"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 "$corpus" "$root/tests/data/scan"
done
