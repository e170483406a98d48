// The Direct3D 9 presenter: the view page goes into one managed X8R8G8B8 texture of the
// screen's size, drawn as a letterboxed quad into the frame window.
#include <d3d9.h>

#include <cstring>

#include "graphics/blend/tables.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/presenter.h"
#include "graphics/planes/upload_rows.h"
#include "host/error_message.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"

LetterboxRect g_letterboxRect;
int32_t g_desktopWidth;
int32_t g_desktopHeight;
volatile int32_t g_fullUpload;
IDirect3D9*(WINAPI* g_createDirect3D)(UINT) = Direct3DCreate9;
volatile int32_t g_simulateDeviceLoss;
BackBufferCopy* volatile g_backBufferCopy;

namespace {
IDirect3D9* g_d3d;
IDirect3DDevice9* g_d3dDevice;
IDirect3DTexture9* g_screenTexture;
CRITICAL_SECTION g_d3dLock;
bool g_d3dLockReady;
volatile int32_t g_deviceLost;
int32_t g_clearFrames;
RECT g_savedWindowRect;

// The simulated loss, step by step: the present that reports it, then the cooperative-level
// test that reports a device to be reset; after that the device's own answers.
enum SimulatedLoss { LOSS_NONE, LOSS_AT_PRESENT, LOSS_NOT_RESET };

// The quad's vertices: transformed position with reciprocal w, one texture coordinate.
struct ScreenVertex {
  float x, y, z, rhw, u, v;
};
static_assert(sizeof(ScreenVertex) == 24, "the vertex stride is 24 bytes");
constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;

template <typename T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The parameters of creation and of every reset: windowed, one back buffer in the
// desktop's format sized by the window, discarded on present, presented at once.
D3DPRESENT_PARAMETERS DeviceParameters() {
  D3DPRESENT_PARAMETERS parameters;
  std::memset(&parameters, 0, sizeof parameters);
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = g_frameWindow;
  parameters.Windowed = TRUE;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

// The Direct3D object, the device (four attempts) and the cleared texture, then the
// states. Each failure shows its text, releases what was made and returns 0.
int CreateDirect3DObjects() {
  g_d3d = g_createDirect3D(D3D_SDK_VERSION);
  if (!g_d3d) {
    ShowErrorMessage(1, "Direct3Dの初期化に失敗しました");
    return 0;
  }
  static const struct {
    D3DDEVTYPE type;
    DWORD vertexProcessing;
  } kAttempts[] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                   {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                   {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                   {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
  for (const auto& attempt : kAttempts) {
    D3DPRESENT_PARAMETERS parameters = DeviceParameters();
    if (SUCCEEDED(g_d3d->CreateDevice(0, attempt.type, g_frameWindow,
                                      attempt.vertexProcessing | D3DCREATE_MULTITHREADED,
                                      &parameters, &g_d3dDevice)) &&
        g_d3dDevice)
      break;
    g_d3dDevice = nullptr;
  }
  if (!g_d3dDevice) {
    Release(g_d3d);
    ShowErrorMessage(1, "Direct3Dデバイスの生成に失敗しました");
    return 0;
  }
  if (FAILED(g_d3dDevice->CreateTexture(g_screenWidth, g_screenHeight, 1, 0, D3DFMT_X8R8G8B8,
                                        D3DPOOL_MANAGED, &g_screenTexture, nullptr)) ||
      !g_screenTexture) {
    g_screenTexture = nullptr;
    Release(g_d3dDevice);
    Release(g_d3d);
    ShowErrorMessage(1, "テクスチャの生成に失敗しました");
    return 0;
  }
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(g_screenTexture->LockRect(0, &locked, nullptr, 0))) {
    std::memset(locked.pBits, 0, static_cast<size_t>(locked.Pitch) * g_screenHeight);
    g_screenTexture->UnlockRect(0);
  }
  SetupDirect3DStates();
  g_deviceLost = 0;
  return 1;
}

void ReleaseDirect3DObjects() {
  Release(g_screenTexture);
  Release(g_d3dDevice);
  Release(g_d3d);
}

HRESULT TestCooperativeLevel() {
  if (g_simulateDeviceLoss == LOSS_NOT_RESET) {
    g_simulateDeviceLoss = LOSS_NONE;
    return D3DERR_DEVICENOTRESET;
  }
  return g_d3dDevice->TestCooperativeLevel();
}

HRESULT PresentBackBuffer() {
  const HRESULT result = g_d3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
  if (g_simulateDeviceLoss == LOSS_AT_PRESENT) {
    g_simulateDeviceLoss = LOSS_NOT_RESET;
    return D3DERR_DEVICELOST;
  }
  return result;
}

// The test hook's copy of the back buffer, through a system-memory surface.
void CopyBackBuffer(BackBufferCopy* copy) {
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* memory = nullptr;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(g_d3dDevice->GetRenderTarget(0, &target)) && SUCCEEDED(target->GetDesc(&desc)) &&
      SUCCEEDED(g_d3dDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                         D3DPOOL_SYSTEMMEM, &memory, nullptr)) &&
      SUCCEEDED(g_d3dDevice->GetRenderTargetData(target, memory)) &&
      SUCCEEDED(memory->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    const int32_t width = static_cast<int32_t>(desc.Width), height = static_cast<int32_t>(desc.Height);
    copy->width = width;
    copy->height = height;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width && y * width + x < copy->capacity; ++x) {
        uint32_t texel;
        std::memcpy(&texel, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        copy->pixels[y * width + x] = texel & 0xFFFFFF;
      }
    ++copy->copies;
    memory->UnlockRect();
  }
  Release(memory);
  Release(target);
}

// The quad over the letterbox, half a pixel up and left so that texel centres meet pixel
// centres.
void DrawScreenQuad() {
  const float left = static_cast<float>(g_letterboxRect.x) - 0.5f;
  const float top = static_cast<float>(g_letterboxRect.y) - 0.5f;
  const float right = static_cast<float>(g_letterboxRect.x + g_letterboxRect.width) - 0.5f;
  const float bottom = static_cast<float>(g_letterboxRect.y + g_letterboxRect.height) - 0.5f;
  const ScreenVertex quad[4] = {{left, top, 0, 1, 0, 0},
                                {right, top, 0, 1, 1, 0},
                                {right, bottom, 0, 1, 1, 1},
                                {left, bottom, 0, 1, 0, 1}};
  g_d3dDevice->BeginScene();
  g_d3dDevice->SetTexture(0, g_screenTexture);
  g_d3dDevice->SetFVF(kScreenVertexFormat);
  g_d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
  g_d3dDevice->EndScene();
}
}  // namespace

void LockDirect3D() {
  if (g_d3dLockReady) EnterCriticalSection(&g_d3dLock);
}

void UnlockDirect3D() {
  if (g_d3dLockReady) LeaveCriticalSection(&g_d3dLock);
}

int InitDirect3D() {
  if (!g_d3dLockReady) {
    InitializeCriticalSection(&g_d3dLock);
    g_d3dLockReady = true;
  }
  LockDirect3D();
  const int result = CreateDirect3DObjects();
  UnlockDirect3D();
  return result;
}

int ReleaseDirect3D() {
  LockDirect3D();
  ReleaseDirect3DObjects();
  UnlockDirect3D();
  if (g_d3dLockReady) {
    g_d3dLockReady = false;
    DeleteCriticalSection(&g_d3dLock);
  }
  return 1;
}

// Reset and re-creation take the lock (recursive, so a present that recovers the device
// may call them): the frame's size handler resets on the GUI thread while a script thread
// may be uploading or presenting.
int ResetDirect3D() {
  if (!g_d3dDevice) return 0;
  LockDirect3D();
  int result = 1;
  D3DPRESENT_PARAMETERS parameters = DeviceParameters();
  if (g_d3dDevice && SUCCEEDED(g_d3dDevice->Reset(&parameters)))
    SetupDirect3DStates();
  else
    result = RecreateDirect3D();
  g_fullUpload = 1;
  UnlockDirect3D();
  return result;
}

int RecreateDirect3D() {
  LockDirect3D();
  ReleaseDirect3DObjects();
  const int result = CreateDirect3DObjects();
  UnlockDirect3D();
  return result;
}

int SetupDirect3DStates() {
  if (g_d3dDevice) {
    g_d3dDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    g_d3dDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_d3dDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    g_d3dDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    g_d3dDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    g_d3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    g_d3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    g_d3dDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    g_d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    g_d3dDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  g_letterboxRect = ComputeLetterbox(g_fullScreen != 0, g_fixedAspectRatio != 0, g_screenWidth,
                                     g_screenHeight, g_clientWidth, g_clientHeight,
                                     g_desktopWidth, g_desktopHeight);
  return 1;
}

int UploadPlaneToTexture(Plane* plane, const RECT* rect) {
  if (g_deviceLost) return 0;
  LockDirect3D();
  int result = 0;
  RECT area = {0, 0, GetPlaneWidth(plane), GetPlaneHeight(plane)};
  const RECT screen = {0, 0, g_screenWidth, g_screenHeight};
  D3DLOCKED_RECT locked;
  if (g_screenTexture && plane && (g_fullUpload || !rect || IntersectRect(&area, &area, rect)) &&
      IntersectRect(&area, &area, &screen) &&
      SUCCEEDED(g_screenTexture->LockRect(0, &locked, &area, 0))) {
    const UploadTables tables = {g_rgb555ToRgb, g_activePalette};
    UploadRows(GetPlanePixelAddress(plane, area.left, area.top), -plane->stride,
               static_cast<uint8_t*>(locked.pBits), locked.Pitch, area.right - area.left,
               area.bottom - area.top, GetPlaneBitCount(plane) / 8, tables,
               g_multiThreading != 0);
    g_screenTexture->UnlockRect(0);
    g_fullUpload = 0;
    result = 1;
  }
  UnlockDirect3D();
  return result;
}

void PresentDirect3D() {
  if (!g_d3dDevice) return;
  LockDirect3D();
  if (!g_d3dDevice) {
    // A failed re-creation on another thread left no device.
  } else if (g_deviceLost) {
    // Nothing is drawn while the device is lost: once it can be reset, it is.
    const HRESULT level = TestCooperativeLevel();
    if (level == D3D_OK)
      g_deviceLost = 0;
    else if (level == D3DERR_DEVICENOTRESET && ResetDirect3D())
      g_deviceLost = 0;
  } else {
    if (g_screenTexture) {
      // The first presents after entering full screen clear the bars around the
      // letterbox, one present each, so that every back buffer is cleared once.
      if (g_clearFrames > 0) {
        g_d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        --g_clearFrames;
      }
      DrawScreenQuad();
    } else {
      g_d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
    if (BackBufferCopy* copy = g_backBufferCopy) CopyBackBuffer(copy);
    if (PresentBackBuffer() == D3DERR_DEVICELOST) g_deviceLost = 1;
  }
  UnlockDirect3D();
}

int SetDirect3DFullScreen(int on) {
  on = on != 0;
  if (on == (g_fullScreen != 0)) return 1;
  ShowWindow(g_frameWindow, SW_HIDE);
  if (on) {
    g_fullScreen = 1;
    g_clearFrames = 2;
    GetWindowRect(g_frameWindow, &g_savedWindowRect);
    SetWindowLongA(g_frameWindow, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
    g_desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    g_desktopHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(g_frameWindow, nullptr, 0, 0, g_desktopWidth, g_desktopHeight,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
  } else {
    g_fullScreen = 0;
    SetWindowLongA(g_frameWindow, GWL_STYLE, static_cast<LONG>(g_windowStyle));
    const RECT& r = g_savedWindowRect;
    SetWindowPos(g_frameWindow, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  ShowWindow(g_frameWindow, SW_SHOW);
  SetForegroundWindow(g_frameWindow);
  return 1;
}
