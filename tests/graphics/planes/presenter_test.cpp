// Both presenters in the test process, on the Xvfb display: a known pattern on view pages
// of every depth, update, and the pixels read back (the Direct3D back buffer through the
// presenter's copy hook, the GDI view window from its device context).
#define INITGUID
#include <d3d9.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"

namespace {
// Starts one of the two presenters on a real window, shows known patterns through UpdateScreen,
// and compares the pixels that reach the screen with computed ones. A test calls Start, puts a
// plane on the view page with ViewPlane, and runs Update, which also collects the result: Direct3D
// fills pixels_ through g_backBufferCopy, GDI is read into window_. ExpectScreen then checks each
// pixel against Shown. The salt tells one drawing from the next, so pixels left from an earlier
// update can be recognised. Settings, window and presenter are process-wide globals, which
// TearDown releases before the next test starts.
constexpr int32_t kWidth = 64, kHeight = 48;

// The colour the pattern gives pixel (x, y) on a page of the depth, as 0x00RRGGBB; for
// indexed pages the index.
uint32_t Pattern(int32_t x, int32_t y, int32_t bits, uint32_t salt) {
  // Wraps at 256: pixel (10, 5) with salt 1 gives 526 & 0xFF = 14, and on a 24-bit page the colour
  // 0x29190E. Raising the salt by one moves this value by 101, so each pixel changes between
  // successive salts.
  const uint32_t v = (x * 37 + y * 11 + salt * 101) & 0xFF;
  switch (bits) {
    case 8: return v;
    case 16: return ((x + salt) & 31) << 10 | (y & 31) << 5 | ((x ^ y) & 31);
    default: return (x * 4 + salt) % 256 << 16 | (y * 5) % 256 << 8 | v;
  }
}

void DrawPattern(Plane* plane, uint32_t salt) {
  const int32_t bits = GetPlaneBitCount(plane);
  for (int32_t y = 0; y < GetPlaneHeight(plane); ++y)
    for (int32_t x = 0; x < GetPlaneWidth(plane); ++x) {
      uint8_t* p = GetPlanePixelAddress(plane, x, y);
      const uint32_t v = Pattern(x, y, bits, salt);
      // Low byte first, which is the blue, green, red order of 24- and 32-bit pixels and the
      // little-endian word of 16-bit ones. Below 8 bits the loop would write nothing.
      for (int i = 0; i < bits / 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
      if (bits == 32) p[3] = 0x5A;  // alpha, which the screen ignores
    }
}

// What the screen shows for a pattern pixel: 5:5:5 widened by the lookup table, indexes
// through the palette in force.
uint32_t Shown(int32_t x, int32_t y, int32_t bits, uint32_t salt) {
  const uint32_t v = Pattern(x, y, bits, salt);
  // Looked up when the check runs, not when the page was drawn, so a palette change alters the
  // expected colours of an unchanged page.
  if (bits == 8) return RgbQuadWord(g_activePalette[v]) & 0xFFFFFF;
  if (bits == 16) return g_rgb555ToRgb[v];
  return v;
}

// There is no SetUp: each test calls Start itself, because presenter and depth must be chosen
// before graphics start. The members are public so that the free functions shared by both
// presenters' tests can use them.
class Presenters : public testing::Test {
 public:
  // Sets the globals first, then starts tables, graphics, window and presenter in that order. A
  // failed ASSERT here leaves just this function; the test body goes on after it.
  void Start(bool direct3d, int32_t depth) {
    g_errorLevel = 0;
    g_screenWidth = kWidth;
    g_screenHeight = kHeight;
    g_screenDepth = depth;
    g_useDirect3D = direct3d;
    g_resize = 0;
    g_fixedAspectRatio = 1;
    g_multiThreading = 1;
    g_fullScreen = 0;
    g_instance = GetModuleHandleA(nullptr);
    ASSERT_EQ(InitTables(), 1);
    BuildColorDistanceTables();
    ASSERT_EQ(InitGraphics(), 1);
    ASSERT_EQ(CreateFrameWindow(g_instance, SW_SHOWNOACTIVATE), 1);
    // Topmost keeps ordinary windows from covering the frame, as ReadViewWindow copies what the
    // screen holds in that area.
    SetWindowPos(g_frameWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    if (direct3d) {
      ASSERT_EQ(InitDirect3D(), 1);
      // The capacity counts pixels, not bytes. pixels_ must not be resized while the hook is set,
      // as copy_ keeps its address.
      copy_.pixels = pixels_.data();
      copy_.capacity = static_cast<int32_t>(pixels_.size());
      g_backBufferCopy = &copy_;
    } else {
      InitDirectDraw();
    }
  }
  // The hook goes first, then the presenter while its window still exists, then the window. The
  // classes can be unregistered only once no window uses them. It also runs after a Start that
  // stopped early, so the frame window may be missing.
  void TearDown() override {
    g_backBufferCopy = nullptr;
    g_simulateDeviceLoss = 0;
    if (g_useDirect3D) ReleaseDirect3D(); else ReleaseDirectDraw();
    if (g_frameWindow && IsWindow(g_frameWindow)) DestroyWindow(g_frameWindow);
    g_frameWindow = g_viewWindow = nullptr;
    Pump();
    UnregisterClassA("TORVEL_GAMES_VIEW", g_instance);
    UnregisterClassA("TORVEL_GAMES_FRAME", g_instance);
    ShutdownGraphics();
    // Set last, since the choice of which presenter to release above depends on it.
    g_useDirect3D = 1;
  }
  static void Pump() {
    MSG msg;
    // Empties the queue without waiting. WM_QUIT is taken off but not acted on, so destroying the
    // frame can't end a later test's message handling.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
  }
  // A new plane of the depth as the view page, with the pattern.
  Plane* ViewPlane(int32_t bits, uint32_t salt) {
    // The test draws through the returned pointer but does not delete the plane, which now sits in
    // the view page's slot. A failure is recorded with EXPECT, because ASSERT can't be used in a
    // function that returns a value.
    Plane* plane = CreateDibPlane(kWidth, kHeight, bits);
    EXPECT_NE(plane, nullptr);
    ReplaceSlotPlane(GetViewPage(), plane);
    // Pages of 1 and 4 bits get no pattern; their test fills them itself.
    if (bits >= 8) DrawPattern(plane, salt);
    return plane;
  }
  // The screen's pixel (x, y) after the last present or paint.
  uint32_t ScreenPixel(int32_t x, int32_t y) {
    // The back buffer's rows are copy_.width long, which need not be kWidth, so the two buffers
    // are indexed differently. Either one holds pixels only after an Update.
    if (g_useDirect3D) return pixels_[y * copy_.width + x];
    return window_[y * kWidth + x];
  }
  // Reads the view window (GDI) into window_.
  void ReadViewWindow() {
    window_.assign(kWidth * kHeight, 0xDEADBEEF);
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so pixel (x, y) is at y * kWidth + x as in
    // window_. Rows of 32-bit pixels have no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC window = GetDC(g_viewWindow);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP dib = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
    // GDI may batch its calls, so the copy has to be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The fourth byte of a 32-bit GDI pixel carries no colour and is masked off, to match the
    // 0x00RRGGBB values of Shown.
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
      window_[i] = static_cast<uint32_t*>(bits)[i] & 0xFFFFFF;
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(g_viewWindow, window);
  }
  // update, and the screen read back.
  int Update(const RECT* rect) {
    // Under Direct3D a successful update must add exactly one back buffer copy; a return of 0 is
    // not checked for copies. Under GDI the window is read straight after the call, so painting
    // has to be done when UpdateScreen returns. Tests that expect success without a copy call
    // UpdateScreen directly.
    const int copies = copy_.copies;
    const int result = UpdateScreen(rect);
    if (g_useDirect3D) {
      if (result) {
        EXPECT_EQ(copy_.copies, copies + 1);
      }
    } else {
      ReadViewWindow();
    }
    return result;
  }
  // GDI widens 5:5:5 pixels by its own rounding, which may differ from the lookup
  // table's by one step of a channel; every other pixel is exact.
  bool Matches(uint32_t actual, uint32_t expected, int32_t bits) const {
    if (g_useDirect3D || bits != 16) return actual == expected;
    for (int shift = 0; shift < 24; shift += 8) {
      // The channels are cast to int before subtracting; as unsigned values, 0x83 - 0x84 would
      // wrap to a huge number and not give -1.
      const int d = static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  }
  // Every screen pixel inside `inside` shows salt_in, every other one salt_out.
  void ExpectScreen(int32_t bits, uint32_t salt_in, uint32_t salt_out, const RECT& inside) {
    if (g_useDirect3D) {
      // Checked before any pixel, because ScreenPixel uses this width to find its rows.
      ASSERT_EQ(copy_.width, kWidth);
      ASSERT_EQ(copy_.height, kHeight);
    }
    // Counts all wrong pixels but prints just the first five, so that a blank screen doesn't
    // produce 3072 messages.
    int wrong = 0;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
        const uint32_t expected = Shown(x, y, bits, in ? salt_in : salt_out);
        if (!Matches(ScreenPixel(x, y), expected, bits) && ++wrong <= 5)
          ADD_FAILURE() << bits << " bits: pixel " << x << "," << y << " is " << std::hex
                        << ScreenPixel(x, y) << ", expected " << expected;
      }
    EXPECT_EQ(wrong, 0);
  }

  // 65536 pixels, far more than the 64 by 48 window needs. The full screen test brings its own
  // larger buffer.
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(256 * 256);
  std::vector<uint32_t> window_;
  BackBufferCopy copy_ = {};
};

const RECT kWhole = {0, 0, kWidth, kHeight};

// For each presenter and depth: the whole page, then a partial update that changes only
// its rectangle.
void ShowPagesOfEveryDepth(Presenters& t) {
  for (int32_t bits : {32, 24, 16, 8}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    Plane* plane = t.ViewPlane(bits, 1);
    ASSERT_EQ(t.Update(nullptr), 1);
    t.ExpectScreen(bits, 1, 1, kWhole);
    // The whole page is redrawn but only a part updated, so the old salt must survive outside the
    // rectangle. A presenter that copied too much would show salt 2 there.
    DrawPattern(plane, 2);
    const RECT part = {10, 5, 30, 21};
    ASSERT_EQ(t.Update(&part), 1);
    t.ExpectScreen(bits, 2, 1, part);
    // A rectangle cut by the screen's edge, and one wholly outside it.
    DrawPattern(plane, 3);
    // Only columns 50 to 63 and rows 40 to 47 lie on the screen, so the check below needs no upper
    // bounds.
    const RECT edge = {50, 40, 200, 300};
    ASSERT_EQ(t.Update(&edge), 1);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const bool in = x >= 50 && y >= 40;
        const bool part_in = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
        // Three drawings are now visible: salt 3 in the corner, 2 in the earlier part, 1
        // elsewhere. The two rectangles don't overlap, since the part ends at column 29.
        ASSERT_TRUE(t.Matches(t.ScreenPixel(x, y), Shown(x, y, bits, in ? 3 : part_in ? 2 : 1), bits))
            << x << "," << y;
      }
    // Starts at column 64, one past the last, so nothing is left after clipping and UpdateScreen
    // must answer 0.
    const RECT outside = {kWidth, 0, kWidth + 10, 10};
    EXPECT_EQ(UpdateScreen(&outside), 0);
  }
}

TEST_F(Presenters, Direct3DShowsViewPagesOfEveryDepth) {
  Start(true, 24);
  ShowPagesOfEveryDepth(*this);
}

TEST_F(Presenters, GdiShowsViewPagesOfEveryDepth) {
  Start(false, 24);
  ShowPagesOfEveryDepth(*this);
}

// An 8-bit page shows the palette in force, not its own; pal_change reaches the screen
// with the next update.
void ShowEightBitPagesThroughThePaletteInForce(Presenters& t) {
  Plane* plane = t.ViewPlane(8, 4);
  // The page's own palette is made all black, so a presenter that used it would show a black
  // screen.
  for (uint32_t i = 0; i < 256; ++i) GetPlanePaletteEntries(plane)[i] = {0, 0, 0, 0};
  ASSERT_EQ(t.Update(nullptr), 1);
  t.ExpectScreen(8, 4, 4, kWhole);
  // Red falls and green rises with the index, and blue is three times the index modulo 256: entry
  // 7 is red 248, green 7, blue 21.
  for (uint32_t i = 0; i < 256; ++i) g_paletteTable[i] = (255 - i) << 16 | i << 8 | (i * 3 & 0xFF);
  ASSERT_EQ(ApplyPaletteTable(), 1);
  ASSERT_EQ(RgbQuadWord(g_activePalette[7]) & 0xFFFFFF, 248u << 16 | 7 << 8 | 21);
  // The page's bytes have not changed since the first update; the new colours come from the
  // palette alone.
  ASSERT_EQ(t.Update(nullptr), 1);
  t.ExpectScreen(8, 4, 4, kWhole);
}

TEST_F(Presenters, Direct3DEightBitPagesUseThePaletteInForce) {
  Start(true, 8);
  ShowEightBitPagesThroughThePaletteInForce(*this);
}

TEST_F(Presenters, GdiEightBitPagesUseThePaletteInForce) {
  Start(false, 8);
  ShowEightBitPagesThroughThePaletteInForce(*this);
}

TEST_F(Presenters, Direct3DUploadsNothingFromOneAndFourBitPages) {
  Start(true, 24);
  ViewPlane(24, 5);
  ASSERT_EQ(Update(nullptr), 1);
  for (int32_t bits : {1, 4}) {
    Plane* plane = ViewPlane(bits, 0);
    // Sets each bit, so that an upload of this page would visibly change the screen. The 24-bit
    // page with salt 5 must stay, though the update still succeeds and presents.
    std::memset(plane->bits, 0xFF, static_cast<size_t>(plane->stride) * kHeight);
    EXPECT_EQ(Update(nullptr), 1) << bits;
    ExpectScreen(24, 5, 5, kWhole);
  }
}

TEST_F(Presenters, Direct3DAfterALostDeviceTheNextSmallUpdateCopiesTheWholePage) {
  Start(true, 32);
  Plane* plane = ViewPlane(32, 6);
  // Set before the update, which still has to return 1 and deliver its copy.
  g_simulateDeviceLoss = 1;
  ASSERT_EQ(Update(nullptr), 1);  // the present reports a lost device
  DrawPattern(plane, 7);
  const int copies = copy_.copies;
  const RECT small = {0, 0, 2, 2};
  // Called directly, because Update would demand a new copy and this call must not make one.
  EXPECT_EQ(UpdateScreen(&small), 1);  // the device is reset; nothing is drawn
  EXPECT_EQ(copy_.copies, copies);
  ASSERT_EQ(Update(&small), 1);
  // Only 2 by 2 pixels were asked for, yet salt 7 must cover the screen. Uploading just that
  // rectangle after the reset would leave the rest without the page's content.
  ExpectScreen(32, 7, 7, kWhole);
}

// A Direct3D object whose first device attempts fail: the attempts are recorded.
struct DeviceAttempt {
  D3DDEVTYPE type;
  DWORD flags;
};
// Globals, because Direct3D is created through a plain function pointer that has no place for a
// context.
std::vector<DeviceAttempt> g_attempts;
int g_failingAttempts;

// Wraps a real Direct3D object and forwards each call except the reference counting and
// CreateDevice. CreateDevice records what was asked, refuses the first g_failingAttempts requests,
// and lets the real object serve the later ones.
class FailingDirect3D final : public IDirect3D9 {
 public:
  // Takes over the caller's reference without adding one; the last Release gives it back.
  explicit FailingDirect3D(IDirect3D9* real) : real_(real) {}
  HRESULT WINAPI QueryInterface(REFIID riid, void** out) override { return real_->QueryInterface(riid, out); }
  ULONG WINAPI AddRef() override { return ++refs_; }
  ULONG WINAPI Release() override {
    if (--refs_) return refs_;
    real_->Release();
    delete this;
    return 0;
  }
  HRESULT WINAPI RegisterSoftwareDevice(void* f) override { return real_->RegisterSoftwareDevice(f); }
  UINT WINAPI GetAdapterCount() override { return real_->GetAdapterCount(); }
  HRESULT WINAPI GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER9* i) override { return real_->GetAdapterIdentifier(a, f, i); }
  UINT WINAPI GetAdapterModeCount(UINT a, D3DFORMAT f) override { return real_->GetAdapterModeCount(a, f); }
  HRESULT WINAPI EnumAdapterModes(UINT a, D3DFORMAT f, UINT m, D3DDISPLAYMODE* d) override { return real_->EnumAdapterModes(a, f, m, d); }
  HRESULT WINAPI GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* d) override { return real_->GetAdapterDisplayMode(a, d); }
  HRESULT WINAPI CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT f, D3DFORMAT b, BOOL w) override { return real_->CheckDeviceType(a, t, f, b, w); }
  HRESULT WINAPI CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT f, DWORD u, D3DRESOURCETYPE r, D3DFORMAT c) override { return real_->CheckDeviceFormat(a, t, f, u, r, c); }
  HRESULT WINAPI CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE t, D3DFORMAT f, BOOL w, D3DMULTISAMPLE_TYPE m, DWORD* q) override { return real_->CheckDeviceMultiSampleType(a, t, f, w, m, q); }
  HRESULT WINAPI CheckDepthStencilMatch(UINT a, D3DDEVTYPE t, D3DFORMAT f, D3DFORMAT r, D3DFORMAT d) override { return real_->CheckDepthStencilMatch(a, t, f, r, d); }
  HRESULT WINAPI CheckDeviceFormatConversion(UINT a, D3DDEVTYPE t, D3DFORMAT s, D3DFORMAT d) override { return real_->CheckDeviceFormatConversion(a, t, s, d); }
  HRESULT WINAPI GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9* c) override { return real_->GetDeviceCaps(a, t, c); }
  HMONITOR WINAPI GetAdapterMonitor(UINT a) override { return real_->GetAdapterMonitor(a); }
  HRESULT WINAPI CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD f, D3DPRESENT_PARAMETERS* p,
                              IDirect3DDevice9** d) override {
    // Recorded before the decision, so the size includes this attempt: with 3 failing, the fourth
    // call sees 4 <= 3 and goes through.
    g_attempts.push_back({t, f});
    if (static_cast<int>(g_attempts.size()) <= g_failingAttempts) return D3DERR_NOTAVAILABLE;
    // Whatever was asked, a device that Xvfb can give.
    return real_->CreateDevice(a, D3DDEVTYPE_HAL, w, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, p, d);
  }

 private:
  IDirect3D9* real_;
  // Starts at 1 for the creator, so a single Release destroys the wrapper.
  ULONG refs_ = 1;
};

