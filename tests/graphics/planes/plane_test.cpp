// Planes and the plane table: creation over every depth, addressing, the clip, the
// plane-number rule, pages and attachments, ginfo, and the refused sizes.
#include <cstring>
#include <vector>

#include "graphics/blend/host_seam.h"
#include "tests/graphics/planes/planes_fixture.h"

namespace {
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

struct DepthCase {
  int32_t bits, width, height;
  int32_t stride;    // worked out by hand: rows padded to 4 bytes
  uint32_t entries;  // palette entries
};
const DepthCase DEPTHS[] = {
    {1, 13, 5, 4, 2},   {1, 33, 2, 8, 2},   {4, 7, 3, 4, 16},  {4, 9, 2, 8, 16},
    {8, 5, 4, 8, 256},  {16, 3, 2, 8, 0},   {24, 5, 3, 16, 0}, {32, 2, 2, 8, 0},
    {24, 1, 1, 4, 0},   {8, 640, 480, 640, 256},
};

TEST_F(GraphicsTest, NewPlanesHaveTheirHeaderStrideClipPaletteAndCorners) {
  for (const DepthCase& c : DEPTHS) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
    ASSERT_EQ(Call(Builtin_galloc, 5, c.width, c.height, c.bits), 1);
    Plane* p = GetPlane(5);
    ASSERT_NE(p, nullptr);
    const BitmapInfoHeader& h = *p->header;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bits);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, static_cast<uint32_t>(c.stride * c.height));
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, c.entries);
    EXPECT_EQ(h.biClrImportant, c.entries);
    EXPECT_EQ(CountPlaneColors(p), c.entries);
    EXPECT_EQ(p->stride, c.stride);
    EXPECT_EQ(p->clip.left, 0);
    EXPECT_EQ(p->clip.top, 0);
    EXPECT_EQ(p->clip.right, c.width);
    EXPECT_EQ(p->clip.bottom, c.height);
    EXPECT_EQ(p->name[0], 0);
    for (int32_t i = 0; i < c.stride * c.height; ++i) ASSERT_EQ(p->bits[i], 0) << i;

    // The four corners: the top row is the last in memory.
    const int32_t right_byte = (c.width - 1) * c.bits / 8;
    uint8_t* top = p->bits + (c.height - 1) * c.stride;
    EXPECT_EQ(GetPlanePixelAddress(p, 0, 0), top);
    EXPECT_EQ(GetPlanePixelAddress(p, c.width - 1, 0), top + right_byte);
    EXPECT_EQ(GetPlanePixelAddress(p, 0, c.height - 1), p->bits);
    EXPECT_EQ(GetPlanePixelAddress(p, c.width - 1, c.height - 1), p->bits + right_byte);
    const int32_t outside[][2] = {{c.width, 0},  {0, c.height}, {-1, 0},
                                  {0, -1},       {INT32_MIN, 0}, {c.width - 1, c.height}};
    for (const auto& xy : outside)
      EXPECT_EQ(GetPlanePixelAddress(p, xy[0], xy[1]), nullptr) << xy[0] << "," << xy[1];

    // The same plane through ginfo.
    PlaneInfo info;
    std::memset(&info, 0xAA, sizeof info);
    EXPECT_EQ(Call(Builtin_ginfo, 5, &info), 1);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bitCount, c.bits);
    EXPECT_EQ(info.top, Address(top));
    EXPECT_EQ(info.rowStep, -c.stride);
    EXPECT_EQ(info.palette, Address(p->header) + 40);
  }
}

