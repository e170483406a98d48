// The plane table: 1024 slots that scripts name by plane number (an unsigned 32-bit
// value), each holding a plane or null and an optional attachment; the two pages; and
// graphics start and stop. Every graphics builtin resolves its plane numbers through
// GetPlane and GetAttachedPlane.
//
// A slot's plane is deleted or replaced only through ReplaceSlotPlane, so that one lock
// around it keeps a paint of the view page from reading a deleted plane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/planes/plane.h"

constexpr uint32_t PLANE_SLOTS = 1024;

// An attachment names a slot, not a plane: the attached plane is whatever that slot
// holds when a blit reads it.
struct PlaneSlot {
  Plane* plane;
  PlaneSlot* attachment;
};
extern PlaneSlot g_planes[PLANE_SLOTS];

// Plane numbers of the page shown on screen and of the page sprites draw onto.
extern uint32_t g_viewPage;
extern uint32_t g_activePage;

// What ginfo writes into script memory, 24 bytes little-endian; all zero for an empty
// slot. Addresses are 32-bit script addresses.
struct PlaneInfo {
  int32_t width;
  int32_t height;
  int32_t bitCount;
  uint32_t top;      // address of pixel (0, 0); 0 when width or height is 0
  int32_t rowStep;   // minus the stride: added to go one row down
  uint32_t palette;  // the palette entries, just past the header for planes above 8 bits
};
static_assert(sizeof(PlaneInfo) == 24, "PlaneInfo is 24 bytes");
static_assert(offsetof(PlaneInfo, width) == 0 && offsetof(PlaneInfo, height) == 4 &&
                  offsetof(PlaneInfo, bitCount) == 8 && offsetof(PlaneInfo, top) == 12 &&
                  offsetof(PlaneInfo, rowStep) == 16 && offsetof(PlaneInfo, palette) == 20,
              "PlaneInfo fields lie where scripts read them");
// Fills the record for slot n (zeros for an empty slot or a number above 1023).
void GetPlaneInfo(uint32_t n, PlaneInfo* info);

// The plane of slot n; null when n > 1023 or the slot is empty.
Plane* GetPlane(uint32_t n);
// The plane of the slot that slot n's attachment names; null when n > 1023, there is no
// attachment or that slot is empty.
Plane* GetAttachedPlane(uint32_t n);
// The highest empty slot, searched from 1023 down; -1 when every slot is taken.
int32_t FindFreePlaneSlot();

// Deletes the plane of slot n (n below 1024), if any, and stores plane (null included)
// in its place, under the graphics lock (SetPlaneLock). Attachments and pages are left as
// they are.
void ReplaceSlotPlane(uint32_t n, Plane* plane);
// The presenters' graphics lock, which the GDI paint of the view page holds while it reads
// the page's plane: the presenter registers it with
// `const bool kLocksPlanes = SetPlaneLock(LockGraphics, UnlockGraphics);`. Without it
// (the plane core alone) replacement takes no lock.
using PlaneLockHook = void (*)();
bool SetPlaneLock(PlaneLockHook lock, PlaneLockHook unlock);
// The plane-number rule of every builtin that makes a plane (galloc, gload): a target
// below 1024 is a slot, whose plane is deleted at once, even a page's; any other value is
// the address of an i32 that receives FindFreePlaneSlot. The slot to fill, or -1 when no
// slot is free (nothing is shown).
int32_t TakePlaneSlot(uint32_t target);

// galloc: a new plane in the target's slot (TakePlaneSlot). 1, or 0 when no slot is free
// or the plane cannot be made; then "CreatePlane : 仮想画面の作成に失敗しました。" is
// shown and the slot is left empty.
int CreatePlane(uint32_t target, int32_t width, int32_t height, int32_t bit_count);
// gfree: deletes the slot's plane unless the slot is a page, and clears its attachment
// either way. 1, or 0 for n above 1023.
int FreePlane(uint32_t n);
// ginit: FreePlane for every slot.
void FreeAllPlanes();
// Fills a rectangle of slot n's plane (the whole plane for null) with a raw pixel value
// through FillPlaneRect; its result, or 0 for an empty slot.
int ClearPlane(uint32_t n, const Rect* rect, uint32_t value);
// FillPlaneRect(plane, x, y, w, h, raw value) -> 1, or 0 when nothing was filled, belongs
// to the copy subsystem, which lies above the planes: its module registers it here, with
// `const bool kFillsPlanes = SetPlaneFill(FillPlaneRect);` beside its definition
// (graphics/copy/copy_plain.cpp). Without it ClearPlane returns 0.
using PlaneFill = int32_t (*)(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h,
                              uint32_t value);
bool SetPlaneFill(PlaneFill fill);
// Fills a rectangle of a plane through the registered fill: its result, or 0 without one
// (text backgrounds reach FillPlaneRect this way).
int FillPlane(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value);
// gattach and gdetach: 1, or 0 when a number is above 1023.
int AttachPlane(uint32_t n, uint32_t m);
int DetachPlane(uint32_t n);
// setorg: keeps the values; nothing reads them.
int SetOrigin(int32_t x, int32_t y);

uint32_t GetViewPage();
uint32_t GetActivePage();
// vpage and apage: 1, or 0 for an empty slot (silently) or a number above 1023 (with the
// message). Setting a page neither presents nor redraws anything.
int SetViewPage(uint32_t n);
int SetActivePage(uint32_t n);

// Shows a ready text at level 1, never as a format; 0.
int ReportMessage(const char* text);

// Graphics start: stop, the default palettes, pages 0, plane 0 of the screen settings'
// size and depth, cleared. 1, or 0 when the GDI palette or plane 0 cannot be had.
int InitGraphics();
// Graphics stop: every slot emptied and every attachment cleared, the pages' included,
// and the GDI palette deleted. 1.
int ShutdownGraphics();
