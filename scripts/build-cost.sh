#!/usr/bin/env bash
# Prints what a build tree's compilation cost: total compile seconds from .ninja_log, the costliest
# units, the cost per top-level folder, and how many units (and how much of the compile time) read
# nlohmann/json.hpp, GoogleTest and Qt Widgets headers, from ninja's recorded header lists.
#
#   scripts/build-cost.sh BUILD_DIR [TOP]
#
# TOP is how many of the costliest units to list (20). The figures are wall seconds of each compile
# as ninja logged them, so they are comparable between trees built at the same -j on an equally
# loaded machine. NINJA_LOG=file and DEPS=file (the saved output of 'ninja -t deps') measure a tree
# from copies of its records instead.
set -euo pipefail

dir=${1:?usage: build-cost.sh BUILD_DIR [TOP]}
top=${2:-20}
log=${NINJA_LOG:-$dir/.ninja_log}
[ -f "$log" ] || { echo "build-cost: no $log" >&2; exit 1; }

deps_file=$(mktemp)
trap 'rm -f "$deps_file"' EXIT
if [ -n "${DEPS:-}" ]; then
  cp "$DEPS" "$deps_file"
else
  ninja -C "$dir" -t deps >"$deps_file" 2>/dev/null || true
fi

# The precompiled header each unit includes: its recorded header list does not repeat the headers
# of the precompiled one, so they are counted from the header's own list.
pch_file=$(mktemp)
trap 'rm -f "$deps_file" "$pch_file"' EXIT
if [ -f "$dir/compile_commands.json" ]; then
  tr -d '\r' <"$dir/compile_commands.json" | awk -v root="$(cd "$dir" && pwd)/" '
    /"command":/ {
      pch = ""; obj = ""
      n = split($0, w, /[ "]+/)
      for (i = 1; i <= n; i++) {
        if (w[i] == "-include" && w[i + 1] ~ /cmake_pch\.hxx$/) pch = w[i + 1]
        if (w[i] == "-o") obj = w[i + 1]
      }
      if (pch != "" && obj != "") {
        sub("^" root, "", pch)
        print obj "\t" pch ".gch"
      }
    }' >"$pch_file"
fi

awk -v top="$top" -v pchmap="$pch_file" -v depsfile="$deps_file" '
  function folder(path,   p) {
    p = path
    sub(/\/CMakeFiles\/.*/, "", p)
    if (p == path) return "(top)"
    sub(/\/.*/, "", p)
    return p
  }
  BEGIN {
    FS = "\t"
    while ((getline line < pchmap) > 0) { split(line, f, "\t"); pch_of[f[1]] = f[2] }
    FS = " "
    while ((getline line < depsfile) > 0) {
      if (line !~ /^ /) { split(line, f, ":"); unit = f[1]; has_deps[unit] = 1; nhdr[unit] = 0; continue }
      nhdr[unit]++
      if (line ~ /nlohmann\/json\.hpp$/) json[unit] = 1
      if (line ~ /\/(gtest|gmock)\/(gtest|gmock)\.h$/) gtest[unit] = 1
      if (line ~ /\/QtWidgets\//) widgets[unit] = 1
    }
  }
  NR == 1 { next }
  $4 ~ /\.(o|gch)$/ { cost[$4] = ($2 - $1) / 1000.0 }
  END {
    total = 0; n = 0
    for (u in cost) {
      n++; total += cost[u]; byfolder[folder(u)] += cost[u]
      p = pch_of[u]
      if (p != "") {
        if (json[p]) json[u] = 1
        if (gtest[p]) gtest[u] = 1
        if (widgets[p]) widgets[u] = 1
        nhdr[u] += nhdr[p]
      }
    }
    printf "compile units: %d, compile seconds: %.1f (%.1f min)\n\n", n, total, total / 60
    printf "costliest %d units (seconds):\n", top
    cmd = "sort -t \"\t\" -k1,1 -g -r | head -n " top
    for (u in cost) printf "%.1f\t%s\n", cost[u], u | cmd
    close(cmd)
    printf "\ncost per top-level folder (seconds, share):\n"
    cmd = "sort -t \"\t\" -k1,1 -g -r"
    for (d in byfolder) printf "%8.1f\t%5.1f%%\t%s\n", byfolder[d], 100 * byfolder[d] / total, d | cmd
    close(cmd)
    known = 0
    for (u in cost) if (has_deps[u]) {
      known++; h[known] = nhdr[u]
      if (json[u]) { nj++; sj += cost[u] }
      if (gtest[u]) { ng++; sg += cost[u] }
      if (widgets[u]) { nw++; sw += cost[u] }
    }
    printf "\nheaders (units with a recorded header list: %d of %d):\n", known, n
    if (known == 0 || total == 0) exit
    printf "  nlohmann/json.hpp  %4d units  %7.1f s  %5.1f%% of compile time\n", nj, sj, 100 * sj / total
    printf "  GoogleTest/Mock    %4d units  %7.1f s  %5.1f%%\n", ng, sg, 100 * sg / total
    printf "  Qt Widgets         %4d units  %7.1f s  %5.1f%%\n", nw, sw, 100 * sw / total
    # median header count
    for (i = 1; i <= known; i++) for (j = i + 1; j <= known; j++) if (h[j] < h[i]) { t = h[i]; h[i] = h[j]; h[j] = t }
    printf "  median unit reads %d headers\n", h[int((known + 1) / 2)]
  }' "$log"