TEST_F(GraphicsTest, DefaultPalettesOfNewPlanes) {
  auto entry = [](uint32_t n, uint32_t i) { return GetPlanePaletteEntries(GetPlane(n))[i]; };
  auto rgb = RgbQuadWord;
  ASSERT_EQ(Call(Builtin_galloc, 1, 9, 1, 1), 1);
  ASSERT_EQ(Call(Builtin_galloc, 4, 3, 1, 4), 1);
  ASSERT_EQ(Call(Builtin_galloc, 8, 1, 1, 8), 1);
  EXPECT_EQ(rgb(entry(1, 0)), 0x000000u);
  EXPECT_EQ(rgb(entry(1, 1)), 0xFFFFFFu);
  // 4 bits: red from index bits 3 and 2, green from 3 and 1, blue from 3 and 0; the levels
  // 0, 85, 170, 255.
  const uint32_t four[16] = {0x000000, 0x000055, 0x005500, 0x005555, 0x550000, 0x550055,
                             0x555500, 0x555555, 0xAAAAAA, 0xAAAAFF, 0xAAFFAA, 0xAAFFFF,
                             0xFFAAAA, 0xFFAAFF, 0xFFFFAA, 0xFFFFFF};
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(rgb(entry(4, i)), four[i]) << i;
  // 8 bits: 3:3:2 with truncating division.
  const uint8_t levels8[8] = {0, 36, 72, 109, 145, 182, 218, 255};
  for (uint32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(rgb(entry(8, k << 5)), static_cast<uint32_t>(levels8[k]) << 16) << k;
    EXPECT_EQ(rgb(entry(8, k << 2)), static_cast<uint32_t>(levels8[k]) << 8) << k;
  }
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(rgb(entry(8, k)), k * 85) << k;
  EXPECT_EQ(rgb(entry(8, 0x92)), 0x9191AAu);
  EXPECT_EQ(rgb(entry(8, 0xFF)), 0xFFFFFFu);
}

TEST_F(GraphicsTest, RefusedSizesShowTheCreationMessageAndAllocateNothing) {
  struct Size {
    int32_t width, height, bits;
  };
  const Size refused[] = {
      {0, 1, 8},     {1, 0, 8},      {-1, 5, 8},         {5, -3, 8},  // top-down heights too
      {5, 5, 0},     {5, 5, 2},      {5, 5, 15},         {5, 5, 64},
      {8192, 16385, 32},             {65536, 65536, 32}, {INT32_MAX, 1, 32},
      {INT32_MAX, INT32_MAX, 1},
  };
#ifdef GAME_NATIVE_BUILD
  const int32_t dibs = CountNativeDibs();
#endif
  for (const Size& s : refused) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " x " << s.bits);
    ASSERT_EQ(Call(Builtin_galloc, 3, 2, 2, 8), 1);
    EXPECT_EQ(Call(Builtin_galloc, 3, s.width, s.height, s.bits), 0);
    EXPECT_EQ(GetPlane(3), nullptr);
    EXPECT_EQ(CreateDibPlane(s.width, s.height, s.bits), nullptr);
#ifdef GAME_NATIVE_BUILD
    EXPECT_EQ(CountNativeDibs(), dibs);
    ASSERT_EQ(NativeMessages().size(), 1u);
    EXPECT_EQ(NativeMessages()[0].text, "CreatePlane : 仮想画面の作成に失敗しました。");
    EXPECT_EQ(NativeMessages()[0].level, 1u);
    ClearNativeMessages();
#endif
  }
  // The bound itself: 512 MiB of pixels is allowed, one row more is not.
  EXPECT_TRUE(IsPlaneSizeAllowed(8192, 16384, 32));
  EXPECT_FALSE(IsPlaneSizeAllowed(8192, 16385, 32));
}

TEST_F(GraphicsTest, AFailedAllocationFreesWhatWasMade) {
  // The record, then the header block: each failure leaves nothing behind.
#ifdef GAME_NATIVE_BUILD
  const int32_t dibs = CountNativeDibs();
#endif
  for (int32_t n = 1; n <= 2; ++n) {
    g_failGlobalAllocation = n;
    EXPECT_EQ(Call(Builtin_galloc, 3, 16, 16, 8), 0) << n;
    EXPECT_EQ(g_failGlobalAllocation, 0);
    EXPECT_EQ(GetPlane(3), nullptr);
  }
#ifdef GAME_NATIVE_BUILD
  EXPECT_EQ(CountNativeDibs(), dibs);
  EXPECT_EQ(NativeMessages().size(), 2u);
#endif
  EXPECT_EQ(Call(Builtin_galloc, 3, 16, 16, 8), 1);
}

