// The triangle rasterisers against a plain reference: one polygon drawn pixel by pixel
// as the drawing rules read, sharing nothing with the fillers but the saturation table.
// Tiny triangles anchor it with bytes worked out by hand; random polygons in every mode,
// target depth and texture depth, with random clips and z-buffers, must then match it in
// every target byte and z-buffer entry.
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "tests/p3d/p3d_fixture.h"

namespace {

// ---- The reference -------------------------------------------------------------------

// A float truncated toward zero, held within 32 bits (NaN is 0).
int32_t Trunc(float f) {
  if (!(f == f)) return 0;
  const double d = f;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// What a pixel carries from the right edge leftward.
struct Carry {
  uint32_t z;         // flat and Gouraud: integer inverse depth (wraps)
  float fz, fu, fv;   // textured: inverse depth, u and v times it
  uint16_t s[3];      // shade channels, 8.8, wrapping
};

// c += n steps d: integers as n additions, floats as value + step x n.
void Advance(Carry& c, const Carry& d, int64_t n) {
  const uint32_t times = static_cast<uint32_t>(n);
  c.z += d.z * times;
  const float f = static_cast<float>(n);
  c.fz += d.fz * f;
  c.fu += d.fu * f;
  c.fv += d.fv * f;
  for (int k = 0; k < 3; ++k) c.s[k] = static_cast<uint16_t>(c.s[k] + d.s[k] * times);
}

struct RefCorner {
  int32_t x, y;
  float z, u, v;
  int32_t s[3];
};

enum Kind { kFlat, kGouraud, kTextured, kLitTextured, kNothing };

struct Job {
  Kind kind;
  bool add;
  uint8_t c[4];     // flat: the pixel bytes
  uint8_t dark[3];  // textured: the darkening
  uint8_t* bits;
  int32_t stride, height, bpp;
  Rect clip;
  int32_t* zbuffer;
  int32_t zwidth;
  const Plane* texture;
};

struct RefEdge {
  int64_t x, slope;
};

void WritePixel(const Job& j, int64_t x, int64_t y, const Carry& a) {
  const uint8_t* sat = g_saturationTable;
  uint8_t* p = j.bits + (j.height - 1 - y) * j.stride + x * j.bpp;
  if (j.kind == kFlat || j.kind == kGouraud) {
    for (int k = 0; k < j.bpp; ++k) {
      uint8_t c = j.c[k];
      if (j.kind == kGouraud && k < 3) c = static_cast<uint8_t>(a.s[k] >> 8);
      p[k] = j.add ? sat[p[k] + c] : c;
    }
    return;
  }
  // The texel: u and v back from their terms, through 64 bits, low 16 bits.
  const double uu = std::trunc(static_cast<double>(a.fu / a.fz));
  const double vv = std::trunc(static_cast<double>(a.fv / a.fz));
  const uint32_t u = static_cast<uint32_t>(std::fabs(uu) < 9.2e18 ? static_cast<int64_t>(uu) : 0);
  const uint32_t v = static_cast<uint32_t>(std::fabs(vv) < 9.2e18 ? static_cast<int64_t>(vv) : 0);
  const BitmapInfoHeader* th = j.texture->header;
  const int tbpp = th->biBitCount / 8;
  const uint32_t tx = static_cast<uint32_t>((uint64_t{u & 0xFFFF} * th->biWidth) >> 16);
  const uint32_t ty = static_cast<uint32_t>((uint64_t{v & 0xFFFF} * th->biHeight) >> 16);
  const uint8_t* texel = j.texture->bits + (th->biHeight - ty - 1) * j.texture->stride + tx * tbpp;
  int dark[4] = {j.dark[0], j.dark[1], j.dark[2], 0};
  if (j.kind == kLitTextured) {
    for (int k = 0; k < 3; ++k) dark[k] = a.s[k] >> 8;
  }
  for (int k = 0; k < j.bpp; ++k) {
    if (tbpp == 3) {
      p[k] = k < 3 ? sat[texel[k] - dark[k]] : 255;
    } else {
      const int alpha = texel[3];
      p[k] = static_cast<uint8_t>(p[k] + ((alpha * (sat[texel[k] - dark[k]] - p[k])) >> 8));
    }
  }
}

int32_t DepthOf(const Job& j, const Carry& a) {
  return j.kind == kTextured || j.kind == kLitTextured ? Trunc(a.fz) : static_cast<int32_t>(a.z);
}

// n rows from row y between the edges.
void Fill(const Job& j, RefEdge& left, RefEdge& right, Carry& a, const Carry& row,
          const Carry& pixel, int64_t& y, int64_t n) {
  const Rect& c = j.clip;
  if (y < c.top) {
    const int64_t r = c.top - y;
    left.x += left.slope * r;
    right.x += right.slope * r;
    Advance(a, row, r);
    n -= r;
    y = c.top;
  }
  if (y + n >= c.bottom) n = c.bottom - y;
  auto next_row = [&] {
    left.x += left.slope;
    right.x += right.slope;
    Advance(a, row, 1);
    ++y;
    --n;
  };
  while (n > 0 && (left.x > int64_t{c.right} << 16 || right.x < int64_t{c.left} << 16)) next_row();
  while (n > 0) {
    const int64_t xl = std::max<int64_t>(left.x >> 16, c.left);
    int64_t xr = right.x >> 16;
    Carry p = a;
    if (xr > c.right) {
      Advance(p, pixel, xr - c.right);
      xr = c.right;
    }
    for (int64_t x = xr - 1; x >= xl; --x) {
      const int32_t z = DepthOf(j, p);
      int32_t& entry = j.zbuffer[y * j.zwidth + x];
      if (z > entry) {
        WritePixel(j, x, y, p);
        entry = z;
      }
      Advance(p, pixel, 1);
    }
    next_row();
  }
}

Carry StartOf(const Job& j, const RefCorner& c) {
  Carry a{};
  a.z = static_cast<uint32_t>(Trunc(c.z));
  a.fz = c.z;
  a.fu = c.u;
  a.fv = c.v;
  for (int k = 0; k < 3; ++k) a.s[k] = static_cast<uint16_t>(c.s[k]);
  (void)j;
  return a;
}

Carry RowStep(const RefCorner& a, const RefCorner& b, int64_t rows) {
  Carry d{};
  const float r = static_cast<float>(rows);
  d.z = static_cast<uint32_t>(Trunc((b.z - a.z) / r));
  d.fz = (b.z - a.z) / r;
  d.fu = (b.u - a.u) / r;
  d.fv = (b.v - a.v) / r;
  for (int k = 0; k < 3; ++k) d.s[k] = static_cast<uint16_t>((b.s[k] - a.s[k]) / rows);
  return d;
}

void Triangle(const Job& j, RefCorner c[3]) {
  RefCorner* p[3] = {&c[0], &c[1], &c[2]};
  if (p[0]->y > p[1]->y) std::swap(p[0], p[1]);
  if (p[0]->y > p[2]->y) std::swap(p[0], p[2]);
  if (p[1]->y > p[2]->y) std::swap(p[1], p[2]);
  const RefCorner &top = *p[0], &mid = *p[1], &bot = *p[2];
  const int64_t dy_tb = int64_t{bot.y} - top.y, dy_tm = int64_t{mid.y} - top.y;
  const int64_t dy_mb = int64_t{bot.y} - mid.y;
  if (dy_tb == 0) return;
  const float t = static_cast<float>(dy_tm) / static_cast<float>(dy_tb);
  const float long_x = static_cast<float>(top.x) + t * static_cast<float>(int64_t{bot.x} - top.x);
  const float w = long_x - static_cast<float>(mid.x);
  if (std::fabs(w) < 1.0f) return;
  auto pixel_step = [&](float a_top, float a_mid, float a_bot) {
    const float a_long = a_top + t * (a_bot - a_top);
    return -(a_long - a_mid) / w;
  };
  Carry pixel{};
  pixel.z = static_cast<uint32_t>(Trunc(pixel_step(top.z, mid.z, bot.z)));
  pixel.fz = pixel_step(top.z, mid.z, bot.z);
  pixel.fu = pixel_step(top.u, mid.u, bot.u);
  pixel.fv = pixel_step(top.v, mid.v, bot.v);
  for (int k = 0; k < 3; ++k) {
    const float s_long = static_cast<float>(top.s[k]) + t * static_cast<float>(bot.s[k] - top.s[k]);
    pixel.s[k] = static_cast<uint16_t>(Trunc(-(s_long - static_cast<float>(mid.s[k])) / w));
  }
  RefEdge long_edge = {int64_t{top.x} * 65536, (int64_t{bot.x} - top.x) * 65536 / dy_tb};
  RefEdge upper = {int64_t{top.x} * 65536, 0};
  if (dy_tm > 0) upper.slope = (int64_t{mid.x} - top.x) * 65536 / dy_tm;
  Carry a = StartOf(j, top);
  Carry row{};
  if (w > 0) {
    row = RowStep(top, bot, dy_tb);
  } else if (dy_tm > 0) {
    row = RowStep(top, mid, dy_tm);
  }
  int64_t y = top.y;
  if (dy_tm > 0) {
    if (mid.y > j.clip.top) {
      if (w > 0) {
        Fill(j, upper, long_edge, a, row, pixel, y, dy_tm);
      } else {
        Fill(j, long_edge, upper, a, row, pixel, y, dy_tm);
      }
    } else {
      long_edge.x += long_edge.slope * dy_tm;
      if (w > 0) Advance(a, row, dy_tm);
      y = mid.y;
    }
  }
  if (y < j.clip.bottom && dy_mb >= 1) {
    RefEdge lower = {int64_t{mid.x} * 65536, (int64_t{bot.x} - mid.x) * 65536 / dy_mb};
    y = mid.y;
    if (w > 0) {
      Fill(j, lower, long_edge, a, row, pixel, y, dy_mb);
    } else {
      a = StartOf(j, mid);
      row = RowStep(mid, bot, dy_mb);
      Fill(j, long_edge, lower, a, row, pixel, y, dy_mb);
    }
  }
}

// Draws one polygon of the frame as p3d_render would, into the target and z-buffer.
void ReferenceDraw(const P3dPolygon& polygon, const P3dScreenVertex vertices[3], Plane* target,
                   int32_t* zbuffer) {
  const uint8_t* sat = g_saturationTable;
  Job j{};
  j.bits = target->bits;
  j.stride = target->stride;
  j.height = target->header->biHeight;
  j.bpp = target->header->biBitCount / 8;
  j.clip = target->clip;
  j.zbuffer = zbuffer;
  j.zwidth = target->header->biWidth;
  j.texture = polygon.texture;
  bool corner_lights = false;
  switch (polygon.mode) {
    case 0: j.kind = kFlat; break;
    case 1: j.kind = kGouraud; break;
    case 2: j.kind = kGouraud; corner_lights = true; break;
    case 3: j.kind = kFlat; j.add = true; break;
    case 4: j.kind = kGouraud; j.add = true; break;
    case 5: j.kind = kGouraud; j.add = true; corner_lights = true; break;
    case 6: j.kind = kTextured; break;
    case 7: case 9: j.kind = kLitTextured; break;
    case 8: case 10: j.kind = kLitTextured; corner_lights = true; break;
    default: j.kind = kNothing; break;
  }
  if (j.kind == kNothing || j.bpp == 0) return;
  const bool textured = j.kind == kTextured || j.kind == kLitTextured;
  if (textured) {
    const int tb = j.texture ? j.texture->header->biBitCount : 0;
    if (j.bpp < 3 || (tb != 24 && tb != 32)) return;
  }
  auto colour = [&](int k) { return static_cast<int>((polygon.color >> (8 * k)) & 0xFF); };
  for (int k = 0; k < 3; ++k) {
    j.c[k] = sat[colour(k) + polygon.faceLight[k] - 255];
    j.dark[k] = sat[255 - polygon.faceLight[k] - colour(k)];
  }
  j.c[3] = 255;
  RefCorner c[3];
  for (int n = 0; n < 3; ++n) {
    const P3dScreenVertex& s = vertices[n];
    c[n].x = s.x;
    c[n].y = s.y;
    c[n].z = s.inverseDepth;
    c[n].u = static_cast<float>(static_cast<uint32_t>(polygon.uv[n][0])) * s.inverseDepth;
    c[n].v = static_cast<float>(static_cast<uint32_t>(polygon.uv[n][1])) * s.inverseDepth;
    const uint8_t* light = corner_lights ? polygon.cornerLights[n] : s.light;
    for (int k = 0; k < 3; ++k) {
      c[n].s[k] = textured ? sat[255 - colour(k) - light[k]] * 240 + 2048
                           : sat[colour(k) + light[k] - 255] * 240 + 2048;
    }
  }
  Triangle(j, c);
}

// ---- Tests -----------------------------------------------------------------------------

class RasterTest : public P3dTest {
 protected:
  // The target in slot 1 and the renderer on it; its pixels and z-buffer left as made.
  Plane* Start(int32_t width, int32_t height, int32_t bit_count) {
    Plane* target = PlacePlane(1, width, height, bit_count);
    Init3D(target, 1.0f, 1.0f, 100.0f);
    return target;
  }
  // Renders the one polygon over corners 0, 1, 2 of the screen-vertex list.
  static void Render(const P3dPolygon& polygon, const P3dScreenVertex vertices[3]) {
    for (int k = 0; k < 3; ++k) g_p3dVertexList[k] = vertices[k];
    g_p3dVertexCount = 3;
    g_p3dPolygonList[0] = polygon;
    g_p3dPolygonList[0].corners[0] = 0;
    g_p3dPolygonList[0].corners[1] = 1;
    g_p3dPolygonList[0].corners[2] = 2;
    g_p3dPolygonCount = 1;
    RenderScene();
  }
  static uint8_t* PixelAt(Plane* plane, int x, int y) {
    return plane->bits + (plane->header->biHeight - 1 - y) * plane->stride +
           x * (plane->header->biBitCount / 8);
  }
  static uint32_t Pixel32(Plane* plane, int x, int y) {
    uint32_t p;
    std::memcpy(&p, PixelAt(plane, x, y), 4);
    return p;
  }
};

P3dScreenVertex At(int32_t x, int32_t y, float inverse_depth = 6553.6f) {
  P3dScreenVertex s{};
  s.x = x;
  s.y = y;
  s.inverseDepth = inverse_depth;
  return s;
}

P3dPolygon Polygon(uint8_t mode, uint32_t color, uint8_t light = 255) {
  P3dPolygon p{};
  p.mode = mode;
  p.color = color;
  for (int k = 0; k < 3; ++k) {
    p.faceLight[k] = light;
    for (int n = 0; n < 3; ++n) p.cornerLights[n][k] = light;
  }
  return p;
}

TEST_F(RasterTest, FlatTriangleFillsFromTheLeftEdgeUpToButNotTheRightEdge) {
  Plane* target = Start(8, 8, 32);
  // Top (1, 1), middle (5, 1), bottom (1, 5): a flat top, the long edge on the left. Rows
  // 1 to 4 end before columns 5, 4, 3, 2; row 5 is the bottom corner's and is not drawn.
  const P3dScreenVertex v[3] = {At(1, 1), At(5, 1), At(1, 5)};
  Render(Polygon(0, 0x336699), v);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = y >= 1 && y <= 4 && x >= 1 && x < 6 - y;
      EXPECT_EQ(Pixel32(target, x, y), inside ? 0xFF336699u : 0u) << x << "," << y;
      EXPECT_EQ(g_p3dZBuffer[y * 8 + x], inside ? 6553 : 0) << x << "," << y;
    }
  }
  // Nothing for a triangle on one row or under a pixel wide at its middle row.
  std::memset(target->bits, 0, target->stride * 8);
  std::memset(g_p3dZBuffer, 0, 8 * 8 * 4);
  const P3dScreenVertex row[3] = {At(0, 3), At(7, 3), At(3, 3)};
  Render(Polygon(0, 0xFFFFFF), row);
  const P3dScreenVertex thin[3] = {At(2, 0), At(2, 3), At(2, 7)};
  Render(Polygon(0, 0xFFFFFF), thin);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel32(target, x, y), 0u);
  }
}

