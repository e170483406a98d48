#!/usr/bin/env bash
# Builds everything and runs every test headless: the unit and whole-program tests under
# Wine on a private Xvfb display, then the portable cores natively: their unit tests under
# the sanitizers, and the fuzz targets for a bounded time; last the native benchmarks are
# built (not run).
# Installs what is missing first (Debian 12; as root or with sudo).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
bash scripts/setup.sh
source scripts/build.sh
source scripts/wine-env.sh
mkdir -p build
game_build "$top/build"

trap wine_env_stop EXIT
wine_env_start "$top/build"
printf '\033[1m[test]\033[0m running the tests under Wine\n'
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
wine_env_stop
trap - EXIT

bash scripts/native.sh
printf '\033[1m[test]\033[0m building the native benchmarks\n'
source bench/native/build.sh
native_bench_build native_benches
printf '\033[1m[test]\033[0m all tests passed\n'
