#!/usr/bin/env bash
# scripts/check-layering.sh on scratch trees: a clean unit passes, and every way of writing a
# forbidden include in it fails the check, naming the file.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
runs=0

check() {  # check EXPECTED-STATUS LINE...
  local expected=$1; shift
  runs=$((runs + 1))
  rm -rf "$scratch/tree"; mkdir -p "$scratch/tree/src/toolkit" "$scratch/tree/src/comm"
  printf '%s\n' '#pragma once' > "$scratch/tree/src/comm/organ_link.h"
  printf '%s\n' "$@" > "$scratch/tree/src/toolkit/knob.cpp"
  local out status
  out=$("$repo/scripts/check-layering.sh" "$scratch/tree" 2>&1); status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: expected status $expected, got $status for: $*"; echo "$out"; failures=$((failures + 1))
  elif [ "$expected" -ne 0 ] && [[ "$out" != *"src/toolkit/knob.cpp"* ]]; then
    echo "FAIL: the refusal does not name the file for: $*"; echo "$out"; failures=$((failures + 1))
  fi
}

check 0 '#include <vector>' '#include "gfx/surface.h"' '#include "toolkit/knob.h"'
check 1 '#include "comm/organ_link.h"'
check 1 '#include <comm/organ_link.h>'
check 1 '#include "../comm/organ_link.h"'
check 1 '#  include   "../comm/organ_link.h"'
check 1 '#include"src/comm/organ_link.h"'
check 1 '	#	include <views/main_page.h>'
check 1 '#include "knob_local.h"'
# The layers below the user interface use only the standard library.
rm -rf "$scratch/tree"; mkdir -p "$scratch/tree/src/model"
printf '%s\n' '#include <unistd.h>' > "$scratch/tree/src/model/x.cpp"
runs=$((runs + 1))
if "$repo/scripts/check-layering.sh" "$scratch/tree" >/dev/null 2>&1; then
  echo "FAIL: a POSIX header in the model passed"; failures=$((failures + 1))
fi
echo "$(( runs - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