TEST_F(RasterTest, AddedFlatColourSaturatesAndSetsTheFourthByte) {
  Plane* target = Start(4, 4, 32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) std::memcpy(PixelAt(target, x, y), "\xA0\xA0\xA0\x00", 4);
  }
  const P3dScreenVertex v[3] = {At(0, 0), At(4, 0), At(0, 4)};
  Render(Polygon(3, 0x808080), v);
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel32(target, 3, 3), 0x00A0A0A0u);  // outside
  // Half light on blue only: SAT[0x80 + 0x80 - 255] = 1 is added.
  P3dPolygon dim = Polygon(3, 0x808080);
  dim.faceLight[0] = 0x80;
  std::memset(g_p3dZBuffer, 0, 16 * 4);
  std::memcpy(PixelAt(target, 0, 0), "\x10\x10\x10\x10", 4);
  Render(dim, v);
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFF909011u);
}

TEST_F(RasterTest, FlatAndGouraudWriteRawBytesOnShallowTargets) {
  // 8 bits: the blue value is the palette index. 16 bits: blue and green form the word.
  Plane* target = Start(4, 4, 8);
  const P3dScreenVertex v[3] = {At(0, 0), At(4, 0), At(0, 4)};
  Render(Polygon(0, 0x123456), v);
  EXPECT_EQ(*PixelAt(target, 0, 0), 0x56);
  target = Start(4, 4, 16);
  Render(Polygon(2, 0xFFFFFF), v);  // shade channels start at 255 x 240 + 2048: 247
  EXPECT_EQ(PixelAt(target, 1, 1)[0], 247);
  EXPECT_EQ(PixelAt(target, 1, 1)[1], 247);
  // 1- and 4-bit targets draw nothing.
  for (int bits : {1, 4}) {
    target = Start(8, 8, bits);
    Render(Polygon(0, 0xFFFFFF), v);
    for (int b = 0; b < target->stride * 8; ++b) ASSERT_EQ(target->bits[b], 0) << bits;
  }
}

