// The sound tests under Wine: the test thread is the GUI thread, with a window of its own
// as the frame window, COM, and DirectSound on the ALSA device of the test environment.
// Sound files are written at test time into a scratch folder of the test program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

class SoundTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;  // frees every slot

  // Writes the bytes as a file of the scratch folder; its path.
  static std::string Write(const std::string& name, const std::string& bytes);
};

// The whole PCM held by a slot's buffer, read through Lock.
std::string BufferBytes(int slot);
// The flags DirectSound reports for a slot's buffer.
DWORD BufferFlags(int slot);
// Waits up to timeout_ms, dispatching messages, until the condition holds; whether it does.
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeout_ms) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
  return true;
}
