#!/usr/bin/env bash
# Builds the benchmarks (bench/) in build/ and runs them: all of them, or the one named
# (scripts/bench.sh files runs build/bin/bench_files_bench). Extra arguments go to the benchmark
# program (e.g. --benchmark_filter=Open). The test build leaves the benchmarks out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
cmake -S . -B build -DHV_BUILD_BENCHMARKS=ON >/dev/null
names=()
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  names=("$1"); shift
else
  for f in bench/*_bench.cpp; do n=${f##*/}; names+=("${n%_bench.cpp}"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("bench_${n}_bench"); done
cmake --build build -j"$(nproc)" --target "${targets[@]}"
status=0
for n in "${names[@]}"; do
  echo "== bench_${n}_bench" >&2
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "build/bin/bench_${n}_bench" "$@" || status=1
done
# Leave build/ as the test build has it.
cmake -S . -B build -DHV_BUILD_BENCHMARKS=OFF >/dev/null
exit $status