TEST_F(RasterTest, StrictlyNearerPixelsWinTheZBuffer) {
  Plane* target = Start(4, 4, 32);
  const P3dScreenVertex v[3] = {At(0, 0, 100.5f), At(4, 0, 100.5f), At(0, 4, 100.5f)};
  g_p3dZBuffer[0] = 100;  // equal: kept
  g_p3dZBuffer[1] = 99;   // farther: drawn over
  g_p3dZBuffer[2] = 101;  // nearer: kept
  Render(Polygon(0, 0x0000FF), v);
  EXPECT_EQ(Pixel32(target, 0, 0), 0u);
  EXPECT_EQ(Pixel32(target, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel32(target, 2, 0), 0u);
  EXPECT_EQ(g_p3dZBuffer[1], 100);
  EXPECT_EQ(g_p3dZBuffer[2], 101);
}

// A texture whose texel (x, y) has the bytes f(x, y).
template <class F>
Plane* FillTexture(Plane* texture, F f) {
  const int bpp = texture->header->biBitCount / 8;
  for (int y = 0; y < texture->header->biHeight; ++y) {
    for (int x = 0; x < texture->header->biWidth; ++x) {
      const uint32_t value = f(x, y);
      std::memcpy(texture->bits + (texture->header->biHeight - 1 - y) * texture->stride + x * bpp,
                  &value, bpp);
    }
  }
  return texture;
}

TEST_F(RasterTest, TexturesRepeatAndBlendByTheirAlpha) {
  Plane* target = Start(4, 4, 32);
  Plane* texture = FillTexture(PlacePlane(2, 4, 4, 24),
                               [](int x, int y) { return 0x10 * x + 0x1000 * y + 0x50000; });
  // Constant coordinates: 1.25 samples as 0.25 (texel 1), -0.25 as 0.75 (texel 3).
  P3dPolygon p = Polygon(6, 0x000000);
  p.texture = texture;
  for (int n = 0; n < 3; ++n) {
    p.uv[n][0] = 81920;   // 1.25
    p.uv[n][1] = -16384;  // -0.25
  }
  // A power-of-two inverse depth keeps the coordinates exact through their terms.
  const P3dScreenVertex v[3] = {At(0, 0, 4096), At(4, 0, 4096), At(0, 4, 4096)};
  Render(p, v);
  // Colour 0 and full light: the texel unchanged, and 255 as the fourth byte.
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFF053010u);
  // Colour 0 and no light: black.
  std::memset(g_p3dZBuffer, 0, 16 * 4);
  Render(Polygon(6, 0), v);  // no texture: not drawn
  p.faceLight[0] = p.faceLight[1] = p.faceLight[2] = 0;
  Render(p, v);
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFF000000u);

  // A 32-bit texel of alpha 255 and bytes 255 over 0 gives 254; alpha 0 leaves the pixel
  // and still claims the z-buffer.
  Plane* alpha = FillTexture(PlacePlane(3, 2, 1, 32),
                             [](int x, int) { return x == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
  std::memset(target->bits, 0, target->stride * 4);
  std::memset(g_p3dZBuffer, 0, 16 * 4);
  P3dPolygon blended = Polygon(6, 0);
  blended.texture = alpha;
  const int32_t column[2] = {0, 49152};  // 0.0 and 0.75
  for (int texel = 0; texel < 2; ++texel) {
    for (int n = 0; n < 3; ++n) blended.uv[n][0] = column[texel];
    const P3dScreenVertex row[3] = {At(0, texel, 4096), At(4, texel, 4096),
                                    At(0, texel + 1, 4096)};
    Render(blended, row);
  }
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFEFEFEFEu);
  EXPECT_EQ(Pixel32(target, 0, 1), 0u);
  EXPECT_EQ(g_p3dZBuffer[4], 4096);
  // Textured modes draw only into 24- and 32-bit targets.
  target = Start(4, 4, 16);
  Render(p, v);
  EXPECT_EQ(PixelAt(target, 0, 0)[0], 0);
}

