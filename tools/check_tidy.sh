#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of src/ and the page's doors
# (web/bindings.cpp, web/reader_bindings.cpp, which the release build also compiles natively), as the release build
# compiles them, and fails on any finding.
#   tools/check_tidy.sh [BUILD_FOLDER [FILE_REGEX]]
#     BUILD_FOLDER  a configured and built folder with compile_commands.json (build/release);
#                   built, so that generated headers (moc, the version header) exist
#     FILE_REGEX    which sources to check (default: every source under src/ and the door)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
files=${2:-"$PWD/(src/.*|web/(record_|reader_)?bindings)\.cpp$"}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "check_tidy: no $build/compile_commands.json; configure and build that folder first" >&2
  exit 2
fi
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" "$files" >"$log" 2>&1; then
  # One line per finding, without the terminal colours clang-tidy may add.
  sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "(warning|error):" | sort -u >&2 || cat "$log" >&2
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: no findings"
