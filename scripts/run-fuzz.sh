#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds each (FUZZ_SECONDS, default 60),
# starting from its seed corpus. New inputs go to <build>/fuzz-corpus/<target>, a crashing input
# to <build>/fuzz-artifacts/; the first failing target fails the run.
set -euo pipefail
dir="${1:-build/fuzz}"
seconds="${2:-${FUZZ_SECONDS:-60}}"
manifest="$dir/fuzz_targets.txt"
if [ ! -s "$manifest" ]; then
  echo "run-fuzz: no fuzz targets listed in $manifest" >&2
  exit 1
fi
mkdir -p "$dir/fuzz-artifacts"
while IFS=$'\t' read -r name corpus; do
  [ -n "$name" ] || continue
  work="$dir/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds} s from $corpus"
  "$dir/bin/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/fuzz-artifacts/$name-" "$work" "$corpus"
done < "$manifest"
