#!/usr/bin/env bash
# The 3D renderer's native benchmark (bench/native/p3d_bench.cpp): optimised, 32-bit,
# beside Mesa's llvmpipe through OSMesa on one thread.
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build p3d_bench
LP_NUM_THREADS=0 "$native_bench/p3d_bench"
