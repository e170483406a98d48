# Sourced by the native benchmark drivers:
#   native_bench_build TARGET...   builds them in the optimised native tree (GCC, 32-bit,
#                                  OpenMP, no sanitizers) and sets $native_bench to its
#                                  bench/ folder
native_bench_build() {
  local top build
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  build="$top/build-bench-native"
  mkdir -p "$build"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_NATIVE_BENCH=ON \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; return 1; }
  cmake --build "$build" -j 8 --target "$@" >"$build/build.log" 2>&1 \
    || { grep -E -A5 'error|FAILED' "$build/build.log" | head -60; return 1; }
  native_bench="$build/bench"
}
