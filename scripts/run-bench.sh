#!/usr/bin/env bash
# Runs every micro-benchmark of a Release build, then the self-play command.
set -euo pipefail
dir="${1:-build/release}"
shopt -s nullglob
ran=0
for b in "$dir"/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
  ran=1
done
if [ -x "$dir/bin/rulewright-selfplay" ]; then
  echo "== rulewright-selfplay --rounds 20000"
  taskset -c 0 "$dir/bin/rulewright-selfplay" --rounds 20000 --seed 1 --log-level none
  ran=1
fi
if [ -x "$dir/bin/tarnwick" ]; then
  echo "== start-up of the program"
  bash "$(dirname "$0")/../bench/startup/startup_bench.sh" "$dir/bin/tarnwick"
  ran=1
fi
[ "$ran" = 1 ] || echo "no benchmarks are built yet"
