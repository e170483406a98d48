#!/usr/bin/env bash
# The sprite layer's benchmark (bench/sprites_bench.cpp) natively: an optimised i686 build of
# the sprite, copy, blit and plane cores with OpenMP, no sanitizers, then run. The same
# program runs under Wine as build/bench/sprites_bench.exe.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-bench"
mkdir -p "$out"
cd "$top"
shopt -s extglob
sources=(
  bench/sprites_bench.cpp
  graphics/sprites/{dirty_rects,hit_areas,sprites,sprite_draw}.cpp
  graphics/copy/!(*_builtins|bit_blt_windows).cpp
  graphics/rotate/!(*_builtins).cpp
  graphics/rotate_bilinear/!(*_builtins).cpp
  graphics/blend/{blend_mode,blit_scratch,stretch_kernels,stretch_blit}.cpp
  graphics/blend/{tables,random,table_math,interpolation,perlin_noise,host_seam_native}.cpp
  graphics/planes/{plane,plane_pixel,plane_table,plane_dump,plane_builtins}.cpp
  graphics/planes/{color,inverse_palette,palette,palette_builtins,dib_seam_native}.cpp
)
g++ -m32 -O2 -msse2 -mfpmath=sse -ffp-contract=off -fopenmp -std=gnu++17 -DGAME_NATIVE_BUILD \
  -I"$top" "${sources[@]}" -o "$out/sprites_bench"
"$out/sprites_bench"
