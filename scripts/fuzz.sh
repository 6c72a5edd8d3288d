#!/usr/bin/env bash
# scripts/fuzz.sh NAME [SECONDS]: fuzzes target NAME (tests/fuzz/NAME_fuzz.cpp) for SECONDS
# (default 300), starting from its corpus tests/corpus/NAME/ and what earlier runs kept in
# build-asan/fuzz/NAME/corpus/, and prints libFuzzer's own output. Exit 0 when nothing was
# found; otherwise the input is in build-asan/fuzz/NAME/findings/. Replay one input with
# build-asan/bin/fuzz_NAME FILE. Further arguments go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=1
if [ "${1:-}" = "--no-build" ]; then build=0; shift; fi
name=${1:?usage: scripts/fuzz.sh NAME [SECONDS] [libFuzzer flags]}
seconds=${2:-300}
shift $(( $# >= 2 ? 2 : 1 ))
[ -f "tests/fuzz/${name}_fuzz.cpp" ] || { echo "no fuzz target $name (tests/fuzz/${name}_fuzz.cpp)" >&2; exit 1; }
[ $build -eq 0 ] || scripts/sanitize-build.sh "fuzz_$name" fuzz-seeds
work=build-asan/fuzz/$name
rm -rf "$work/seeds"
mkdir -p "$work/corpus" "$work/findings"
build-asan/bin/fuzz-seeds "tests/corpus/$name" "$work/seeds"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "build-asan/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
  -malloc_limit_mb=512 -artifact_prefix="$work/findings/" "$@" "$work/corpus" "$work/seeds"
