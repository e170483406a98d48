// The plane table, the pages, and graphics start and stop.
#include "graphics/planes/plane_table.h"

#include "graphics/planes/palette.h"
#include "graphics/planes/plane_dump.h"
#include "host/error_message.h"
#include "host/settings.h"

// Keeps the planes by slot number, the two page numbers, and the hooks through which locking and
// filling are supplied from outside. Creation claims a slot, builds the plane and then stores it;
// freeing and shutdown store null by the same route, ReplaceSlotPlane, which deletes the previous
// plane. InitGraphics begins with a shutdown, so a repeated start does not leak the earlier
// planes.
PlaneSlot g_planes[PLANE_SLOTS];
uint32_t g_viewPage;
uint32_t g_activePage;

namespace {
int32_t g_originX, g_originY;
PlaneFill g_planeFill;
PlaneLockHook g_lockPlanes;
PlaneLockHook g_unlockPlanes;

uint32_t ScriptAddress(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
int32_t Difference(int32_t a, int32_t b) {  // a - b, wrapping as the 32-bit words do
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

Plane* GetPlane(uint32_t n) { return n < PLANE_SLOTS ? g_planes[n].plane : nullptr; }

Plane* GetAttachedPlane(uint32_t n) {
  if (n >= PLANE_SLOTS || !g_planes[n].attachment) return nullptr;
  return g_planes[n].attachment->plane;
}

int32_t FindFreePlaneSlot() {
  // n is signed so that the loop can step below 0 and end; an unsigned n would satisfy n >= 0
  // forever.
  for (int32_t n = PLANE_SLOTS - 1; n >= 0; --n)
    if (!g_planes[n].plane) return n;
  return -1;
}

void ReplaceSlotPlane(uint32_t n, Plane* plane) {
  if (n >= PLANE_SLOTS) return;
  if (g_lockPlanes) g_lockPlanes();
  Plane* old = g_planes[n].plane;
  g_planes[n].plane = plane;
  // Storing the plane a slot already holds must not delete it, or the slot would keep a dangling
  // pointer.
  if (old != plane) DeletePlane(old);
  if (g_unlockPlanes) g_unlockPlanes();
}

bool SetPlaneLock(PlaneLockHook lock, PlaneLockHook unlock) {
  g_lockPlanes = lock;
  g_unlockPlanes = unlock;
  return true;
}

int32_t TakePlaneSlot(uint32_t target) {
  if (target < PLANE_SLOTS) {
    ReplaceSlotPlane(target, nullptr);
    return static_cast<int32_t>(target);
  }
  const int32_t slot = FindFreePlaneSlot();
  *reinterpret_cast<int32_t*>(static_cast<uintptr_t>(target)) = slot;
  return slot;
}

int CreatePlane(uint32_t target, int32_t width, int32_t height, int32_t bit_count) {
  const int32_t slot = TakePlaneSlot(target);
  if (slot < 0) return 0;
  // For an address target the script's i32 has already received the slot number, and it keeps that
  // number even if the creation fails here.
  Plane* plane = CreateDibPlane(width, height, bit_count);
  ReplaceSlotPlane(slot, plane);
  if (!plane) return ReportMessage("CreatePlane : 仮想画面の作成に失敗しました。");
  return 1;
}

int FreePlane(uint32_t n) {
  if (n >= PLANE_SLOTS) return 0;
  // A page keeps its plane, so the current pages can still be drawn after FreeAllPlanes.
  if (n != g_viewPage && n != g_activePage) ReplaceSlotPlane(n, nullptr);
  g_planes[n].attachment = nullptr;
  return 1;
}

void FreeAllPlanes() {
  for (uint32_t n = 0; n < PLANE_SLOTS; ++n) FreePlane(n);
}

bool SetPlaneFill(PlaneFill fill) {
  g_planeFill = fill;
  return true;
}

int FillPlane(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
  return plane && g_planeFill ? g_planeFill(plane, x, y, w, h, value) : 0;
}

int ClearPlane(uint32_t n, const Rect* rect, uint32_t value) {
  Plane* plane = GetPlane(n);
  if (!plane) return 0;
  if (!rect) return FillPlane(plane, 0, 0, GetPlaneWidth(plane), GetPlaneHeight(plane), value);
  // The fill takes a size, not corners: left 10 and right 30 give a width of 20.
  return FillPlane(plane, rect->left, rect->top, Difference(rect->right, rect->left),
                   Difference(rect->bottom, rect->top), value);
}

int AttachPlane(uint32_t n, uint32_t m) {
  if (n >= PLANE_SLOTS || m >= PLANE_SLOTS) return 0;
  // The table is a fixed array, so this pointer stays valid while planes in slot m come and go.
  g_planes[n].attachment = &g_planes[m];
  return 1;
}

int DetachPlane(uint32_t n) {
  if (n >= PLANE_SLOTS) return 0;
  g_planes[n].attachment = nullptr;
  return 1;
}

int SetOrigin(int32_t x, int32_t y) {
  g_originX = x;
  g_originY = y;
  return 1;
}

uint32_t GetViewPage() { return g_viewPage; }
uint32_t GetActivePage() { return g_activePage; }

int SetViewPage(uint32_t n) {
  if (n >= PLANE_SLOTS) return ReportMessage("SetViewPage : パラメータが範囲外です。");
  // The slot is checked only now. TakePlaneSlot can empty a page's slot later, so code that
  // resolves a page number must still expect null from GetPlane.
  if (!g_planes[n].plane) return 0;
  g_viewPage = n;
  return 1;
}

int SetActivePage(uint32_t n) {
  if (n >= PLANE_SLOTS) return ReportMessage("SetActivePage : パラメータが範囲外です。");
  if (!g_planes[n].plane) return 0;
  g_activePage = n;
  return 1;
}

int ReportMessage(const char* text) {
  ShowErrorMessage(1, "%s", text);
  return 0;
}

void GetPlaneInfo(uint32_t n, PlaneInfo* info) {
  *info = PlaneInfo{};
  const Plane* plane = GetPlane(n);
  if (!plane) return;
  const int32_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  info->width = width;
  info->height = height;
  info->bitCount = GetPlaneBitCount(plane);
  // Rows are stored bottom up, so pixel (0, 0) begins the last stored row: height 480 and stride
  // 1920 give bits + 479 * 1920 = bits + 919680.
  if (width && height) info->top = ScriptAddress(plane->bits + (height - 1) * plane->stride);
  info->rowStep = -plane->stride;
  info->palette = ScriptAddress(GetPlanePaletteEntries(plane));
}

int InitGraphics() {
  ShutdownGraphics();
  if (!InitPalettes()) return 0;
  g_viewPage = 0;
  g_activePage = 0;
  if (!CreatePlane(0, g_screenWidth, g_screenHeight, g_screenDepth)) return 0;
  const Rect screen{0, 0, g_screenWidth, g_screenHeight};
  ClearPlane(0, &screen, 0);
  SetOrigin(0, 0);
  return 1;
}

int ShutdownGraphics() {
  // The dump must precede the loop, which empties the slots it reads. On the first start the table
  // is still empty, so nothing is written.
  DumpPlanesForTests();
  for (uint32_t n = 0; n < PLANE_SLOTS; ++n) {
    // FreePlane would spare the planes of the two pages, so the slot is emptied directly.
    ReplaceSlotPlane(n, nullptr);
    g_planes[n].attachment = nullptr;
  }
  FreePalettes();
  return 1;
}
