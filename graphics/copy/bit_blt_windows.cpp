// The GDI copy between two planes' DIB sections.
#include <windows.h>

#include "graphics/copy/copy_plane.h"

namespace {

// A memory device context with the plane's DIB section selected and its colour table
// loaded from the plane's palette.
class SelectedPlane {
 public:
  explicit SelectedPlane(const Plane* plane) : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) return;
    old_ = SelectObject(dc_, static_cast<HBITMAP>(plane->dib));
    if (!old_ || old_ == HGDI_ERROR) {
      old_ = nullptr;
      return;
    }
    const uint32_t entries = CountPlaneColors(plane);
    if (entries) {
      RGBQUAD colors[256];
      const int32_t n = GetPlanePalette(plane, 0, entries > 256 ? 256 : entries,
                                        reinterpret_cast<uint32_t*>(colors));
      SetDIBColorTable(dc_, 0, static_cast<UINT>(n), colors);
    }
  }
  ~SelectedPlane() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
  }
  bool ok() const { return old_ != nullptr; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

int32_t BitBltPlanes(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, uint32_t rop) {
  if (!dst || !src) return 0;
  SelectedPlane d(dst);
  if (!d.ok()) return 0;
  SelectedPlane s(src);
  if (!s.ok()) return 0;
  return BitBlt(d.dc(), x, y, w, h, s.dc(), sx, sy, rop) ? 1 : 0;
}
