#!/usr/bin/env bash
# The rotating blit beside pixman: a native i686 build (optimised, no sanitizers) of the blit
# cores and bench/rotate_bench.cpp, linked with libpixman-1 (i386) and OpenMP, then run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-bench"
mkdir -p "$out"
sources=(
  bench/rotate_bench.cpp
  graphics/rotate/rotate_{blit,table,copy_kernels,alpha_kernels,arithmetic_kernels}.cpp
  graphics/rotate/rotate_{combine_kernels,channel_kernels,over_kernels,mask_kernels}.cpp
  graphics/rotate/rotate_{blend_table_kernels,masked_kernels}.cpp
  graphics/blend/{blend_mode,blit_scratch,stretch_kernels,stretch_blit}.cpp
  graphics/blend/{tables,random,table_math,interpolation,perlin_noise,host_seam_native}.cpp
  graphics/planes/{plane,plane_pixel,plane_table,plane_dump,plane_builtins}.cpp
  graphics/planes/{color,inverse_palette,palette,palette_builtins,dib_seam_native}.cpp
)
cd "$top"
g++ -m32 -O2 -msse2 -mfpmath=sse -ffp-contract=off -fopenmp -std=gnu++17 -DGAME_NATIVE_BUILD \
  -I"$top" -I/usr/include/pixman-1 "${sources[@]}" -o "$out/rotate_bench" \
  -L/usr/lib/i386-linux-gnu -lpixman-1
"$out/rotate_bench"
