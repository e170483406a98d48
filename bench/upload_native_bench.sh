#!/usr/bin/env bash
# The upload row bodies natively (32-bit, optimised, one thread) beside pixman's SRC
# composite; libpixman-1-dev:i386 is installed only when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f /usr/include/pixman-1/pixman.h ] || [ ! -e /usr/lib/i386-linux-gnu/libpixman-1.so ]; then
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends libpixman-1-dev:i386 >/dev/null
fi
out="$top/build/bench-native"
mkdir -p "$out"
clang++ -m32 -std=c++17 -O2 -msse2 -mfpmath=sse -ffp-contract=off -I"$top" -I/usr/include/pixman-1 \
  "$top/bench/upload_native_bench.cpp" "$top/graphics/planes/upload_rows.cpp" \
  -o "$out/upload_native_bench" -lpixman-1
"$out/upload_native_bench"
