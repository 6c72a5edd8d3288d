#!/usr/bin/env bash
# Dependencies point one way. The build already refuses an include of a layer a library may not
# use (cmake/layers.cmake gives each library only the include roots of its layers); this script
# checks what the compiler cannot see:
#   - every include of a project header names it from its layer ("comm/organ_link.h"), never by
#     a relative path ("../comm/organ_link.h") or from the repository root ("src/comm/..."),
#     which would reach past the include roots;
#   - the layers below the user interface use nothing but the standard library (no Qt, no POSIX)
#     and the third-party libraries cmake/layers.cmake gives them (hv_layer_library: fmt, and
#     CLI11 for the simulated organ's options), which the layers above them may use too;
#   - doc/architecture.md shows the table of cmake/layers.cmake as it stands.
# Usage: scripts/check-layering.sh [TREE]   checks TREE (default: this repository)
#        scripts/check-layering.sh --table  prints the table the document shows
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

# The table: "layer folder uses..." lines from cmake/layers.cmake.
layers_table() {
  sed -nE 's/^[[:space:]]*hv_layer\(([^)]*)\).*/\1/p' "$repo/cmake/layers.cmake" | tr -s ' \t' ' '
}

declare -A folder_of=() uses_of=() libraries_of=()
order=()
while read -r name folder uses; do
  folder_of[$name]=$folder; uses_of[$name]=$uses; order+=("$name")
done < <(layers_table)
# The third-party header folders each layer is given: "layer folder target" lines.
while read -r name header _; do
  libraries_of[$name]="${libraries_of[$name]:-} $header"
done < <(sed -nE 's/^[[:space:]]*hv_layer_library\(([^)]*)\).*/\1/p' "$repo/cmake/layers.cmake" | tr -s ' \t' ' ')

all_libraries=" ${libraries_of[*]} "
# The third-party header folders a layer may include: its own and those of the layers it uses.
libraries_for() {
  local layer=$1 u out="${libraries_of[$1]:-}"
  for u in ${uses_of[$layer]}; do out="$out ${libraries_of[$u]:-}"; done
  echo "$out"
}

markdown_table() {
  echo "| layer | folder | may use the layers |"
  echo "|---|---|---|"
  for name in "${order[@]}"; do
    local u="${uses_of[$name]}"
    u=${u// /, }
    [ -n "$u" ] || u="none"
    echo "| \`$name\` | \`${folder_of[$name]}/\` | $u |"
  done
}

if [ "${1:-}" = "--table" ]; then
  markdown_table
  exit 0
fi
tree=$(cd "${1:-$repo}" && pwd)
cd "$tree"

# The layer a repository path belongs to, by the longest folder that holds it.
layer_of_path() {
  local path=$1 best="" best_len=0 name f
  for name in "${order[@]}"; do
    f=${folder_of[$name]}
    if [[ "$path" == "$f/"* ]] && [ ${#f} -gt $best_len ]; then best=$name; best_len=${#f}; fi
  done
  echo "$best"
}

# Layers that use only the standard library besides their own layers.
std_only="model comm files library platform dialogs sim"

# Files that may include POSIX-only headers for now (scripts/posix-allowed.txt, one path a line).
posix_allowed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$repo/scripts/posix-allowed.txt" 2>/dev/null || true)
posix_re='^((unistd|termios|fcntl|poll|pty|signal|dirent|grp|pwd|dlfcn|pthread|spawn|libgen|glob|semaphore)\.h|(sys|arpa|netinet|linux)/.*)$'

status=0
folders=()
for name in "${order[@]}"; do [ -d "${folder_of[$name]}" ] && folders+=("${folder_of[$name]}"); done
while IFS= read -r file; do
  layer=$(layer_of_path "$file")
  [ -n "$layer" ] || continue
  # Every include, in any spelling: # include "x", #include <x>, with spaces or tabs.
  while IFS=$'\t' read -r open inc; do
    first=${inc%%/*}
    if [[ "$inc" == ../* || "$inc" == ./* || "$inc" == */../* ]]; then
      echo "$file: includes \"$inc\" by a relative path; name the header from its layer"; status=1
      continue
    fi
    if [[ "$inc" == src/* || "$inc" == tests/* ]]; then
      echo "$file: includes \"$inc\" from the repository root; name the header from its layer"; status=1
      continue
    fi
    if [ -n "${folder_of[$first]+x}" ] && [[ "$inc" == */* ]]; then
      if [ "$first" != "$layer" ] && [[ " ${uses_of[$layer]} " != *" $first "* ]]; then
        echo "$file: $layer must not include $inc"; status=1
      fi
      continue
    fi
    if [ "$open" = '"' ]; then
      echo "$file: includes \"$inc\", which is no header of a layer"; status=1
      continue
    fi
    # A library is named by its header folder, or by its one header (sqlite3.h) where it has none.
    if [[ "$all_libraries" == *" $first "* && " $(libraries_for "$layer") " != *" $first "* ]]; then
      echo "$file: $layer is not given the library of <$inc> (cmake/layers.cmake)"; status=1
      continue
    fi
    if [[ " $std_only " == *" $layer "* ]] && ! grep -qxF "$file" <<<"$posix_allowed"; then
      if [[ " $(libraries_for "$layer") " == *" $first "* ]]; then
        continue   # a third-party library the layer is given
      elif [[ "$inc" =~ $posix_re ]]; then
        echo "$file: $layer uses only the standard library, not the POSIX header <$inc>"; status=1
      elif [[ "$inc" == *.* || "$inc" == */* || "$inc" == Q* ]]; then
        echo "$file: $layer uses only the standard library, not <$inc>"; status=1
      fi
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*/\1\t\2/p' "$file")
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) ! -path 'sim/main/*' | sort)

# Qt belongs to the Qt layer and the two programs.
bad=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' "${folders[@]}" 2>/dev/null \
      | grep -vE '^src/(qt|app|cli)/' || true)
if [ -n "$bad" ]; then
  echo "Qt included outside src/qt, src/app and src/cli:"; echo "$bad"; status=1
fi

# POSIX-only headers belong to the Qt layer, the organ-sim program, the tests, benchmarks and the
# tools, so the rest builds on Windows and macOS as it is. A file elsewhere that needs one for
# now is named in scripts/posix-allowed.txt (one path a line; # starts a comment).
posix='^[[:space:]]*#[[:space:]]*include[[:space:]]*<((unistd|termios|fcntl|poll|pty|signal|dirent|grp|pwd|dlfcn|pthread|spawn|libgen|glob|semaphore)\.h|(sys|arpa|netinet|linux)/)'
bad=$(grep -rlE "$posix" "${folders[@]}" 2>/dev/null \
      | grep -vE '^(src/qt|sim/main)/' \
      | grep -vxF -f <(printf '%s\n' "$posix_allowed") || true)
if [ -n "$bad" ]; then
  echo "POSIX-only headers outside src/qt, sim/main, tests, bench and tools:"; echo "$bad"
  echo "(move the call into the Qt layer, or name the file in scripts/posix-allowed.txt)"
  status=1
fi

# The architecture document shows the table the build enforces, between its two markers.
doc="$tree/doc/architecture.md"
if [ -f "$doc" ]; then
  shown=$(sed -n '/<!-- layers: begin -->/,/<!-- layers: end -->/p' "$doc" | sed '1d;$d')
  if [ "$shown" != "$(markdown_table)" ]; then
    echo "doc/architecture.md: the layer table differs from cmake/layers.cmake; it should read:"
    markdown_table; status=1
  fi
elif [ "$tree" = "$repo" ]; then
  echo "doc/architecture.md is missing"; status=1
fi
exit $status
