#!/usr/bin/env bash
# Qt belongs to the platform layer and the two entry points only.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rlE '#include *[<"]Q' src sim 2>/dev/null | grep -vE '^src/(platform/qt|app|cli)/' || true)
if [ -n "$bad" ]; then
  echo "Qt included outside src/platform/qt, src/app and src/cli:"; echo "$bad"; exit 1
fi
