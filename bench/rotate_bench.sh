#!/usr/bin/env bash
# The rotating blit beside pixman's affine transforms, natively (32-bit, optimised, OpenMP).
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build rotate_bench
"$native_bench/rotate_bench"
