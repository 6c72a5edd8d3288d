#!/usr/bin/env bash
# All the Qt-free code (every layer but the Qt one and the programs) under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/ (clang):
# builds its suites and the fuzz targets, runs the suites (which replay every corpus file
# against its expected outcome), then fuzzes each target for a short budget, all at once.
# A finding fails the run and stays in build-asan/fuzz/NAME/findings/.
#   scripts/sanitize.sh [SECONDS per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=$(nproc)

scripts/sanitize-build.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-asan --output-on-failure -j"$jobs"

mkdir -p build-asan/fuzz
targets=$(cd tests/fuzz && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')
pids=()
for t in $targets; do
  scripts/fuzz.sh --no-build "$t" "$seconds" >"build-asan/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then
    # libFuzzer's closing line: runs, executions per second, coverage.
    echo "fuzz $t: $(grep -E '^#[0-9]+[[:space:]]+DONE' "build-asan/fuzz/$t.log" | tail -1)"
  else
    status=1
    echo "fuzz $t: FINDING; libFuzzer's output is in build-asan/fuzz/$t.log, the input in build-asan/fuzz/$t/findings/"
    grep -E 'ERROR|runtime error|invariant broken|Test unit written' "build-asan/fuzz/$t.log" | head -5 || true
  fi
  i=$((i + 1))
done
exit $status
