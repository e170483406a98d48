// The holder of the processor kernels: the MMX check, the implementation chosen before
// WinMain, and its deletion at exit. g_dxBlt and its initialiser stay in this one file, in
// this order, so that the holder exists before the initialiser runs.
#include "graphics/copy/dx_blt.h"

#include <cstdlib>

#include "host/cpu_info.h"

CDxBlt0::~CDxBlt0() { delete implementation; }

int CDxBlt0::IsMMX() {
  static const int mmx = [] {
    DetectCpu();  // the first call can come before the host has read the processor
    uint32_t features[4];
    GetCpuFeatures(features);
    return static_cast<int>((features[3] >> 23) & 1);
  }();
  return mmx;
}

CDxBlt0 g_dxBlt;

void TermDxBlt() {
  CDxBltMMX* implementation = g_dxBlt.implementation;
  g_dxBlt.implementation = nullptr;
  delete implementation;
}

void InitDxBlt() {
  const int mmx = CDxBlt0::IsMMX();
  delete g_dxBlt.implementation;
  g_dxBlt.implementation = mmx ? new CDxBltMMX : new CDxBltASM;
  std::atexit(TermDxBlt);
}

namespace {
[[maybe_unused]] const bool kDxBltReady = (InitDxBlt(), true);
}  // namespace