TEST_F(RasterTest, ReferenceAgreesWithTheHandWorkedTriangles) {
  // The reference itself, on the flat triangle worked by hand above.
  Plane* target = Start(8, 8, 32);
  std::vector<int32_t> z(64, 0);
  const P3dScreenVertex v[3] = {At(1, 1), At(5, 1), At(1, 5)};
  ReferenceDraw(Polygon(0, 0x336699), v, target, z.data());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = y >= 1 && y <= 4 && x >= 1 && x < 6 - y;
      EXPECT_EQ(Pixel32(target, x, y), inside ? 0xFF336699u : 0u) << x << "," << y;
    }
  }
}

// ---- Randomised comparison ---------------------------------------------------------------

std::string Describe(uint32_t seed, const P3dPolygon& p, const P3dScreenVertex v[3], int bits,
                     int texture_bits) {
  std::ostringstream out;
  out << "seed " << seed << " mode " << int{p.mode} << " target " << bits << " bits, texture "
      << texture_bits << " bits, colour " << std::hex << p.color << std::dec << ", corners";
  for (int k = 0; k < 3; ++k) {
    out << " (" << v[k].x << ", " << v[k].y << ", z " << v[k].inverseDepth << ", uv "
        << p.uv[k][0] << " " << p.uv[k][1] << ")";
  }
  return out.str();
}

