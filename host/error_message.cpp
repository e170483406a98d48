#include "host/error_message.h"

#include <windows.h>

#include "host/settings.h"
#include "host/frame_window.h"

// Placeholder until the error messages land: formats with the bounded C formatter.
int ShowErrorMessage(uint32_t level, const char* format, ...) {
  if (static_cast<uint32_t>(g_errorLevel) < level) return g_errorLevel;
  char text[1025];
  va_list args;
  va_start(args, format);
  wvsprintfA(text, format, args);
  va_end(args);
  text[255] = 0;
  return MessageBoxA(g_frameWindow, text, "ERROR : Error", MB_OK);
}