TEST_F(GraphicsTest, ThePlaneNumberRule) {
  // An address receives the highest free slot.
  int32_t n = 0;
  ASSERT_EQ(Call(Builtin_galloc, &n, 4, 4, 24), 1);
  EXPECT_EQ(n, 1023);
  ASSERT_EQ(Call(Builtin_galloc, &n, 4, 4, 24), 1);
  EXPECT_EQ(n, 1022);
  EXPECT_EQ(FindFreePlaneSlot(), 1021);

  // A slot number replaces the slot's plane at once, also the view page's; the page
  // keeps its number and names the new plane.
  ASSERT_EQ(Call(Builtin_galloc, 0, 7, 3, 32), 1);
  EXPECT_EQ(GetViewPage(), 0u);
  EXPECT_EQ(GetPlaneWidth(GetPlane(GetViewPage())), 7);

  // A failing creation into a page leaves the page naming an empty slot.
  EXPECT_EQ(Call(Builtin_galloc, 0, 0, 3, 32), 0);
  EXPECT_EQ(GetViewPage(), 0u);
  EXPECT_EQ(GetPlane(GetViewPage()), nullptr);

  // Every slot taken: -1 is written and nothing is shown.
  for (uint32_t s = 0; s < PLANE_SLOTS; ++s) {
    if (GetPlane(s)) continue;
    ASSERT_EQ(Call(Builtin_galloc, s, 1, 1, 8), 1) << s;
  }
#ifdef GAME_NATIVE_BUILD
  ClearNativeMessages();
#endif
  n = 0;
  EXPECT_EQ(Call(Builtin_galloc, &n, 1, 1, 8), 0);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(FindFreePlaneSlot(), -1);
#ifdef GAME_NATIVE_BUILD
  EXPECT_TRUE(NativeMessages().empty());
#endif
}

TEST_F(GraphicsTest, FreeingSparesThePagesAndClearsAttachments) {
  ASSERT_EQ(Call(Builtin_galloc, 1, 2, 2, 8), 1);
  ASSERT_EQ(Call(Builtin_galloc, 2, 2, 2, 8), 1);
  ASSERT_EQ(Call(Builtin_galloc, 6, 2, 2, 8), 1);
  ASSERT_EQ(Call(Builtin_apage, 6), 1);
  EXPECT_EQ(GetActivePage(), 6u);
  Plane* active = GetPlane(6);

  ASSERT_EQ(Call(Builtin_gattach, 6, 1), 1);
  EXPECT_EQ(Call(Builtin_gfree, 6), 1);
  EXPECT_EQ(GetPlane(6), active);
  EXPECT_EQ(GetAttachedPlane(6), nullptr);
  EXPECT_EQ(Call(Builtin_gfree, 1024), 0);
  EXPECT_EQ(Call(Builtin_gfree, -1), 0);

  // ginit frees every slot but the two pages (0 and 6), and every attachment.
  ASSERT_EQ(Call(Builtin_gattach, 0, 2), 1);
  ASSERT_EQ(Call(Builtin_gattach, 2, 2), 1);
  EXPECT_EQ(Call(Builtin_ginit), 1);
  EXPECT_NE(GetPlane(0), nullptr);
  EXPECT_EQ(GetPlane(6), active);
  EXPECT_EQ(GetPlane(1), nullptr);
  EXPECT_EQ(GetPlane(2), nullptr);
  EXPECT_EQ(GetAttachedPlane(0), nullptr);

  // Graphics stop spares nothing.
  ShutdownGraphics();
  for (uint32_t s = 0; s < PLANE_SLOTS; ++s) ASSERT_EQ(GetPlane(s), nullptr) << s;
#ifdef GAME_NATIVE_BUILD
  EXPECT_EQ(CountNativeDibs(), 0);
  EXPECT_FALSE(HasNativeGdiPalette());
#endif
}

TEST_F(GraphicsTest, AnAttachmentFollowsWhatItsSlotHolds) {
  ASSERT_EQ(Call(Builtin_galloc, 1, 2, 2, 8), 1);
  ASSERT_EQ(Call(Builtin_galloc, 2, 3, 3, 8), 1);
  EXPECT_EQ(Call(Builtin_gattach, 1, 2), 1);
  EXPECT_EQ(GetAttachedPlane(1), GetPlane(2));
  EXPECT_EQ(Call(Builtin_gfree, 2), 1);
  EXPECT_EQ(GetAttachedPlane(1), nullptr);
  ASSERT_EQ(Call(Builtin_galloc, 2, 5, 5, 24), 1);
  EXPECT_EQ(GetAttachedPlane(1), GetPlane(2));
  EXPECT_EQ(GetPlaneWidth(GetAttachedPlane(1)), 5);

  EXPECT_EQ(Call(Builtin_gattach, 1, 1), 1);  // itself
  EXPECT_EQ(GetAttachedPlane(1), GetPlane(1));
  EXPECT_EQ(Call(Builtin_gattach, 1, 1024), 0);
  EXPECT_EQ(Call(Builtin_gattach, 1024, 1), 0);
  EXPECT_EQ(GetAttachedPlane(1024), nullptr);
  EXPECT_EQ(Call(Builtin_gdetach, 1), 1);
  EXPECT_EQ(GetAttachedPlane(1), nullptr);
  EXPECT_EQ(Call(Builtin_gdetach, 1024), 0);
}

