/*
 * Brings up what the sound tests share and tears it down again. Once per suite, COM, a frame
 * window that is never shown, an emptied scratch folder and DirectSound are set up in that order;
 * around each test, the global settings return to 0 and the slots are freed. The buffer helpers
 * look straight into g_soundSlots, past the sound functions under test.
 */
#include "tests/media/sound_test_support.h"

#include <cstring>

#include "host/frame_window.h"
#include "host/settings.h"
#include "media/devices.h"
#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/support/game_runner.h"

namespace {
// Set once per suite; Write depends on it.
std::string g_scratch;

// The file name between the last backslash and the first dot, so each test program gets a folder
// of its own.
std::string ProgramName() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  name = name.substr(name.find_last_of('\\') + 1);
  return name.substr(0, name.find('.'));
}
}  // namespace

void SoundTest::SetUpTestSuite() {
  CoInitialize(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SoundTestFrame";
  RegisterClassA(&wc);
  g_frameWindow = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr,
                                  nullptr, wc.hInstance, nullptr);
  g_scratch = HostPath(GAME_BINARY_DIR "/scratch/") + ProgramName();
  DeleteFolderTree(g_scratch);
  CreateFolderTree(g_scratch);
  g_fileSystem = 3;
  ASSERT_EQ(InitDirectSound(), 1) << "DirectSound does not start: is the ALSA device set up?";
}

void SoundTest::TearDownTestSuite() {
  ReleaseDirectSound();
  DestroyWindow(g_frameWindow);
  g_frameWindow = nullptr;
  CoUninitialize();
}

void SoundTest::SetUp() {
  g_soundMarginMs = 0;
  g_globalSound = 0;
  g_errorLevel = 0;
}

void SoundTest::TearDown() { EXPECT_EQ(FreeSound(-1), 1); }

std::string SoundTest::Write(const std::string& name, const std::string& bytes) {
  const std::string path = g_scratch + "\\" + name;
  // A second write under the same name replaces the file.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

// Empty when the slot has no buffer or DirectSound refuses a call.
std::string BufferBytes(int slot) {
  IDirectSoundBuffer8* buffer = g_soundSlots[slot].buffer;
  DSBCAPS caps = {};
  caps.dwSize = sizeof caps;
  if (!buffer || FAILED(buffer->GetCaps(&caps))) return {};
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  if (FAILED(buffer->Lock(0, caps.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0)))
    return {};
  std::string bytes(static_cast<const char*>(first), firstBytes);
  // Lock hands out a second piece only when the range wraps around the buffer's end.
  if (second) bytes.append(static_cast<const char*>(second), secondBytes);
  buffer->Unlock(first, firstBytes, second, secondBytes);
  return bytes;
}

DWORD BufferFlags(int slot) {
  DSBCAPS caps = {};
  caps.dwSize = sizeof caps;
  IDirectSoundBuffer8* buffer = g_soundSlots[slot].buffer;
  return buffer && SUCCEEDED(buffer->GetCaps(&caps)) ? caps.dwFlags : 0;
}
