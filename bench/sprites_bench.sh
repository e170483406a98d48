#!/usr/bin/env bash
# The sprite layer's benchmark natively (32-bit, optimised, OpenMP); the same program runs
# under Wine as build/bench/sprites_bench.exe.
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build sprites_bench
"$native_bench/sprites_bench"
