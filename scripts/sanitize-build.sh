#!/usr/bin/env bash
# Configures and builds build-asan/: the Qt-free core, its suites and the fuzz targets with clang
# under ASan and UBSan. Extra arguments are targets to build (all of them by default).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/CMakeCache.txt ]; then
  # -O1 with line tables: quick to build, fast enough to fuzz, and stack traces name the lines.
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DHV_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
fi
if [ $# -gt 0 ]; then
  for t in "$@"; do cmake --build build-asan -j"$(nproc)" --target "$t"; done
else
  cmake --build build-asan -j"$(nproc)"
fi
