#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds each (FUZZ_SECONDS, default 60),
# from its seed corpus and the inputs earlier runs found (<build>/fuzz-corpus/<target>, where new
# ones are added). A crash, a failed check, a leak, an input that runs longer than FUZZ_TIMEOUT
# seconds (default 10) or memory beyond FUZZ_RSS_MB in all (default 2048) or FUZZ_MALLOC_MB in one
# allocation (default 512) fails the target, and its input is saved in the run's own folder,
# <build>/fuzz-artifacts/<run>/. Every target runs; the run fails when any target failed.
set -uo pipefail
dir="${1:-build/fuzz}"
seconds="${2:-${FUZZ_SECONDS:-60}}"
timeout="${FUZZ_TIMEOUT:-10}"
rss_mb="${FUZZ_RSS_MB:-2048}"
malloc_mb="${FUZZ_MALLOC_MB:-512}"
manifest="$dir/fuzz_targets.txt"
if [ ! -s "$manifest" ]; then
  echo "run-fuzz: no fuzz targets listed in $manifest" >&2
  exit 1
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_odr_violation=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/cmake/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
# The file readers' scratch folders: in memory where the system has such a folder, so the atomic
# writes' flushes to disk do not set the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run="run-$(date +%Y%m%d-%H%M%S)-$$"
artifacts="$dir/fuzz-artifacts/$run"
mkdir -p "$artifacts"
summary=()
failed=()
while IFS=$'\t' read -r name corpus dict; do
  [ -n "$name" ] || continue
  work="$dir/fuzz-corpus/$name"
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss_mb"
           -malloc_limit_mb="$malloc_mb" -print_final_stats=1 -artifact_prefix="$artifacts/$name-")
  [ -n "${dict:-}" ] && options+=(-dict="$dict")
  echo "== $name: ${seconds} s from $corpus"
  log="$artifacts/$name.log"
  "$dir/bin/$name" "${options[@]}" "$work" "$corpus" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    summary+=("$(printf '%-30s %10s inputs  ok' "$name" "${runs:-?}")")
  else
    tail -40 "$log" >&2
    saved=$(ls "$artifacts/$name-"* 2>/dev/null | grep -v '\.log$' | tr '\n' ' ')
    summary+=("$(printf '%-30s %10s inputs  FAILED (exit %s) %s' "$name" "${runs:-?}" "$status" "$saved")")
    failed+=("$name")
  fi
done < "$manifest"

echo "== fuzz run $run (logs and failing inputs in $artifacts)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
