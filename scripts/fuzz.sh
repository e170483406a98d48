#!/usr/bin/env bash
# Builds the fuzz targets natively (32-bit, clang, AddressSanitizer) and runs each for
# FUZZ_SECONDS (default 30) over its seed corpus. A crash fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-30}
printf '\033[1m[fuzz]\033[0m building the fuzz targets\n'
mkdir -p "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
shopt -s nullglob
for target in "$build"/fuzz/*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Seeds: files the target's seed step wrote, if any.
  if [ -d "$build/seeds/$name" ]; then cp -n "$build/seeds/$name"/* "$corpus"/ 2>/dev/null || true; fi
  printf '\033[1m[fuzz]\033[0m %s for %s s\n' "$name" "$seconds"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/" \
    "$corpus" >"$build/$name.log" 2>&1 || { tail -n 60 "$build/$name.log"; exit 1; }
done
