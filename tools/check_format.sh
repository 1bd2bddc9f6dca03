#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change a C++ file of the repository.
#   tools/check_format.sh            every tracked .cpp and .h file
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench web packaging -name '*.cpp' -o -name '*.h' | sort)
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/dev/null; then
  echo "clang-format would change these files (format them with clang-format -i):" >&2
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "  $file" >&2
  done
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"
