#include "host/error_message.h"

#include <windows.h>

#include <cstdarg>
#include <string>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/text.h"
#include "script/builtins/builtin.h"

namespace {
const char kErrorCaption[] = "ERROR : Error";

// A message of this level is shown when Error, read unsigned, is at least the level: a
// negative Error shows everything.
bool LevelShown(uint32_t level) { return static_cast<uint32_t>(g_errorLevel) >= level; }

int ShowErrorBox(const char* text) {
  return MessageBoxA(g_frameWindow, text, kErrorCaption, MB_OK);
}
}  // namespace

int ShowErrorMessage(uint32_t level, const char* format, ...) {
  if (!LevelShown(level)) return g_errorLevel;
  // wvsprintf writes at most 1024 bytes and takes no size, so the text is formatted in
  // full and cut afterwards, never in the middle of a double-byte character.
  char text[1025];
  text[1024] = 0;
  va_list args;
  va_start(args, format);
  wvsprintfA(text, format ? format : "", args);
  va_end(args);
  text[CharBoundary(text, 255)] = 0;
  return ShowErrorBox(text);
}

int ShowErrorText(uint32_t level, const char* text) {
  if (!LevelShown(level)) return g_errorLevel;
  if (!text) text = "";
  const size_t length = CharBoundary(text, 8192);
  if (text[length] == 0) return ShowErrorBox(text);
  return ShowErrorBox(std::string(text, length).c_str());
}

int32_t Builtin_mbox(uint32_t* args) {
  return MessageBoxA(g_frameWindow, ArgPtr(args, 2), ArgPtr(args, 1), ArgWord(args, 0));
}

int32_t Builtin_caption(uint32_t* args) {
  return SetWindowTextA(g_frameWindow, ArgPtr(args, 0)) ? 1 : 0;
}
