#!/usr/bin/env bash
# The main image effects beside memcpy and pixman: a native i686 build (optimised, no
# sanitizers) of the effect and copy cores and bench/effects_bench.cpp, linked with
# libpixman-1 (i386) and OpenMP, then run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-bench"
mkdir -p "$out"
sources=(
  bench/effects_bench.cpp
  graphics/effects/{effect_area,blur,filters,in_place,tile,smooth,quad,effect_grid}.cpp
  graphics/copy/{copy_dispatch,copy_geometry,copy_rows,copy_plain,copy_alpha,dx_blt,dx_blt_kernels,bit_blt_native}.cpp
  graphics/blend/{blend_mode,blit_scratch,stretch_kernels,stretch_blit}.cpp
  graphics/blend/{tables,random,table_math,interpolation,perlin_noise,host_seam_native}.cpp
  graphics/planes/{plane,plane_pixel,plane_table,plane_dump,plane_builtins}.cpp
  graphics/planes/{color,inverse_palette,palette,palette_builtins,dib_seam_native}.cpp
)
cd "$top"
g++ -m32 -O2 -msse2 -mfpmath=sse -ffp-contract=off -fopenmp -std=gnu++17 -DGAME_NATIVE_BUILD \
  -I"$top" -I/usr/include/pixman-1 "${sources[@]}" -o "$out/effects_bench" \
  -L/usr/lib/i386-linux-gnu -lpixman-1
"$out/effects_bench"
