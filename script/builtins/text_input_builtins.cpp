// Typed characters and the clipboard.
#include <windows.h>

#include <cstring>

#include "host/frame_window.h"
#include "script/builtins/builtin.h"

// Gives scripts the typed characters held in a ring and text exchange with the clipboard. The ring
// is emptied or read one byte at a time, while each clipboard call opens the clipboard for the
// frame window and closes it again on every path after a successful open. Negative results tell
// clipboard failures apart.
int32_t Builtin_key_init(uint32_t*) {
  ClearCharRing();
  return 1;
}

int32_t Builtin_key_get(uint32_t*) {
  uint8_t c;
  if (!ReadCharRing(&c)) return 0;
  // The byte is sign-extended, so 0x82 comes back as -126; 0 also stands for an empty ring.
  return static_cast<int8_t>(c);
}

int32_t Builtin_clip_write(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  if (!text || !text[0]) return 0;
  const size_t length = std::strlen(text);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
  if (!memory) return -1;
  if (void* bytes = GlobalLock(memory)) {
    std::memcpy(bytes, text, length + 1);
    GlobalUnlock(memory);
  }
  if (!OpenClipboard(g_frameWindow)) {
    GlobalFree(memory);
    return -2;
  }
  EmptyClipboard();
  // The clipboard owns the memory only when it was taken.
  const bool taken = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!taken) {
    GlobalFree(memory);
    return -2;
  }
  return static_cast<int32_t>(length);
}

int32_t Builtin_clip_read(uint32_t* args) {
  char* buffer = ArgPtr(args, 0);
  const int32_t size = ArgInt(args, 1);
  if (!buffer || size <= 0) return 0;
  if (!IsClipboardFormatAvailable(CF_TEXT)) return -3;
  if (!OpenClipboard(g_frameWindow)) return -2;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) {
    CloseClipboard();
    return -1;
  }
  // Another program may have placed text without its terminator: the end of the block
  // then ends the text.
  const size_t block = GlobalSize(data);
  const void* end = std::memchr(text, 0, block);
  const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : block;
  // n counts the terminator: "abc" gives 4 in a buffer of 10, but 2 in a buffer of 3, where only
  // "ab" fits.
  size_t n = length + 1;
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  const size_t copied = n < length ? n : length;
  std::memcpy(buffer, text, copied);
  buffer[copied] = 0;
  buffer[n] = 0;
  // The block still belongs to the clipboard, so it is unlocked but not freed.
  GlobalUnlock(data);
  CloseClipboard();
  return static_cast<int32_t>(n);
}