IDirect3D9* WINAPI CreateFailingDirect3D(UINT version) {
  EXPECT_EQ(version, 32u);
  IDirect3D9* real = Direct3DCreate9(version);
  // Direct3DCreate9 can return null, which is passed on unwrapped.
  return real ? new FailingDirect3D(real) : nullptr;
}

TEST_F(Presenters, Direct3DTriesFourDevicesInOrder) {
  const DeviceAttempt kOrder[] = {
      {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
      {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
      {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
      {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED}};
  Start(true, 24);
  // Start has already made a device with the real object. It has to go before the replaced
  // creation function can come into play.
  ReleaseDirect3D();
  g_createDirect3D = CreateFailingDirect3D;
  // With 3 failures the last choice succeeds; with 4 InitDirect3D must return 0. Both cases make
  // four attempts, so the whole order is checked twice.
  for (int failing : {3, 4}) {
    SCOPED_TRACE(failing);
    g_attempts.clear();
    g_failingAttempts = failing;
    EXPECT_EQ(InitDirect3D(), failing < 4 ? 1 : 0);
    // An ASSERT, because the loop below indexes four entries.
    ASSERT_EQ(g_attempts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g_attempts[i].type, kOrder[i].type) << i;
      EXPECT_EQ(g_attempts[i].flags, kOrder[i].flags) << i;
    }
    ReleaseDirect3D();
  }
  g_createDirect3D = Direct3DCreate9;
  // Without a device nothing is presented, and update still answers.
  ViewPlane(24, 1);
  const int copies = copy_.copies;
  // No device exists after the second round, so this must return 1 without a copy; hence the
  // direct call and not Update.
  EXPECT_EQ(UpdateScreen(nullptr), 1);
  EXPECT_EQ(copy_.copies, copies);
  // With the real function restored, a device can be created again after the failures.
  ASSERT_EQ(InitDirect3D(), 1);
}

TEST_F(Presenters, Direct3DFullScreenFillsTheDesktopWithTheLetterbox) {
  Start(true, 24);
  ASSERT_EQ(SetDirect3DFullScreen(1), 1);
  Pump();
  EXPECT_EQ(g_fullScreen, 1);
  const int32_t w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(g_desktopWidth, w);
  EXPECT_EQ(g_desktopHeight, h);
  // In full screen the client area is the whole desktop, so the desktop size is passed for both.
  const LetterboxRect expected = ComputeLetterbox(true, true, kWidth, kHeight, w, h, w, h);
  EXPECT_EQ(g_letterboxRect.x, expected.x);
  EXPECT_EQ(g_letterboxRect.y, expected.y);
  EXPECT_EQ(g_letterboxRect.width, expected.width);
  EXPECT_EQ(g_letterboxRect.height, expected.height);
  if (w == 1920 && h == 1080) {
    // The test display: a 4:3 game gets bars left and right, (1920 - 1440) / 2 wide.
    EXPECT_EQ(g_letterboxRect.x, 240);
    EXPECT_EQ(g_letterboxRect.width, 1440);
    EXPECT_EQ(g_letterboxRect.height, 1080);
  }
  // A page of one colour fills the letterbox, black around it.
  Plane* plane = ViewPlane(24, 0);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t* p = GetPlanePixelAddress(plane, x, y);
      // Blue, green, red in memory, which reads back as 0xE08030.
      p[0] = 0x30, p[1] = 0x80, p[2] = 0xE0;
    }
  // pixels_ holds 65536 pixels and a 1920 by 1080 desktop has 2073600, so this test hooks in a
  // buffer of the desktop's size.
  std::vector<uint32_t> large(static_cast<size_t>(w) * h);
  BackBufferCopy copy = {large.data(), static_cast<int32_t>(large.size()), 0, 0, 0};
  g_backBufferCopy = &copy;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(UpdateScreen(nullptr), 1);
  // The hook returns to the fixture's copy, because the local one ends with this test.
  g_backBufferCopy = &copy_;
  ASSERT_EQ(copy.width, w);
  ASSERT_EQ(copy.height, h);
  const LetterboxRect& box = g_letterboxRect;
  auto pixel = [&](int32_t x, int32_t y) { return large[static_cast<size_t>(y) * w + x]; };
  EXPECT_EQ(pixel(box.x + box.width / 2, box.y + box.height / 2), 0xE08030u);
  EXPECT_EQ(pixel(box.x + 2, box.y + 2), 0xE08030u);
  EXPECT_EQ(pixel(box.x + box.width - 3, box.y + box.height - 3), 0xE08030u);
  // A desktop no wider in proportion than the game has no side bars, and then there is nothing to
  // check here.
  if (box.x > 0) {
    EXPECT_EQ(pixel(box.x - 1, h / 2), 0u);
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(pixel(box.x + box.width, h / 2), 0u);
  }
  ASSERT_EQ(SetDirect3DFullScreen(0), 1);
  Pump();
  EXPECT_EQ(g_fullScreen, 0);
  EXPECT_EQ(g_letterboxRect.width, kWidth);
  EXPECT_EQ(g_letterboxRect.height, kHeight);
}

TEST_F(Presenters, GdiFullScreenWithoutAModeStaysWindowedAndSaysSo) {
  Start(false, 24);
  // A mode of 0 by 0 stands for no fitting display mode, so the switch must be refused and the
  // window keep its size.
  g_displayModeWidth = g_displayModeHeight = 0;
  EXPECT_EQ(SetDirectDrawFullScreen(1), 0);
  Pump();
  EXPECT_EQ(g_fullScreen, 0);
  RECT client;
  GetClientRect(g_frameWindow, &client);
  EXPECT_EQ(client.right, kWidth);
  EXPECT_EQ(client.bottom, kHeight);
  // Leaving full screen while already windowed counts as success.
  EXPECT_EQ(SetDirectDrawFullScreen(0), 1);
}

// A script thread replaces the view page's plane over and over while the GUI thread
// paints it (GDI), or updates while the GUI thread resizes the frame (Direct3D).
TEST_F(Presenters, GdiPaintsWhileAnotherThreadReplacesTheViewPage) {
  Start(false, 24);
  ViewPlane(24, 1);
  std::atomic<bool> stop{false};
  std::thread replacer([&] {
    for (uint32_t i = 0; !stop; ++i) {
      // Alternating depths change the row length, 192 bytes against 64, and the need for a
      // palette, so a paint that mixed two planes would use the wrong layout. No pixels are
      // compared: the test passes if painting and replacing run to the end together.
      Plane* plane = CreateDibPlane(kWidth, kHeight, i % 2 ? 24 : 8);
      ReplaceSlotPlane(GetViewPage(), plane);
    }
  });
  for (int i = 0; i < 300; ++i) {
    InvalidateRect(g_viewWindow, nullptr, FALSE);
    // Sends WM_PAINT at once on this thread, so each of the 300 rounds paints and doesn't merge
    // with the next.
    UpdateWindow(g_viewWindow);
  }
  // Must come before join, which would otherwise wait forever. The thread uses this test's locals
  // by reference, so it has to end before they do.
  stop = true;
  replacer.join();
}

TEST_F(Presenters, Direct3DUpdatesWhileTheFrameIsResized) {
  g_resize = 1;
  Start(true, 24);
  ViewPlane(24, 1);
  std::atomic<bool> stop{false};
  std::atomic<int> updates{0};
  std::thread updater([&] {
    const RECT part = {1, 1, 20, 20};
    while (!stop) {
      // Alternates between the whole page and a 19 by 19 part, so both kinds of update meet the
      // resizing.
      UpdateScreen(updates % 2 ? &part : nullptr);
      ++updates;
    }
  });
  for (int i = 0; i < 6; ++i) {
    // Asks for frame sizes from 100 by 80 up to 285 by 195.
    SetWindowPos(g_frameWindow, nullptr, 0, 0, 100 + i * 37, 80 + i * 23,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  stop = true;
  updater.join();
  EXPECT_GT(updates.load(), 0);
  // Still presenting afterwards.
  const int copies = copy_.copies;
  // Checks that one more update presents exactly once, now that the other thread has stopped and
  // can't add copies of its own.
  EXPECT_EQ(UpdateScreen(nullptr), 1);
  EXPECT_EQ(copy_.copies, copies + 1);
}
}  // namespace
