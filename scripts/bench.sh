#!/usr/bin/env bash
# Runs every benchmark program of the build under Wine (build first with ./test.sh or
# scripts/dev-test.sh). Each prints its own figures and ratios against its reference.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
source scripts/wine-env.sh
trap wine_env_stop EXIT
wine_env_start "$top/build"
shopt -s nullglob
for b in build/bench/*.exe; do
  printf '\033[1m[bench]\033[0m %s\n' "$(basename "$b")"
  wine "$b"
done
# Benchmarks with a native part (references such as lua5.4) ship a driver script.
for s in bench/*.sh; do
  printf '\033[1m[bench]\033[0m %s\n' "$(basename "$s")"
  bash "$s"
done
