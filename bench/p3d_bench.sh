#!/usr/bin/env bash
# The 3D renderer's native benchmark (bench/native/p3d_bench.cpp): an optimised 32-bit
# native build without sanitizers, beside Mesa's llvmpipe through OSMesa on one thread.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench-native"
mkdir -p "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_NATIVE_BENCH=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j 8 --target p3d_bench >"$build/build.log" 2>&1 \
  || { tail -n 40 "$build/build.log"; exit 1; }
LP_NUM_THREADS=0 "$build/bench/p3d_bench"
