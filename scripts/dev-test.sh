#!/usr/bin/env bash
# For developers: builds the Windows programs and runs CTest under Wine, passing its
# arguments to CTest (for example -R host_tests). No installs and no fuzzing; run
# ./test.sh once first on a new machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
source scripts/build.sh
source scripts/wine-env.sh
mkdir -p build
game_build "$top/build" >build/build.log 2>&1 || { grep -E -A5 'error|FAILED' build/build.log | head -80; exit 1; }
trap wine_env_stop EXIT
wine_env_start "$top/build"
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
