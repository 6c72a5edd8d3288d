#!/usr/bin/env bash
# Builds the Debian package harmovel-organ-editor and prints its path.
#   scripts/package.sh [--build-dir DIR] [--output DIR] [--no-build]
# Builds the program first (in build/ unless --build-dir says otherwise; a fresh machine gets
# what it lacks through scripts/setup.sh), then CPack makes the package from the install
# layout, into DIR/packages unless --output says otherwise. --no-build packages what the build
# folder holds.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
output=""
compile=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="${2:?--build-dir needs a folder}"; shift 2 ;;
    --output) output="${2:?--output needs a folder}"; shift 2 ;;
    --no-build) compile=0; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package.sh: unknown argument \"$1\"" >&2; exit 1 ;;
  esac
done
[ -n "$output" ] || output="$build/packages"

if [ "$compile" = 1 ]; then
  if [ "$build" = build ]; then
    scripts/setup.sh
  else
    cmake -S . -B "$build" >/dev/null
    cmake --build "$build" -j"$(nproc)"
  fi
fi
if [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "package.sh: $build is not a configured build folder (run without --no-build)" >&2
  exit 1
fi

mkdir -p "$output"
output="$(cd "$output" && pwd)"
log="$output/cpack.log"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$output" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
rm -rf "$output/_CPack_Packages"
package=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log" | tail -n 1)
rm -f "$log"
if [ -z "$package" ] || [ ! -f "$package" ]; then
  echo "package.sh: CPack made no package" >&2
  exit 1
fi
echo "$package"
