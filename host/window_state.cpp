// The state of the frame and view windows that their procedures write and every part of
// the runtime may read: the windows, the client size, the cursor, the mouse and the ring
// of typed characters.
#include "host/frame_window.h"

HWND g_frameWindow;
HWND g_viewWindow;
HWND g_debugWindow;
uint32_t g_windowStyle;
int32_t g_clientWidth;
int32_t g_clientHeight;
int32_t g_closing;
int32_t g_devicesStopping;
HCURSOR g_cursor;
UINT g_wheelMessage;
volatile int32_t g_windowActive = 1;
volatile int32_t g_mouseButtons;
int32_t g_mouseCaptured;
volatile int32_t g_mousePresses[3];
volatile int32_t g_mouseDoubleClicks[3];
volatile int32_t g_mouseWheel;
volatile uint8_t g_charRing[CHAR_RING_SIZE];
volatile uint32_t g_charRingWrite;
uint32_t g_charRingRead;

bool ReadCharRing(uint8_t* c) {
  const uint32_t write = g_charRingWrite;
  if (write - g_charRingRead > CHAR_RING_SIZE - 1) g_charRingRead = write - (CHAR_RING_SIZE - 1);
  if (g_charRingRead == write) return false;
  *c = g_charRing[g_charRingRead % CHAR_RING_SIZE];
  ++g_charRingRead;
  return true;
}

void ClearCharRing() { g_charRingRead = g_charRingWrite; }
