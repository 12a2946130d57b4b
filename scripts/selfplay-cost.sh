#!/usr/bin/env bash
# Instructions and heap allocations a self-play round, counted by valgrind over 300 rounds less
# a run of no rounds (start-up and the summary): the machine's load does not change them.
# Usage: scripts/selfplay-cost.sh [build dir, default build/release] [rounds, default 300]
set -euo pipefail
dir="${1:-build/release}"
rounds="${2:-300}"
bin="$dir/bin/rulewright-selfplay"
command -v valgrind > /dev/null || { echo "valgrind is not installed (apt-get install valgrind)"; exit 1; }
[ -x "$bin" ] || { echo "no $bin: build the rulewright-selfplay target first"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg.$1" "$bin" --rounds "$1" --seed 1 \
    --log-level none 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
allocations() {
  valgrind "$bin" --rounds "$1" --seed 1 --log-level none 2>&1 |
    sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,
}
i_all=$(instructions "$rounds")
i_none=$(instructions 0)
a_all=$(allocations "$rounds")
a_none=$(allocations 0)
echo "instructions a round: $(((i_all - i_none) / rounds))"
echo "heap allocations a round: $(((a_all - a_none) / rounds))"
