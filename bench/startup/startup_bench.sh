#!/usr/bin/env bash
# Start-up of the real program, offscreen: the time from exec to the splash screen's first frame
# and to the single-player table taking input, and the resident memory on the table, as
# min / median / max of several runs. The server is unreachable (a refused port), the settings
# are those of an ordinary (not a first) run, and there is no audio device.
#   bench/startup/startup_bench.sh [path/to/tarnwick] [runs]
set -euo pipefail
bin="${1:-build/release/bin/tarnwick}"
runs="${2:-7}"
[ -x "$bin" ] || { echo "no program at $bin (make release)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TARNWICK_DATA_DIR="$work/data" TARNWICK_SERVER_URL="http://127.0.0.1:1"
export QT_QPA_PLATFORM=offscreen TARNWICK_STARTUP_TRACE=1 XDG_RUNTIME_DIR="$work"

# One run: prints "<ms to splash> <ms to table> <resident KiB on the table> <CPU ms to splash>
# <CPU ms to table>".
run_once() {
  local log="$work/trace.log" stamp="$work/t0"
  : >"$log"
  ( date +%s%N >"$stamp"; exec "$bin" ) 2>"$log" &
  local pid=$! waited=0
  until grep -q "tarnwick-startup table_ready" "$log"; do
    sleep 0.01
    waited=$((waited + 1))
    if [ "$waited" -gt 3000 ]; then kill "$pid"; echo "no table within 30 s" >&2; exit 1; fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v t0="$(cat "$stamp")" '
    $1 == "tarnwick-startup" && $2 == "splash_first_frame" { splash = ($3 - t0) / 1e6; cs = $5 }
    $1 == "tarnwick-startup" && $2 == "table_ready" { table = ($3 - t0) / 1e6; rss = $4; ct = $5 }
    END { printf "%.1f %.1f %d %.1f %.1f\n", splash, table, rss, cs, ct }' "$log"
}

# The first start writes the settings of a first run; the runs measured are ordinary ones.
run_once >/dev/null
for _ in $(seq "$runs"); do run_once; done >"$work/results"

summary() {  # column, label, unit, divisor, target
  sort -n -k"$1" "$work/results" | awk -v c="$1" -v label="$2" -v unit="$3" -v d="$4" -v target="$5" '
    { v[NR] = $c / d }
    END { printf "%-34s min %7.1f  median %7.1f  max %7.1f %s   (target %s)\n",
                 label, v[1], v[int((NR + 1) / 2)], v[NR], unit, target }'
}
echo "tarnwick start-up, $runs runs, offscreen, server unreachable, no audio device"
summary 1 "exec -> splash first frame" ms 1 "100 ms"
summary 2 "exec -> table taking input" ms 1 "1.1 s wait + 0.4 s slide + 100 ms = 1600 ms"
summary 3 "resident memory on the table" MB 1024 "80 MB"
# The wall times stretch on a busy machine; the process's own CPU time does not.
summary 4 "CPU time to the splash" ms 1 "-"
summary 5 "CPU time to the table" ms 1 "-"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
