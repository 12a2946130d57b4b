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
  # Rounds per second untimed; then the same rounds with every decision timed (the clock
  # readings slow that run down, so its rounds per second are not the figure to quote).
  echo "== rulewright-selfplay --rounds 20000"
  taskset -c 0 "$dir/bin/rulewright-selfplay" --rounds 20000 --seed 1 --log-level none
  echo "== rulewright-selfplay --rounds 20000 --decision-times"
  taskset -c 0 "$dir/bin/rulewright-selfplay" --rounds 20000 --seed 1 --log-level none \
    --decision-times
  ran=1
fi
if [ -x "$dir/bin/tarnwick" ]; then
  echo "== start-up of the program"
  bash "$(dirname "$0")/../bench/startup/startup_bench.sh" "$dir/bin/tarnwick"
  ran=1
fi
[ "$ran" = 1 ] || echo "no benchmarks are built yet"
