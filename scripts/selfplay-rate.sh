#!/usr/bin/env bash
# Self-play rounds per CPU-second of one or more builds, run in turn on one pinned core, and
# printed as min / median / max over the runs: a build compared with another sees the same load.
# Usage: scripts/selfplay-rate.sh [-r runs (5)] [-n rounds (100000)] [-c core (0)] BIN [BIN ...]
set -euo pipefail
runs=5
rounds=100000
core=0
while getopts "r:n:c:" opt; do
  case "$opt" in
    r) runs="$OPTARG" ;;
    n) rounds="$OPTARG" ;;
    c) core="$OPTARG" ;;
    *) echo "usage: $0 [-r runs] [-n rounds] [-c core] BIN [BIN ...]"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r runs] [-n rounds] [-c core] BIN [BIN ...]"; exit 2; }
for bin in "$@"; do
  [ -x "$bin" ] || { echo "no $bin"; exit 1; }
done
command -v taskset > /dev/null || { echo "taskset is not installed (util-linux)"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
echo "load: $(uptime | sed 's/.*load average/load average/'); core $core; $rounds rounds a run"
for ((run = 0; run < runs; run++)); do
  for i in $(seq 1 $#); do
    bin="${!i}"
    # User plus system time of the whole run, start-up included (a few milliseconds).
    /usr/bin/time -f "%U %S" -o "$out/time" taskset -c "$core" "$bin" --rounds "$rounds" \
      --seed "$((run + 1))" --log-level none > /dev/null
    awk -v n="$rounds" '{ printf "%.0f\n", n / ($1 + $2) }' "$out/time" >> "$out/rate.$i"
  done
done
for i in $(seq 1 $#); do
  sort -n "$out/rate.$i" | awk -v name="${!i}" '
    { v[NR] = $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s: rounds per CPU-second min %d / median %d / max %d (%d runs)\n",
             name, v[1], median, v[NR], NR
    }'
done
