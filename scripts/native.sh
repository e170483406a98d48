#!/usr/bin/env bash
# Builds the portable cores natively (32-bit, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), runs their unit tests, then runs every fuzz target for
# FUZZ_SECONDS (default 30), all at once, each over its seed corpus. A failure or a crash
# fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-native"
seconds=${FUZZ_SECONDS:-30}
printf '\033[1m[native]\033[0m building the portable cores, their tests and fuzz targets\n'
mkdir -p "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
printf '\033[1m[native]\033[0m running the native tests\n'
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

fuzz_one() {  # runs one fuzz target; prints its log's tail when it fails
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Seeds: files the target's seed step wrote, if any.
  if [ -d "$build/seeds/$name" ]; then cp -n "$build/seeds/$name"/* "$corpus"/ 2>/dev/null || true; fi
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/$name-" "$corpus" >"$build/$name.log" 2>&1; then
    printf '\033[1m[fuzz]\033[0m %s: %s s clean\n' "$name" "$seconds"
  else
    printf '\033[1m[fuzz]\033[0m %s FAILED\n' "$name"; tail -n 60 "$build/$name.log"; return 1
  fi
}
shopt -s nullglob
targets=()
for target in "$build"/fuzz/*; do [ -x "$target" ] && targets+=("$target"); done
printf '\033[1m[fuzz]\033[0m %d targets for %s s, side by side\n' "${#targets[@]}" "$seconds"
pids=()
for target in "${targets[@]}"; do fuzz_one "$target" & pids+=($!); done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
