#!/usr/bin/env bash
# Compile speed of the script compiler beside luac5.4 -p, in the same run: the benchmark
# writes a 20,000-line unit and a Lua file of the same functions and statements, luac5.4
# parses the Lua file natively here, and the benchmark then compiles the unit under Wine
# and prints both figures. lua5.4 is installed only when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe="$top/build/bench/with-reference/compiler_bench.exe"
[ -x "$exe" ] || { echo "build first: $exe is missing" >&2; exit 1; }
source "$top/bench/bench_env"
bench_prepare "$top/build"
work="$top/build/scratch/compiler_bench"
mkdir -p "$work"
wine "$exe" --generate "Z:${work//\//\\}"
lines=$(wc -l <"$work/bench.lua")
# Best of five parses, in lines per second.
best=
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  luac5.4 -p "$work/bench.lua"
  end=$(date +%s%N)
  t=$((end - start))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
reference=$(awk -v l="$lines" -v ns="$best" 'BEGIN { printf "%.0f", l / (ns / 1e9) }')
wine "$exe" "Z:${work//\//\\}" "$reference"
