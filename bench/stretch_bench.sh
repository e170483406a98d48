#!/usr/bin/env bash
# The scaled blit beside pixman, natively (32-bit, optimised, OpenMP), in one process.
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build stretch_bench
"$native_bench/stretch_bench"
