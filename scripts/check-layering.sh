#!/usr/bin/env bash
# Qt belongs to the platform layer and the two entry points only.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rlE '#include *[<"]Q' src sim 2>/dev/null | grep -vE '^src/(platform/qt|app|cli)/' || true)
if [ -n "$bad" ]; then
  echo "Qt included outside src/platform/qt, src/app and src/cli:"; echo "$bad"; exit 1
fi

# POSIX-only headers belong to the platform layer, the organ-sim program, the tests and the
# tools, so the rest builds on Windows and macOS as it is. A file elsewhere that needs one for
# now is named in scripts/posix-allowed.txt (one path a line; # starts a comment).
posix='#include *<(unistd|termios|fcntl|poll|pty|signal|dirent|grp|pwd|dlfcn|pthread|spawn|libgen|glob|semaphore)\.h>|#include *<(sys|arpa|netinet|linux)/'
allowed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/posix-allowed.txt 2>/dev/null || true)
bad=$(grep -rlE "$posix" src sim bench 2>/dev/null \
      | grep -vE '^(src/platform/qt|sim/main)/' \
      | grep -vxF -f <(printf '%s\n' "$allowed") || true)
if [ -n "$bad" ]; then
  echo "POSIX-only headers outside src/platform/qt, sim/main, tests and tools:"; echo "$bad"
  echo "(move the call into the platform layer, or name the file in scripts/posix-allowed.txt)"
  exit 1
fi
