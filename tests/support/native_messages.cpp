/*
 * Formats each message and appends it to a shared list under a lock. NativeMessages returns the
 * list itself without locking, so read it only while no other thread reports or clears.
 */
#include "tests/support/native_messages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host/error_message.h"

namespace {
std::mutex g_lock;
std::vector<NativeMessage> g_messages;
}  // namespace

int ShowErrorMessage(uint32_t level, const char* format, ...) {
  char text[1025];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  text[255] = 0;
  std::lock_guard<std::mutex> hold(g_lock);
  g_messages.push_back(NativeMessage{level, text});
  return 0;
}

const std::vector<NativeMessage>& NativeMessages() { return g_messages; }

void ClearNativeMessages() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_messages.clear();
}
