#!/usr/bin/env bash
# Inputs a second of fuzz targets: each target of a fuzz build runs RUNS times (default 3) for
# SECONDS each (default 20) from its seed corpus alone, in a fresh scratch corpus, and the
# min/median/max of libFuzzer's average rate is printed.
#   scripts/fuzz-rate.sh build/fuzz fuzz_api_answers fuzz_friends_answers
set -uo pipefail
dir="${1:?usage: fuzz-rate.sh <fuzz build> <target>...}"
shift
runs="${RUNS:-3}"
seconds="${SECONDS_EACH:-20}"
here="$(cd "$(dirname "$0")/.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_odr_violation=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/cmake/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for name in "$@"; do
  corpus="$(awk -F'\t' -v n="$name" '$1 == n { print $2 }' "$dir/fuzz_targets.txt")"
  [ -n "$corpus" ] || { echo "fuzz-rate: $name is not listed in $dir/fuzz_targets.txt" >&2; exit 1; }
  rates=()
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$scratch/corpus" && mkdir -p "$scratch/corpus"
    rate=$("$dir/bin/$name" -max_total_time="$seconds" -print_final_stats=1 \
             -artifact_prefix="$scratch/" "$scratch/corpus" "$corpus" 2>&1 |
           sed -n 's/^stat::average_exec_per_sec: *//p' | tail -1)
    rates+=("${rate:-0}")
  done
  sorted=($(printf '%s\n' "${rates[@]}" | sort -n))
  printf '%-30s inputs/s min %s median %s max %s (%s runs of %s s)\n' "$name" "${sorted[0]}" \
    "${sorted[$((runs / 2))]}" "${sorted[$((runs - 1))]}" "$runs" "$seconds"
done
