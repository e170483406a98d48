// One setup and one span walk, instantiated over what a triangle carries across its
// pixels (integer depth, shade channels, perspective texture terms) and what a pixel
// writes (raw bytes of 1 to 4 bytes per pixel, or a texel of a 24- or 32-bit texture, lit
// or not). The filler is chosen once per polygon.
//
// Edge positions are 16.16 in 64 bits, so that screen coordinates far off the target
// neither overflow nor wrap; the steps of a half exist only when the half has rows.
#include "p3d/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "p3d/frame.h"
#include "p3d/geometry.h"
#include "p3d/scene.h"

namespace {

// What a triangle interpolates.
enum : unsigned {
  kIntDepth = 1,    // inverse depth as a 32-bit integer (flat, Gouraud)
  kFloatDepth = 2,  // inverse depth and u, v times it as floats (textured)
  kShade = 4,       // three 8.8 channels that wrap (Gouraud, lit textured)
};

template <unsigned K>
struct Attributes {
  int32_t z;
  float fz, u, v;
  uint16_t s[3];
};

template <unsigned K>
inline void Step(Attributes<K>& a, const Attributes<K>& d) {
  if constexpr ((K & kIntDepth) != 0) a.z = static_cast<int32_t>(static_cast<uint32_t>(a.z) + static_cast<uint32_t>(d.z));
  if constexpr ((K & kFloatDepth) != 0) {
    a.fz += d.fz;
    a.u += d.u;
    a.v += d.v;
  }
  if constexpr ((K & kShade) != 0) {
    for (int k = 0; k < 3; ++k) a.s[k] = static_cast<uint16_t>(a.s[k] + d.s[k]);
  }
}

// n steps at once: integers as n additions would wrap, floats as value + step x n.
template <unsigned K>
inline void StepTimes(Attributes<K>& a, const Attributes<K>& d, int64_t n) {
  const uint32_t times = static_cast<uint32_t>(n);
  if constexpr ((K & kIntDepth) != 0) {
    a.z = static_cast<int32_t>(static_cast<uint32_t>(a.z) + static_cast<uint32_t>(d.z) * times);
  }
  if constexpr ((K & kFloatDepth) != 0) {
    const float f = static_cast<float>(n);
    a.fz += d.fz * f;
    a.u += d.u * f;
    a.v += d.v * f;
  }
  if constexpr ((K & kShade) != 0) {
    for (int k = 0; k < 3; ++k) a.s[k] = static_cast<uint16_t>(a.s[k] + d.s[k] * times);
  }
}

// The values of one corner, as the setup interpolates them.
struct Corner {
  int32_t x, y;
  float z, u, v;  // inverse depth; u and v times it
  int32_t s[3];   // shade channels
};

template <unsigned K>
Attributes<K> StartOf(const Corner& c) {
  Attributes<K> a{};
  if constexpr ((K & kIntDepth) != 0) a.z = SaturateToInt32(c.z);
  if constexpr ((K & kFloatDepth) != 0) {
    a.fz = c.z;
    a.u = c.u;
    a.v = c.v;
  }
  if constexpr ((K & kShade) != 0) {
    for (int k = 0; k < 3; ++k) a.s[k] = static_cast<uint16_t>(c.s[k]);
  }
  return a;
}

// The step per row from corner a down to corner b, rows > 0 rows below.
template <unsigned K>
Attributes<K> RowStepOf(const Corner& a, const Corner& b, int64_t rows) {
  Attributes<K> d{};
  const float r = static_cast<float>(rows);
  if constexpr ((K & kIntDepth) != 0) d.z = SaturateToInt32((b.z - a.z) / r);
  if constexpr ((K & kFloatDepth) != 0) {
    d.fz = (b.z - a.z) / r;
    d.u = (b.u - a.u) / r;
    d.v = (b.v - a.v) / r;
  }
  if constexpr ((K & kShade) != 0) {
    for (int k = 0; k < 3; ++k) d.s[k] = static_cast<uint16_t>((b.s[k] - a.s[k]) / rows);
  }
  return d;
}

// The step per pixel leftward: -(A_long - A_middle) / w, A_long the long edge's value at
// the middle row.
template <unsigned K>
Attributes<K> PixelStepOf(const Corner& top, const Corner& middle, const Corner& bottom, float t,
                          float w) {
  Attributes<K> d{};
  auto step = [&](float a_top, float a_middle, float a_bottom) {
    const float a_long = a_top + t * (a_bottom - a_top);
    return -(a_long - a_middle) / w;
  };
  if constexpr ((K & kIntDepth) != 0) d.z = SaturateToInt32(step(top.z, middle.z, bottom.z));
  if constexpr ((K & kFloatDepth) != 0) {
    d.fz = step(top.z, middle.z, bottom.z);
    d.u = step(top.u, middle.u, bottom.u);
    d.v = step(top.v, middle.v, bottom.v);
  }
  if constexpr ((K & kShade) != 0) {
    for (int k = 0; k < 3; ++k) {
      const float a_long = static_cast<float>(top.s[k]) +
                           t * static_cast<float>(bottom.s[k] - top.s[k]);
      d.s[k] = static_cast<uint16_t>(
          SaturateToInt32(-(a_long - static_cast<float>(middle.s[k])) / w));
    }
  }
  return d;
}

template <unsigned K>
inline int32_t DepthOf(const Attributes<K>& a) {
  if constexpr ((K & kIntDepth) != 0) {
    return a.z;
  } else {
    return SaturateToInt32(a.fz);
  }
}

// The low 16 bits of a float truncated toward zero, through the 32-bit conversion where
// it reaches (texture terms of negative coordinates lie between 2^31 and 2^32).
inline uint32_t TruncateLow16(float f) {
  if (f > -2147483648.0f && f < 2147483648.0f) return static_cast<uint32_t>(static_cast<int32_t>(f)) & 0xFFFF;
  if (f >= 2147483648.0f && f < 4294967296.0f) {
    return static_cast<uint32_t>(static_cast<int32_t>(f - 4294967296.0f)) & 0xFFFF;
  }
  return TruncateLow32(f) & 0xFFFF;
}

struct Target {
  uint8_t* topRow;  // pixel (0, 0)
  int32_t stride;   // bytes per row; rows go down by -stride
  int32_t* zbuffer;
  int32_t width;    // of the z-buffer
  int32_t left, top, right, bottom;  // the clip within the target
};

struct Edge {
  int64_t x;  // 16.16
  int64_t slope;
};

const uint8_t* Saturate() { return g_saturationTable; }

// Raw bytes: c_k (or a shade channel's high byte) for k below 3, 255 for byte 3; added to
// the pixel with saturation when Add.
template <int Bpp, bool Add, bool Shaded>
struct RawWriter {
  uint8_t c[4];
  template <unsigned K>
  void operator()(uint8_t* pixel, const Attributes<K>& a) const {
    const uint8_t* sat = Saturate();
    for (int k = 0; k < Bpp; ++k) {
      uint8_t value = c[k];
      if constexpr (Shaded) {
        if (k < 3) value = static_cast<uint8_t>(a.s[k] >> 8);
      }
      pixel[k] = Add ? sat[pixel[k] + value] : value;
    }
  }
};

// A texel darkened by dark_k (constant, or a shade channel's high byte when Lit); a 32-bit
// texel is blended by its alpha byte, a 24-bit one written, with 255 as byte 3.
template <int Bpp, int TexelBpp, bool Lit>
struct TexelWriter {
  const uint8_t* topRow;  // texel (0, 0)
  int32_t stride;
  uint32_t width, height;
  uint8_t dark[3];
  template <unsigned K>
  void operator()(uint8_t* pixel, const Attributes<K>& a) const {
    const uint8_t* sat = Saturate();
    const uint32_t u = TruncateLow16(a.u / a.fz);
    const uint32_t v = TruncateLow16(a.v / a.fz);
    const uint32_t tx = static_cast<uint32_t>((uint64_t{u} * width) >> 16);
    const uint32_t ty = static_cast<uint32_t>((uint64_t{v} * height) >> 16);
    const uint8_t* texel = topRow - static_cast<int64_t>(ty) * stride + tx * TexelBpp;
    uint8_t d[3];
    for (int k = 0; k < 3; ++k) d[k] = Lit ? static_cast<uint8_t>(a.s[k] >> 8) : dark[k];
    if constexpr (TexelBpp == 3) {
      for (int k = 0; k < 3; ++k) pixel[k] = sat[texel[k] - d[k]];
      if constexpr (Bpp == 4) pixel[3] = 255;
    } else {
      const int alpha = texel[3];
      for (int k = 0; k < 3; ++k) {
        pixel[k] = static_cast<uint8_t>(pixel[k] + ((alpha * (sat[texel[k] - d[k]] - pixel[k])) >> 8));
      }
      if constexpr (Bpp == 4) {
        pixel[3] = static_cast<uint8_t>(pixel[3] + ((alpha * (alpha - pixel[3])) >> 8));
      }
    }
  }
};

// n rows from row y between the edges; the right edge carries the attributes.
template <unsigned K, int Bpp, class Writer>
void FillSpans(const Target& t, Edge& left, Edge& right, Attributes<K>& edge,
               const Attributes<K>& row_step, const Attributes<K>& pixel_step, int64_t y,
               int64_t n, const Writer& write) {
  if (y < t.top) {
    const int64_t rows = t.top - y;
    if (rows >= n) return;  // the whole part lies above the clip
    left.x += left.slope * rows;
    right.x += right.slope * rows;
    StepTimes(edge, row_step, rows);
    n -= rows;
    y = t.top;
  }
  if (y + n >= t.bottom) n = t.bottom - y;
  for (; n > 0; --n, ++y) {
    const int64_t xl = std::max<int64_t>(left.x >> 16, t.left);
    int64_t xr = right.x >> 16;
    if (xr > xl && xl < t.right) {
      Attributes<K> a = edge;
      if (xr > t.right) {
        StepTimes(a, pixel_step, xr - t.right);
        xr = t.right;
      }
      uint8_t* row = t.topRow - y * t.stride;
      int32_t* z_row = t.zbuffer + y * t.width;
      for (int64_t x = xr - 1; x >= xl; --x) {
        const int32_t z = DepthOf(a);
        if (z > z_row[x]) {
          write(row + x * Bpp, a);
          z_row[x] = z;
        }
        Step(a, pixel_step);
      }
    }
    left.x += left.slope;
    right.x += right.slope;
    Step(edge, row_step);
  }
}

template <unsigned K, int Bpp, class Writer>
void DrawTriangle(const Target& target, const Corner corners[3], const Writer& write) {
  const Corner* a = &corners[0];
  const Corner* b = &corners[1];
  const Corner* c = &corners[2];
  if (a->y > b->y) std::swap(a, b);
  if (a->y > c->y) std::swap(a, c);
  if (b->y > c->y) std::swap(b, c);
  const Corner& top = *a;
  const Corner& middle = *b;
  const Corner& bottom = *c;
  const int64_t dy_tb = int64_t{bottom.y} - top.y;
  const int64_t dy_tm = int64_t{middle.y} - top.y;
  const int64_t dy_mb = int64_t{bottom.y} - middle.y;
  if (dy_tb == 0) return;
  const float t = static_cast<float>(dy_tm) / static_cast<float>(dy_tb);
  const float long_x = static_cast<float>(top.x) +
                       t * static_cast<float>(int64_t{bottom.x} - top.x);
  const float w = long_x - static_cast<float>(middle.x);
  if (std::fabs(w) < 1.0f) return;  // under a pixel wide at the middle row

  const Attributes<K> pixel_step = PixelStepOf<K>(top, middle, bottom, t, w);
  Edge long_edge = {int64_t{top.x} * 65536, (int64_t{bottom.x} - top.x) * 65536 / dy_tb};
  Edge short_edge = {int64_t{top.x} * 65536, 0};
  if (dy_tm > 0) short_edge.slope = (int64_t{middle.x} - top.x) * 65536 / dy_tm;
  Attributes<K> edge = StartOf<K>(top);
  Attributes<K> row_step{};
  const bool long_right = w > 0;
  if (long_right) {
    row_step = RowStepOf<K>(top, bottom, dy_tb);
  } else if (dy_tm > 0) {
    row_step = RowStepOf<K>(top, middle, dy_tm);
  }
  Edge& left = long_right ? short_edge : long_edge;
  Edge& right = long_right ? long_edge : short_edge;

  if (dy_tm > 0) {
    if (middle.y > target.top) {
      FillSpans<K, Bpp>(target, left, right, edge, row_step, pixel_step, top.y, dy_tm, write);
    } else {
      long_edge.x += long_edge.slope * dy_tm;
      if (long_right) StepTimes(edge, row_step, dy_tm);
    }
  }
  if (middle.y < target.bottom && dy_mb >= 1) {
    short_edge = {int64_t{middle.x} * 65536, (int64_t{bottom.x} - middle.x) * 65536 / dy_mb};
    if (!long_right) {
      edge = StartOf<K>(middle);
      row_step = RowStepOf<K>(middle, bottom, dy_mb);
    }
    FillSpans<K, Bpp>(target, left, right, edge, row_step, pixel_step, middle.y, dy_mb, write);
  }
}

// The target of Init3D with its clip, held within the target and the z-buffer.
bool TargetOf(Target* t, int32_t* bytes_per_pixel) {
  const Plane* plane = g_p3dTarget;
  if (!plane || !g_p3dZBuffer) return false;
  const BitmapInfoHeader* h = plane->header;
  *bytes_per_pixel = h->biBitCount / 8;
  t->stride = plane->stride;
  t->topRow = plane->bits + static_cast<int64_t>(h->biHeight - 1) * plane->stride;
  t->zbuffer = g_p3dZBuffer;
  t->width = g_p3dWidth;
  t->left = std::max(plane->clip.left, 0);
  t->top = std::max(plane->clip.top, 0);
  t->right = std::min({plane->clip.right, h->biWidth, g_p3dWidth});
  t->bottom = std::min({plane->clip.bottom, h->biHeight, g_p3dHeight});
  return *bytes_per_pixel >= 1 && *bytes_per_pixel <= 4;
}

void CornersOf(const P3dPolygon* p, Corner corners[3]) {
  for (int k = 0; k < 3; ++k) {
    const P3dScreenVertex& s = g_p3dVertexList[p->corners[k]];
    corners[k].x = s.x;
    corners[k].y = s.y;
    corners[k].z = s.inverseDepth;
  }
}

uint8_t ColorByte(uint32_t color, int k) { return static_cast<uint8_t>(color >> (8 * k)); }

const uint8_t* LightOf(const P3dPolygon* p, int k, int corner_lights) {
  return corner_lights ? p->cornerLights[k] : g_p3dVertexList[p->corners[k]].light;
}

template <unsigned K, bool Shaded>
void DrawRaw(const Target& target, int bpp, bool add, const Corner corners[3], const uint8_t c[4]) {
  switch (bpp * 2 + (add ? 1 : 0)) {
#define P3D_RAW_CASE(b, a)                                   \
  case b * 2 + a: {                                          \
    RawWriter<b, a != 0, Shaded> writer;                     \
    for (int k = 0; k < 4; ++k) writer.c[k] = c[k];          \
    DrawTriangle<K, b>(target, corners, writer);             \
    break;                                                   \
  }
    P3D_RAW_CASE(1, 0) P3D_RAW_CASE(1, 1) P3D_RAW_CASE(2, 0) P3D_RAW_CASE(2, 1)
    P3D_RAW_CASE(3, 0) P3D_RAW_CASE(3, 1) P3D_RAW_CASE(4, 0) P3D_RAW_CASE(4, 1)
#undef P3D_RAW_CASE
    default: break;
  }
}

template <bool Lit>
void DrawTextured(const P3dPolygon* p, const Corner corners[3], const uint8_t dark[3]) {
  Target target;
  int32_t bpp;
  if (!TargetOf(&target, &bpp) || bpp < 3 || !p->texture) return;
  const Plane* texture = p->texture;
  const BitmapInfoHeader* h = texture->header;
  const int texel_bpp = h->biBitCount / 8;
  if (h->biBitCount != 24 && h->biBitCount != 32) return;
  if (bpp != 3 && bpp != 4) return;
  constexpr unsigned K = kFloatDepth | (Lit ? kShade : 0);
  auto draw = [&](auto writer) {
    writer.topRow = texture->bits + static_cast<int64_t>(h->biHeight - 1) * texture->stride;
    writer.stride = texture->stride;
    writer.width = static_cast<uint32_t>(h->biWidth);
    writer.height = static_cast<uint32_t>(h->biHeight);
    for (int k = 0; k < 3; ++k) writer.dark[k] = dark[k];
    return writer;
  };
  if (bpp == 3 && texel_bpp == 3) DrawTriangle<K, 3>(target, corners, draw(TexelWriter<3, 3, Lit>{}));
  if (bpp == 3 && texel_bpp == 4) DrawTriangle<K, 3>(target, corners, draw(TexelWriter<3, 4, Lit>{}));
  if (bpp == 4 && texel_bpp == 3) DrawTriangle<K, 4>(target, corners, draw(TexelWriter<4, 3, Lit>{}));
  if (bpp == 4 && texel_bpp == 4) DrawTriangle<K, 4>(target, corners, draw(TexelWriter<4, 4, Lit>{}));
}

void TexturedCornersOf(const P3dPolygon* p, Corner corners[3]) {
  CornersOf(p, corners);
  for (int k = 0; k < 3; ++k) {
    // Coordinates count as unsigned 16.16: a negative one as itself plus 65536.0.
    corners[k].u = static_cast<float>(static_cast<uint32_t>(p->uv[k][0])) * corners[k].z;
    corners[k].v = static_cast<float>(static_cast<uint32_t>(p->uv[k][1])) * corners[k].z;
  }
}

}  // namespace

