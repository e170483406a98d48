#!/usr/bin/env bash
# The upload row bodies natively (32-bit, optimised, one thread) beside pixman's SRC
# composite.
set -euo pipefail
source "$(dirname "$0")/native/build.sh"
native_bench_build upload_native_bench
"$native_bench/upload_native_bench"
