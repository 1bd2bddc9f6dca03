#!/usr/bin/env bash
# Runs every fuzz target of a build folder for the given seconds, each from its seed corpus.
# The seeds are copied so that a run never writes into the source tree.
set -euo pipefail
# Absolute, because each fuzzer runs from the scratch folder.
build_dir=$(cd "${1:?build folder}" && pwd)
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for fuzzer in "$build_dir"/tests/fuzz/fuzz_*; do
  [[ -x $fuzzer ]] || continue
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  if [[ -d $here/corpus/$name ]]; then
    cp -r "$here/corpus/$name/." "$work/$name/"
  fi
  echo "== $name for ${seconds}s"
  if ! (cd "$work" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$name" 2>"$work/$name.log"); then
    tail -n 60 "$work/$name.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
  fi
done
exit $status
