// The mouse-position and cursor builtins. They work on this thread without a request:
// the GUI thread keeps the button state and the press, double-click and wheel counters
// (single words, read without a lock), and each script thread remembers what its last
// getpoint saw, so that every thread sees each press once.
#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "script/builtins/builtin.h"
#include "script/builtins/cursor_builtins.h"
#include "script/builtins/input_records.h"
#include "script/vm/thread_slots.h"

namespace {
struct InputSnapshot {
  int32_t presses[3];
  int32_t double_clicks[3];
  int32_t wheel;
};

InputSnapshot TakeSnapshot() {
  InputSnapshot now;
  for (int k = 0; k < 3; ++k) {
    now.presses[k] = g_mousePresses[k];
    now.double_clicks[k] = g_mouseDoubleClicks[k];
  }
  now.wheel = g_mouseWheel;
  return now;
}

// What each thread's last getpoint saw. A new thread starts from the counters as they are,
// so its first getpoint reports what happened since it started, not what its slot's
// previous thread left unseen.
SlotState<InputSnapshot> g_inputSnapshots;
void StartSnapshot(int slot) { g_inputSnapshots[slot] = TakeSnapshot(); }
const bool kStartsSnapshots = AddSlotStartedHook(StartSnapshot);

int32_t ScaleDivide(int32_t value, int32_t multiplier, int32_t divisor) {
  return static_cast<int32_t>(static_cast<int64_t>(value) * multiplier / divisor);
}

// The cursor position in screen-plane coordinates; false when it cannot be mapped.
bool ReadCursorPosition(POINT* out) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  if (g_viewWindow) {
    ScreenToClient(g_viewWindow, &p);
    *out = p;
    return true;
  }
  ScreenToClient(g_frameWindow, &p);
  return MapClientToScreenPlane(p.x, p.y, out);
}
}  // namespace

bool MapClientToScreenPlane(int32_t px, int32_t py, POINT* out) {
  const LetterboxRect& box = g_letterboxRect;
  // A minimised or empty client area leaves a letterbox of no size.
  if (box.width <= 0 || box.height <= 0) return false;
  out->x = ScaleDivide(px - box.x, g_screenWidth, box.width);
  out->y = ScaleDivide(py - box.y, g_screenHeight, box.height);
  return true;
}

bool MapScreenPlaneToClient(int32_t x, int32_t y, POINT* out) {
  const LetterboxRect& box = g_letterboxRect;
  if (box.width <= 0 || box.height <= 0 || g_screenWidth <= 0 || g_screenHeight <= 0) return false;
  out->x = ScaleDivide(x, box.width, g_screenWidth) + box.x;
  out->y = ScaleDivide(y, box.height, g_screenHeight) + box.y;
  return true;
}

void ReleaseCursorClip() { ClipCursor(nullptr); }

int32_t Builtin_getpoint(uint32_t* args) {
  InputSnapshot& seen = g_inputSnapshots.Current();
  const InputSnapshot now = TakeSnapshot();
  if (auto* state = ArgPtr<CursorState>(args, 0)) {
    POINT p;
    if (g_windowActive && ReadCursorPosition(&p)) {
      state->x = p.x;
      state->y = p.y;
      state->wheel = now.wheel - seen.wheel;
      uint32_t bits = static_cast<uint32_t>(g_mouseButtons) & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE);
      for (int k = 0; k < 3; ++k) {
        if (now.presses[k] != seen.presses[k]) bits |= 1u << (CURSOR_PRESS_SHIFT + k);
        if (now.double_clicks[k] != seen.double_clicks[k]) bits |= 1u << (CURSOR_DOUBLE_CLICK_SHIFT + k);
      }
      state->bits = bits;
    } else {
      state->x = state->y = -1;
      state->wheel = 0;
      state->bits = 0;
    }
  }
  seen = now;
  return 1;
}

int32_t Builtin_cur_set(uint32_t* args) {
  switch (ArgInt(args, 0)) {
    case 0: g_cursor = nullptr; break;
    case 1: g_cursor = LoadCursorA(nullptr, IDC_ARROW); break;
    default: return 0;
  }
  PostMessageA(g_frameWindow, WM_SETCURSOR, 0, HTCLIENT);
  return 1;
}

bool ComputeCursorClip(const RECT* rect, RECT* out) {
  const RECT screen = {0, 0, g_screenWidth, g_screenHeight};
  RECT clip;
  if (!rect || !IntersectRect(&clip, rect, &screen)) return false;
  POINT origin = {0, 0};
  if (g_viewWindow) {
    ClientToScreen(g_viewWindow, &origin);
  } else {
    POINT top_left, bottom_right;
    if (!MapScreenPlaneToClient(clip.left, clip.top, &top_left) ||
        !MapScreenPlaneToClient(clip.right, clip.bottom, &bottom_right))
      return false;
    clip = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    ClientToScreen(g_frameWindow, &origin);
  }
  OffsetRect(&clip, origin.x, origin.y);
  *out = clip;
  return true;
}

int32_t Builtin_cur_clip(uint32_t* args) {
  RECT clip;
  ClipCursor(ComputeCursorClip(ArgPtr<RECT>(args, 0), &clip) ? &clip : nullptr);
  return 1;
}

int32_t Builtin_cur_setpos(uint32_t* args) {
  POINT p = {ArgInt(args, 0), ArgInt(args, 1)};
  if (g_viewWindow) {
    ClientToScreen(g_viewWindow, &p);
  } else {
    if (!MapScreenPlaneToClient(p.x, p.y, &p)) return 1;
    ClientToScreen(g_frameWindow, &p);
  }
  SetCursorPos(p.x, p.y);
  return 1;
}
