/*
 * Checks the built-ins that hand typed characters and clipboard text to a script. For typing, Type
 * fills the host's character ring directly and key_get takes the bytes out one at a time. The
 * clipboard tests use the real system clipboard, so they replace its contents, and a program that
 * holds it open meanwhile can change the results.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "host/frame_window.h"
#include "script/builtins/builtin.h"

namespace {
// The write index only counts up and is reduced to a slot on access, so more than CHAR_RING_SIZE
// bytes in one call overwrite the first ones.
void Type(const std::string& bytes) {
  for (unsigned char c : bytes) {
    g_charRing[g_charRingWrite % CHAR_RING_SIZE] = c;
    g_charRingWrite = g_charRingWrite + 1;
  }
}

TEST(TypedCharacters, SignedBytesInOrder) {
  EXPECT_EQ(Builtin_key_init(nullptr), 1);
  EXPECT_EQ(Builtin_key_get(nullptr), 0) << "empty";
  Type("a\x82\xa0Z");  // "a", the two bytes of "あ", "Z"
  EXPECT_EQ(Builtin_key_get(nullptr), 'a');
  // As signed bytes, 0x82 is -126 and 0xA0 is -96.
  EXPECT_EQ(Builtin_key_get(nullptr), static_cast<int8_t>(0x82)) << "a lead byte comes out negative";
  EXPECT_EQ(Builtin_key_get(nullptr), static_cast<int8_t>(0xA0));
  Type("q");
  EXPECT_EQ(Builtin_key_init(nullptr), 1);
  EXPECT_EQ(Builtin_key_get(nullptr), 0) << "key_init drops what waits";
}

int32_t ClipRead(char* buffer, int32_t size) {
  uint32_t args[2] = {reinterpret_cast<uintptr_t>(buffer), static_cast<uint32_t>(size)};
  return Builtin_clip_read(args);
}

int32_t ClipWrite(const char* text) {
  uint32_t args[1] = {reinterpret_cast<uintptr_t>(text)};
  return Builtin_clip_write(args);
}

TEST(Clipboard, WriteAndReadBack) {
  // The result counts bytes without the terminator: seven two-byte characters and the five bytes
  // of " text" make 14 + 5 = 19.
  EXPECT_EQ(ClipWrite("クリップボード text"), 19);
  char buffer[64];
  // A non-zero filler, so that a missing terminator would show in the string comparison.
  std::memset(buffer, 0x55, sizeof buffer);
  EXPECT_EQ(ClipRead(buffer, sizeof buffer), 20) << "the terminator counts";
  EXPECT_STREQ(buffer, "クリップボード text");
  EXPECT_EQ(ClipWrite(""), 0);
  EXPECT_EQ(ClipWrite(nullptr), 0);
}

// The results follow the smaller of text length + 1 and size - 1. "ab" into 4 gives 3 with its
// terminator counted, while "abc" into 4 also gives 3, now without it.
TEST(Clipboard, ReadCutsToTheBuffer) {
  const struct {
    const char* text;
    int32_t size;
    int32_t result;
    const char* read;
  } cases[] = {
      {"abcdef", 4, 3, "abc"},
      {"ab", 4, 3, "ab"},
      {"abc", 4, 3, "abc"},
      {"abcdef", 1, 0, ""},
  };
  for (const auto& c : cases) {
    ASSERT_GT(ClipWrite(c.text), 0);
    char buffer[8];
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(ClipRead(buffer, c.size), c.result) << c.text << " into " << c.size;
    EXPECT_STREQ(buffer, c.read);
    EXPECT_EQ(buffer[c.size], 0x55) << "nothing written past the buffer";
  }
  char buffer[4];
  EXPECT_EQ(ClipRead(buffer, 0), 0);
  EXPECT_EQ(ClipRead(buffer, -1), 0);
  EXPECT_EQ(ClipRead(nullptr, 4), 0);
}

// Runs on its own thread with its own window, so that opening the clipboard from the test's thread
// fails meanwhile. The same thread must close the clipboard and destroy the window.
DWORD WINAPI HoldClipboard(void* param) {
  auto* events = static_cast<HANDLE*>(param);
  HWND window = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  OpenClipboard(window);
  SetEvent(events[0]);
  WaitForSingleObject(events[1], INFINITE);
  CloseClipboard();
  DestroyWindow(window);
  return 0;
}

TEST(Clipboard, ResultCodes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  char buffer[8];
  EXPECT_EQ(ClipRead(buffer, sizeof buffer), -3) << "no text on the clipboard";

  // Another thread holds the clipboard open.
  ASSERT_GT(ClipWrite("held"), 0);
  HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE events[2] = {opened, done};
  HANDLE holder = CreateThread(nullptr, 0, HoldClipboard, events, 0, nullptr);
  WaitForSingleObject(opened, INFINITE);
  // The text "held" is already there, so -2 means that the clipboard could not be opened, as
  // opposed to -3 for no text.
  EXPECT_EQ(ClipRead(buffer, sizeof buffer), -2);
  EXPECT_EQ(ClipWrite("other"), -2);
  SetEvent(done);
  WaitForSingleObject(holder, INFINITE);
  CloseHandle(holder);
  CloseHandle(opened);
  CloseHandle(done);
  // Four characters and the terminator; the refused "other" has replaced nothing.
  EXPECT_EQ(ClipRead(buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "held");
}
}  // namespace
