#!/bin/sh
# Counts the include arrows between tarnwick/'s folders and those that run upward in the layer
# order of the design notes (top first), for the libraries' own code and again with their tests
# and tools. Exits 1 when any arrow runs upward.
# Usage: scripts/include_arrows.sh [-v]
cd "$(dirname "$0")/.." || exit 1
order="app online signin tour dashboard settings screens table game shell"
rank() {
  i=0
  for d in $order; do
    [ "$d" = "$1" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo 99
}
count() {  # $1: label, $2: grep -v pattern of the files left out
  grep -roE --include="*.cpp" --include="*.h" "^#include <tarnwick/[a-z_]+/" tarnwick/*/ \
    | grep -vE "$2" \
    | sed -E 's#^tarnwick/([a-z_]+)/[^:]*:\#include <tarnwick/([a-z_]+)/#\1 \2#' \
    | awk '$1 != $2' | sort -u > /tmp/arrows.$$
  total=0
  up=0
  while read -r from to; do
    total=$((total + 1))
    if [ "$(rank "$from")" -gt "$(rank "$to")" ]; then
      up=$((up + 1))
      [ "$verbose" = 1 ] && echo "  upward: $from -> $to"
    fi
  done < /tmp/arrows.$$
  rm -f /tmp/arrows.$$
  echo "$1: $total arrows, $up upward"
  [ "$up" -eq 0 ] || status=1
}
verbose=0
status=0
[ "$1" = "-v" ] && verbose=1
count "libraries" "/(tests|tools|fuzz)/"
count "with tests and tools" "^$"
exit $status
