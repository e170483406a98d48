#include "host/dll_table.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "script/builtins/builtin.h"
#include "tests/support/game_runner.h"

namespace {
// The test plug-in lies beside the test program, which is its program folder.
std::string PluginPath() { return HostPath(GAME_BINARY_DIR "/tests/test_plugin.dll"); }

int32_t Load(const char* path) {
  uint32_t args[1] = {reinterpret_cast<uintptr_t>(path)};
  return Builtin_dll_load(args);
}

void* Proc(int32_t slot, const char* name) {
  uint32_t args[2] = {static_cast<uint32_t>(slot), reinterpret_cast<uintptr_t>(name)};
  return reinterpret_cast<void*>(static_cast<uintptr_t>(Builtin_dll_proc(args)));
}

int32_t Unload(int32_t slot) {
  uint32_t args[1] = {static_cast<uint32_t>(slot)};
  return Builtin_dll_unload(args);
}

// A scratch folder as the current directory, with copies of the plug-in: one under a
// folder and one in the folder itself.
class DllTable : public testing::Test {
 protected:
  static void SetUpTestSuite() { RemoveCurrentDirectoryFromDllSearch(); }
  void SetUp() override {
    InitDlls();
    char old[MAX_PATH];
    GetCurrentDirectoryA(sizeof old, old);
    old_directory_ = old;
    ASSERT_TRUE(CreateDirectoryA(folder_.File("plugins").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(PluginPath().c_str(), folder_.File("plugins\\moved.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(PluginPath().c_str(), folder_.File("planted.dll").c_str(), FALSE));
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
  }
  void TearDown() override {
    FreeAllDlls();
    SetCurrentDirectoryA(old_directory_.c_str());
  }
  GameFolder folder_{"dll_table"};
  std::string old_directory_;
};

TEST_F(DllTable, LoadsByRelativePathAndBareName) {
  const int32_t relative = Load("plugins\\moved.dll");
  ASSERT_EQ(relative, 0);
  const int32_t slash = Load("plugins/moved.dll");
  EXPECT_EQ(slash, 1);
  const int32_t bare = Load("test_plugin.dll");  // from the program folder
  ASSERT_EQ(bare, 2);
  for (int32_t slot : {relative, slash, bare}) {
    auto answer = reinterpret_cast<int32_t(__cdecl*)()>(Proc(slot, "answer"));
    ASSERT_NE(answer, nullptr) << slot;
    EXPECT_EQ(answer(), 42);
  }
  // A bare name is not looked up in the current directory, which scripts can move.
  EXPECT_EQ(Load("planted.dll"), -1);
  EXPECT_EQ(Load(".\\planted.dll"), 3);
  EXPECT_EQ(Load("plugins\\missing.dll"), -1);
  EXPECT_EQ(Load(nullptr), -1);
}

TEST_F(DllTable, SlotsAndLookups) {
  EXPECT_EQ(Load("test_plugin.dll"), 0);
  EXPECT_EQ(Load("test_plugin.dll"), 1);
  EXPECT_EQ(Unload(0), 1);
  EXPECT_EQ(Unload(0), 0) << "an empty slot";
  EXPECT_EQ(Load("test_plugin.dll"), 0) << "the lowest empty slot";
  for (int32_t bad : {-1, 256, 2}) {
    EXPECT_EQ(Unload(bad), 0) << bad;
    EXPECT_EQ(Proc(bad, "answer"), nullptr) << bad;
  }
  EXPECT_EQ(Proc(1, nullptr), nullptr);
  EXPECT_EQ(Proc(1, "no_such_export"), nullptr);
  EXPECT_NE(Proc(1, "difference"), nullptr) << "stdcall exports by their plain names";

  for (int slot = 2; slot < DLL_SLOT_COUNT; ++slot) ASSERT_EQ(Load("test_plugin.dll"), slot);
  EXPECT_EQ(Load("test_plugin.dll"), -1) << "all 256 slots in use";
  EXPECT_EQ(FreeAllDlls(), 1);
  EXPECT_EQ(Proc(255, "answer"), nullptr);
  EXPECT_EQ(Load("test_plugin.dll"), 0);
}
}  // namespace
