#!/usr/bin/env bash
# gcopy's main fast paths and gfill beside memcpy and pixman, natively (32-bit, optimised,
# OpenMP).
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build copy_bench
# The game sets this policy before its OpenMP library starts (graphics/copy/copy_rows.cpp);
# here the library is a shared one that starts first, so the driver sets it.
OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-PASSIVE} "$native_bench/copy_bench"