TEST_F(GraphicsTest, PagesTakeOnlyFilledSlots) {
  ASSERT_EQ(Call(Builtin_galloc, 9, 2, 2, 8), 1);
  EXPECT_EQ(Call(Builtin_vpage, 9), 1);
  EXPECT_EQ(GetViewPage(), 9u);
  EXPECT_EQ(Call(Builtin_vpage, 7), 0);  // empty: silently refused
  EXPECT_EQ(Call(Builtin_apage, 7), 0);
  EXPECT_EQ(GetViewPage(), 9u);
  EXPECT_EQ(GetActivePage(), 0u);
#ifdef GAME_NATIVE_BUILD
  EXPECT_TRUE(NativeMessages().empty());
  EXPECT_EQ(Call(Builtin_vpage, 5000), 0);
  EXPECT_EQ(Call(Builtin_apage, -1), 0);
  ASSERT_EQ(NativeMessages().size(), 2u);
  EXPECT_EQ(NativeMessages()[0].text, "SetViewPage : パラメータが範囲外です。");
  EXPECT_EQ(NativeMessages()[1].text, "SetActivePage : パラメータが範囲外です。");
#endif
  EXPECT_EQ(GetViewPage(), 9u);
  EXPECT_EQ(GetActivePage(), 0u);
}

TEST_F(GraphicsTest, ClipRectangles) {
  ASSERT_EQ(Call(Builtin_galloc, 1, 640, 480, 8), 1);
  struct ClipCase {
    Rect in, out;
  };
  const ClipCase cases[] = {
      {{300, 200, 100, 50}, {100, 50, 300, 200}},      // swapped into order
      {{-10, -10, 9999, 9999}, {0, 0, 640, 480}},      // clamped
      {{700, 500, 800, 600}, {700, 500, 640, 480}},    // outside: left > right stays
      {{-50, -60, -5, -6}, {0, 0, -5, -6}},            // outside the other way
      {{10, 20, 10, 20}, {10, 20, 10, 20}},
  };
  for (const ClipCase& c : cases) {
    EXPECT_EQ(Call(Builtin_gclip, 1, &c.in), 1);
    const Rect& got = GetPlane(1)->clip;
    EXPECT_EQ(got.left, c.out.left);
    EXPECT_EQ(got.top, c.out.top);
    EXPECT_EQ(got.right, c.out.right);
    EXPECT_EQ(got.bottom, c.out.bottom);
  }
  EXPECT_EQ(Call(Builtin_gclip, 1, nullptr), 1);
  EXPECT_EQ(GetPlane(1)->clip.right, 640);
  EXPECT_EQ(GetPlane(1)->clip.bottom, 480);
  EXPECT_EQ(Call(Builtin_gclip, 2, nullptr), 0);
  EXPECT_EQ(Call(Builtin_gclip, 1024, nullptr), 0);
}

TEST_F(GraphicsTest, GinfoOfAnEmptySlotIsZeroAndANullRecordIsLeftAlone) {
  PlaneInfo info;
  for (uint32_t n : {7u, 1024u, 0xFFFFFFFFu}) {
    std::memset(&info, 0xAA, sizeof info);
    EXPECT_EQ(Call(Builtin_ginfo, n, &info), 1);
    const std::vector<uint8_t> zero(sizeof info, 0);
    EXPECT_EQ(std::memcmp(&info, zero.data(), sizeof info), 0) << n;
  }
  EXPECT_EQ(Call(Builtin_ginfo, 0, nullptr), 1);
  // A 24-bit screen of 640 x 480: stride 1920; the palette pointer lies just past the header.
  ASSERT_EQ(Call(Builtin_galloc, 0, 640, 480, 24), 1);
  EXPECT_EQ(Call(Builtin_ginfo, 0, &info), 1);
  EXPECT_EQ(info.rowStep, -1920);
  EXPECT_EQ(info.top, Address(GetPlane(0)->bits) + 479 * 1920);
  EXPECT_EQ(info.palette, Address(GetPlane(0)->header) + 40);
}

