#!/usr/bin/env bash
# The main image effects beside memcpy and pixman, natively (32-bit, optimised, OpenMP).
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build effects_bench
"$native_bench/effects_bench"