void DrawFlatTriangle(const P3dPolygon* polygon, int add) {
  Target target;
  int32_t bpp;
  if (!TargetOf(&target, &bpp)) return;
  const uint8_t* sat = Saturate();
  uint8_t c[4] = {0, 0, 0, 255};
  for (int k = 0; k < 3; ++k) c[k] = sat[ColorByte(polygon->color, k) + polygon->faceLight[k] - 255];
  Corner corners[3];
  CornersOf(polygon, corners);
  DrawRaw<kIntDepth, false>(target, bpp, add != 0, corners, c);
}

void DrawGouraudTriangle(const P3dPolygon* polygon, int add, int corner_lights) {
  Target target;
  int32_t bpp;
  if (!TargetOf(&target, &bpp)) return;
  const uint8_t* sat = Saturate();
  Corner corners[3];
  CornersOf(polygon, corners);
  for (int k = 0; k < 3; ++k) {
    const uint8_t* light = LightOf(polygon, k, corner_lights);
    for (int j = 0; j < 3; ++j) {
      corners[k].s[j] = sat[ColorByte(polygon->color, j) + light[j] - 255] * 240 + 2048;
    }
  }
  const uint8_t c[4] = {0, 0, 0, 255};
  DrawRaw<kIntDepth | kShade, true>(target, bpp, add != 0, corners, c);
}

void DrawTexturedTriangle(const P3dPolygon* polygon) {
  const uint8_t* sat = Saturate();
  uint8_t dark[3];
  for (int k = 0; k < 3; ++k) dark[k] = sat[255 - polygon->faceLight[k] - ColorByte(polygon->color, k)];
  Corner corners[3];
  TexturedCornersOf(polygon, corners);
  DrawTextured<false>(polygon, corners, dark);
}

void DrawLitTexturedTriangle(const P3dPolygon* polygon, int corner_lights) {
  const uint8_t* sat = Saturate();
  Corner corners[3];
  TexturedCornersOf(polygon, corners);
  for (int k = 0; k < 3; ++k) {
    const uint8_t* light = LightOf(polygon, k, corner_lights);
    for (int j = 0; j < 3; ++j) {
      corners[k].s[j] = sat[255 - ColorByte(polygon->color, j) - light[j]] * 240 + 2048;
    }
  }
  const uint8_t dark[3] = {0, 0, 0};
  DrawTextured<true>(polygon, corners, dark);
}