TEST_F(GraphicsTest, GraphicsStartMakesPlaneZeroAndRunsAgain) {
  Plane* p = GetPlane(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetPlaneWidth(p), 64);
  EXPECT_EQ(GetPlaneHeight(p), 48);
  EXPECT_EQ(GetPlaneBitCount(p), 8);
  ASSERT_EQ(Call(Builtin_galloc, 5, 2, 2, 8), 1);
  ASSERT_EQ(Call(Builtin_vpage, 5), 1);
  ASSERT_EQ(Call(Builtin_gattach, 0, 5), 1);
  // Starting again stops first: only plane 0, the pages back on 0, no attachment.
  g_screenDepth = 16;
  ASSERT_EQ(InitGraphics(), 1);
  EXPECT_EQ(GetPlane(5), nullptr);
  EXPECT_EQ(GetViewPage(), 0u);
  EXPECT_EQ(GetAttachedPlane(0), nullptr);
  EXPECT_EQ(GetPlaneBitCount(GetPlane(0)), 16);
  // Without plane 0 the start fails; the runtime runs on without it.
  g_screenWidth = 0;
  EXPECT_EQ(InitGraphics(), 0);
  EXPECT_EQ(GetPlane(0), nullptr);
}

// Palettes shorter than the depth's index range: loaded planes carry them. Every index
// past the real count reads black, and no read leaves the header block (the native build
// runs this under AddressSanitizer).
TEST_F(GraphicsTest, IndexesPastAShortPaletteReadBlack) {
  struct ShortCase {
    int32_t bits;
    uint32_t entries;
    uint8_t byte;            // the first pixel byte
    uint32_t first, second;  // the indexes of pixels 0 and 1 in it
  };
  const ShortCase cases[] = {
      {1, 1, 0x40, 0, 1},      // a single entry, as a 1-bit PNG may carry
      {4, 2, 0x1F, 1, 15},
      {8, 16, 200, 200, 0},
      {8, 1, 255, 255, 0},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.entries << " entries");
    Plane* p = PlaceShortPalettePlane(3, 8, 2, c.bits, c.entries);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CountPlaneColors(p), c.entries);
    TopDownRow(p, 1)[0] = c.byte;
    if (c.bits == 8) TopDownRow(p, 1)[1] = 0;
    auto expected = [&](uint32_t index) { return index < c.entries ? TestEntry(index) : 0u; };
    EXPECT_EQ(GetPlanePixel(p, 0, 1), expected(c.first));
    EXPECT_EQ(GetPlanePixel(p, 1, 1), expected(c.second));
    EXPECT_EQ(Call(Builtin_getpixel, 3, 0, 1), static_cast<int32_t>(expected(c.first)));
    // The palette builtins see the real count.
    uint32_t out[256] = {};
    EXPECT_EQ(Call(Builtin_ggetpal, 3, 0, 256, out), static_cast<int32_t>(c.entries));
  }
}
}  // namespace

namespace {
struct FillCall {
  Plane* plane;
  int32_t x, y, w, h;
  uint32_t value;
};
std::vector<FillCall> g_fills;
int32_t RecordFill(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
  g_fills.push_back(FillCall{plane, x, y, w, h, value});
  return 7;
}

TEST_F(GraphicsTest, ClearingFillsARectangleGivenByItsEdges) {
  SetPlaneFill(RecordFill);
  g_fills.clear();
  ASSERT_EQ(InitGraphics(), 1);  // graphics start clears the screen plane to 0
  ASSERT_EQ(g_fills.size(), 1u);
  EXPECT_EQ(g_fills[0].plane, GetPlane(0));
  EXPECT_EQ(g_fills[0].w, 64);
  EXPECT_EQ(g_fills[0].h, 48);
  EXPECT_EQ(g_fills[0].value, 0u);

  const Rect rect{5, 6, 2, 10};
  EXPECT_EQ(ClearPlane(0, &rect, 0x1234), 7);
  EXPECT_EQ(ClearPlane(0, nullptr, 9), 7);
  EXPECT_EQ(ClearPlane(3, nullptr, 9), 0);  // empty slot
  ASSERT_EQ(g_fills.size(), 3u);
  const FillCall& edges = g_fills[1];
  EXPECT_TRUE(edges.x == 5 && edges.y == 6 && edges.w == -3 && edges.h == 4) << edges.w;
  EXPECT_EQ(edges.value, 0x1234u);
  const FillCall& whole = g_fills[2];
  EXPECT_TRUE(whole.x == 0 && whole.y == 0 && whole.w == 64 && whole.h == 48);
  SetPlaneFill(nullptr);
  EXPECT_EQ(ClearPlane(0, nullptr, 9), 0);
}
}  // namespace
