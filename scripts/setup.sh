#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing, then builds.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config git
          qt6-base-dev qt6-serialport-dev libqt6serialport6
          libgtest-dev libgmock-dev googletest libbenchmark-dev libpng-dev zlib1g-dev
          libfmt-dev nlohmann-json3-dev libcli11-dev libsqlite3-dev
          xvfb xauth x11-apps x11-utils xdotool
          clang libclang-rt-14-dev llvm)
# Tests only: headless Chromium renders the voicing report to a picture and to PDF.
packages+=(chromium)
# Packaging: manual pages, the Debian package and checks of the desktop files.
packages+=(groff-base man-db dpkg-dev desktop-file-utils shared-mime-info)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# A new build folder is made for Ninja, which keeps every core busy to the end of the build; one
# made before keeps its generator.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DHV_WERROR=$werror -DHV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"
