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
# Third-party headers: each layer only those cmake/layers.cmake gives it (or a layer it uses).
library_check() {  # library_check EXPECTED-STATUS LAYER-FOLDER LINE
  local expected=$1 folder=$2; shift 2
  runs=$((runs + 1))
  rm -rf "$scratch/tree"; mkdir -p "$scratch/tree/$folder"
  printf '%s\n' "$@" > "$scratch/tree/$folder/x.cpp"
  local status=0
  "$repo/scripts/check-layering.sh" "$scratch/tree" >/dev/null 2>&1 || status=$?
  if [ $(( status != 0 )) -ne "$expected" ]; then
    echo "FAIL: expected status $expected for $folder: $*"; failures=$((failures + 1))
  fi
}
library_check 0 src/model '#include <fmt/printf.h>'
library_check 0 src/comm '#include <fmt/format.h>'
library_check 1 src/model '#include <nlohmann/json.hpp>'
library_check 1 src/model '#include <CLI/CLI.hpp>'
library_check 1 src/files '#include <boost/format.hpp>'
library_check 1 src/views '#include <nlohmann/json.hpp>'
library_check 1 src/toolkit '#include <CLI/CLI.hpp>'
library_check 0 src/cli '#include <nlohmann/json.hpp>'
library_check 0 src/cli '#include <CLI/CLI.hpp>'
library_check 0 sim '#include <CLI/CLI.hpp>'
echo "$(( runs - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