TEST_F(RasterTest, RandomPolygonsMatchTheReferenceExactly) {
  const int bit_counts[] = {8, 16, 24, 32, 32, 24, 4, 1};
  int drawn[13] = {};  // polygons that drew at least one pixel, by mode
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return static_cast<int32_t>(random() % n); };
    const int32_t width = 1 + below(40), height = 1 + below(40);
    const int bits = bit_counts[below(8)];
    Plane* target = Start(width, height, bits);
    for (int b = 0; b < target->stride * height; ++b) target->bits[b] = static_cast<uint8_t>(random());
    if (below(3)) {
      target->clip.left = below(width + 1);
      target->clip.right = target->clip.left + below(width - target->clip.left + 1);
      target->clip.top = below(height + 1);
      target->clip.bottom = target->clip.top + below(height - target->clip.top + 1);
    }
    // The z-buffer: empty, or random values about the polygon's depths.
    const bool prefill = below(2) == 0;
    for (int i = 0; i < width * height; ++i) g_p3dZBuffer[i] = prefill ? 500 + below(2000) : 0;

    const int texture_bits = below(2) ? 24 : 32;
    Plane* texture = PlacePlane(2, 1 + below(16), 1 + below(16), texture_bits);
    for (int b = 0; b < texture->stride * texture->header->biHeight; ++b) {
      texture->bits[b] = static_cast<uint8_t>(random());
    }
    P3dPolygon p{};
    p.mode = static_cast<uint8_t>(below(13));
    p.color = random() & 0xFFFFFF;
    for (int k = 0; k < 3; ++k) p.faceLight[k] = static_cast<uint8_t>(random());
    p.texture = texture;
    P3dScreenVertex v[3];
    const int shape = below(6);
    for (int n = 0; n < 3; ++n) {
      for (int k = 0; k < 3; ++k) p.cornerLights[n][k] = static_cast<uint8_t>(random());
      v[n] = At(below(width + 20) - 10, below(height + 20) - 10,
                65536.0f / (1.0f + static_cast<float>(below(9000)) / 100.0f));
      for (int k = 0; k < 3; ++k) v[n].light[k] = static_cast<uint8_t>(random());
      // Coordinates within a few repeats either side, now and then far beyond.
      const int64_t range = below(8) ? 4 * 65536 : 30000 * 65536;
      for (int k = 0; k < 2; ++k) {
        p.uv[n][k] = static_cast<int32_t>(static_cast<int64_t>(random() % (2 * range)) - range);
      }
    }
    if (shape == 1) v[1].y = v[0].y;  // flat top or bottom
    if (shape == 2) v[2].y = v[1].y;
    if (shape == 3) v[2].x = v[0].x + (v[1].x - v[0].x) / 2;  // often a sliver
    if (shape == 4) {  // a corner far off the target
      const int far_corner = below(3);
      v[far_corner].x = below(2) ? 1000000 : -1000000;
      if (below(2)) v[far_corner].y = below(2) ? 1000000 : -1000000;
    }

    std::vector<uint8_t> expected(target->bits, target->bits + target->stride * height);
    std::vector<int32_t> expected_z(g_p3dZBuffer, g_p3dZBuffer + width * height);
    const std::vector<int32_t> z_before = expected_z;
    {
      // The reference draws into copies; the target's pixels are swapped back afterwards.
      std::vector<uint8_t> original(target->bits, target->bits + target->stride * height);
      std::memcpy(target->bits, expected.data(), expected.size());
      ReferenceDraw(p, v, target, expected_z.data());
      expected.assign(target->bits, target->bits + expected.size());
      std::memcpy(target->bits, original.data(), original.size());
    }
    Render(p, v);
    if (!std::equal(expected_z.begin(), expected_z.end(), z_before.begin())) ++drawn[p.mode];
    const std::string what = Describe(seed, p, v, bits, texture_bits);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), target->bits)) << what;
    ASSERT_TRUE(std::equal(expected_z.begin(), expected_z.end(), g_p3dZBuffer)) << what;
  }
  // The comparison means something only where pixels were drawn: in every mode, often.
  for (int mode = 0; mode <= 10; ++mode) EXPECT_GT(drawn[mode], 100) << mode;
  EXPECT_EQ(drawn[11] + drawn[12], 0);
}

}  // namespace
