#!/usr/bin/env bash
# Dependencies point one way: each folder includes only the folders below it (and itself).
# Qt belongs to the platform layer and the two entry points only; the organ's model, the link
# and the files use nothing but the standard library besides their own layers.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder -> the project folders its sources may include. "platform" is the interfaces only;
# "platform/qt" is their Qt implementation.
declare -A allowed=(
  [model]="model"
  [gfx]="gfx"
  [resources]="resources gfx platform"
  [toolkit]="toolkit gfx resources platform"
  [comm]="comm model platform"
  [files]="files model"
  [views]="views toolkit model resources gfx platform"
  [dialogs]="dialogs model platform"
  [console]="console views dialogs toolkit resources gfx comm files model platform"
  [platform]="platform"
  [platform/qt]="platform/qt platform dialogs resources gfx sim comm model"
  [app]="app console views dialogs toolkit resources gfx comm files model platform platform/qt sim"
  [cli]="cli dialogs resources gfx comm files model platform platform/qt sim"
  [sim]="sim comm model"
)
# Folders whose angle-bracket includes must be standard headers (no extension, no path).
std_only="model comm files platform dialogs sim"

# The layer of a path below src/ (or sim/): platform/qt counts apart from platform.
layer_of() {
  case "$1" in
    platform/qt/*) echo "platform/qt" ;;
    *) echo "${1%%/*}" ;;
  esac
}

# Files that may include POSIX-only headers for now (scripts/posix-allowed.txt, one path a line).
posix_allowed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/posix-allowed.txt 2>/dev/null || true)

status=0
while IFS= read -r file; do
  rel=${file#src/}
  [ "${file%%/*}" = sim ] && rel=$file
  layer=$(layer_of "$rel")
  [ -n "${allowed[$layer]+x}" ] || continue
  while IFS= read -r inc; do
    target=$(layer_of "$inc")
    [ -n "${allowed[$target]+x}" ] || continue   # not a project folder
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$file: $layer must not include $inc"; status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
  if [[ " $std_only " == *" $layer "* ]] && ! grep -qxF "$file" <<<"$posix_allowed"; then
    while IFS= read -r inc; do
      if [[ "$inc" == *.* || "$inc" == */* || "$inc" == Q* ]]; then
        echo "$file: $layer uses only the standard library, not <$inc>"; status=1
      fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1/p' "$file")
  fi
done < <(find src sim -type f \( -name '*.h' -o -name '*.cpp' \) ! -path 'sim/main/*' | sort)

bad=$(grep -rlE '#include *[<"]Q' src sim 2>/dev/null | grep -vE '^src/(platform/qt|app|cli)/' || true)
if [ -n "$bad" ]; then
  echo "Qt included outside src/platform/qt, src/app and src/cli:"; echo "$bad"; status=1
fi

# POSIX-only headers belong to the platform layer, the organ-sim program, the tests, benchmarks and the
# tools, so the rest builds on Windows and macOS as it is. A file elsewhere that needs one for
# now is named in scripts/posix-allowed.txt (one path a line; # starts a comment).
posix='#include *<(unistd|termios|fcntl|poll|pty|signal|dirent|grp|pwd|dlfcn|pthread|spawn|libgen|glob|semaphore)\.h>|#include *<(sys|arpa|netinet|linux)/'
bad=$(grep -rlE "$posix" src sim 2>/dev/null \
      | grep -vE '^(src/platform/qt|sim/main)/' \
      | grep -vxF -f <(printf '%s\n' "$posix_allowed") || true)
if [ -n "$bad" ]; then
  echo "POSIX-only headers outside src/platform/qt, sim/main, tests, bench and tools:"; echo "$bad"
  echo "(move the call into the platform layer, or name the file in scripts/posix-allowed.txt)"
  status=1
fi
exit $status
