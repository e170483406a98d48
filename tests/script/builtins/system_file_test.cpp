#include "script/builtins/system_file.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "script/builtins/builtin.h"
#include "script/vm/program.h"
#include "tests/host/files/failing_writes.h"
#include "tests/support/game_runner.h"

namespace {
class SystemFile : public testing::Test {
 protected:
  void SetUp() override { path_ = folder_.File("save.sys"); }
  void TearDown() override { WriteBackSystemFile(); }
  int32_t Register(const std::string& path, void* buffer, int32_t size) {
    uint32_t args[3] = {reinterpret_cast<uintptr_t>(path.c_str()), reinterpret_cast<uintptr_t>(buffer),
                        static_cast<uint32_t>(size)};
    return Builtin_sysfile(args);
  }
  static int32_t Io(int32_t write) {
    uint32_t args[1] = {static_cast<uint32_t>(write)};
    return Builtin_sysio(args);
  }
  // A temporary file of a write left behind in the folder.
  bool LeftTemporaryFile() const {
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder_.path() + "\\~*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
  }
  GameFolder folder_{"system_file"};
  std::string path_;
};

TEST_F(SystemFile, ReadWhenRegisteredAndOnRequest) {
  folder_.Write("save.sys", "ABCDEFGH");
  char buffer[8] = {};
  EXPECT_EQ(Register(path_, buffer, 8), 1);
  EXPECT_EQ(std::string(buffer, 8), "ABCDEFGH");
  std::memcpy(buffer, "12345678", 8);
  EXPECT_EQ(Io(1), 1);
  EXPECT_EQ(folder_.Read("save.sys"), "12345678");
  folder_.Write("save.sys", "xyz");
  EXPECT_EQ(Io(0), 1) << "a short file still reads";
  EXPECT_EQ(std::string(buffer, 8), "xyz45678");
  EXPECT_FALSE(LeftTemporaryFile());
}

TEST_F(SystemFile, MissingFileKeepsTheRegistration) {
  char buffer[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(Register(path_, buffer, 4), 0);
  EXPECT_EQ(Io(0), 0) << "cannot be opened";
  buffer[0] = 'Z';
  EXPECT_EQ(Io(1), 1) << "the write creates the file";
  EXPECT_EQ(folder_.Read("save.sys"), "Zbcd");
}

TEST_F(SystemFile, SavedWhenTheRuntimeStops) {
  char buffer[5] = {};
  folder_.Write("save.sys", "00000");
  ASSERT_EQ(Register(path_, buffer, 5), 1);
  std::memcpy(buffer, "hello", 5);
  EXPECT_EQ(WriteBackSystemFile(), 1);
  EXPECT_EQ(folder_.Read("save.sys"), "hello");
  EXPECT_EQ(WriteBackSystemFile(), 0) << "the registration is gone";
  EXPECT_EQ(Io(1), 0);
}

TEST_F(SystemFile, RefusedRegistrations) {
  char buffer[4];
  const std::string long_path = folder_.path() + "\\" + std::string(300, 'a');
  struct Case {
    const char* what;
    const char* path;
    void* buffer;
    int32_t size;
  } cases[] = {
      {"null path", nullptr, buffer, 4},
      {"null buffer", path_.c_str(), nullptr, 4},
      {"size 0", path_.c_str(), buffer, 0},
      {"negative size", path_.c_str(), buffer, -4},
      {"path of 260 bytes and more", long_path.c_str(), buffer, 4},
  };
  for (const Case& c : cases) {
    uint32_t args[3] = {reinterpret_cast<uintptr_t>(c.path), reinterpret_cast<uintptr_t>(c.buffer),
                        static_cast<uint32_t>(c.size)};
    EXPECT_EQ(Builtin_sysfile(args), 0) << c.what;
    EXPECT_EQ(Io(1), 0) << c.what << ": nothing registered";
  }
}

TEST_F(SystemFile, FailedWriteLeavesTheFile) {
  char buffer[6] = {'n', 'e', 'w', 'n', 'e', 'w'};
  folder_.Write("save.sys", "old data");
  EXPECT_EQ(Register(path_, buffer, 6), 1);
  std::memcpy(buffer, "newnew", 6);
  // The file is held open by another program, so it cannot be replaced.
  HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Io(1), 0);
  CloseHandle(held);
  EXPECT_EQ(folder_.Read("save.sys"), "old data");
  EXPECT_FALSE(LeftTemporaryFile());
  // A write that fails part way, as on a full disk.
  for (uint32_t budget : {0u, 3u}) {
    FailingWrites failing(budget);
    EXPECT_EQ(Io(1), 0);
  }
  EXPECT_EQ(folder_.Read("save.sys"), "old data");
  // The temporary file cannot be made: the folder is gone.
  const std::string gone = folder_.File("gone");
  ASSERT_TRUE(CreateDirectoryA(gone.c_str(), nullptr));
  EXPECT_EQ(Register(gone + "\\save.sys", buffer, 6), 0);
  ASSERT_TRUE(RemoveDirectoryA(gone.c_str()));
  EXPECT_EQ(Io(1), 0);
  EXPECT_EQ(WriteBackSystemFile(), 0);
  EXPECT_EQ(Register(path_, buffer, 6), 1);

  // A write that stops half-way (the end of the buffer cannot be read, as a full disk
  // stops a write): the old file stays whole.
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const DWORD page = info.dwPageSize;
  auto* block = static_cast<char*>(VirtualAlloc(nullptr, 3 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  DWORD old;
  ASSERT_TRUE(VirtualProtect(block + 2 * page, page, PAGE_NOACCESS, &old));
  std::memset(block, 'x', 2 * page);
  EXPECT_EQ(Register(path_, block, static_cast<int32_t>(3 * page)), 1);
  EXPECT_EQ(Io(1), 0);
  EXPECT_EQ(WriteBackSystemFile(), 0);
  EXPECT_EQ(folder_.Read("save.sys"), "old data");
  EXPECT_FALSE(LeftTemporaryFile());
  VirtualFree(block, 0, MEM_RELEASE);
}

TEST_F(SystemFile, PathsOfUpTo259BytesAreWritten) {
  // A new folder whose path has exactly length bytes, made in parts through the long-path
  // form (a folder of that length is too long for the ANSI functions).
  auto folder_of_length = [&](size_t length, char letter) {
    std::string folder = folder_.path();
    while (folder.size() < length) {
      folder += "\\" + std::string(std::min<size_t>(100, length - folder.size() - 1), letter);
      std::wstring wide = L"\\\\?\\";
      for (char c : folder) wide += static_cast<wchar_t>(c);
      CreateDirectoryW(wide.c_str(), nullptr);
    }
    return folder;
  };
  char letter = 'a';
  for (const std::string name : {"s", "save.sys"}) {
    for (size_t length = 256; length <= 259; ++length) {
      const std::string path = folder_of_length(length - name.size() - 1, letter++) + "\\" + name;
      ASSERT_EQ(path.size(), length);
      char buffer[4] = {'s', 'a', 'v', 'e'};
      EXPECT_EQ(Register(path, buffer, 4), 0) << "no file yet";
      EXPECT_EQ(Io(1), 1) << name << " " << length;
      EXPECT_EQ(ReadWholeFile(path), "save") << name << " " << length;
      buffer[0] = 'S';
      EXPECT_EQ(WriteBackSystemFile(), 1) << name << " " << length;
      EXPECT_EQ(ReadWholeFile(path), "Save") << name << " " << length;
    }
  }
}

TEST_F(SystemFile, BufferOfAFreedProgramIsRescued) {
  // The buffer lies in a program's memory, which is freed before the write-back.
  char* program = new char[64];
  std::memset(program, '-', 64);
  ASSERT_EQ(Register(path_, program + 16, 8), 0);
  std::memcpy(program + 16, "progress", 8);
  char unrelated[32];
  RescueSystemFileBuffer(unrelated, sizeof unrelated);
  RescueSystemFileBuffer(program + 24, 8);  // just after the buffer
  RescueSystemFileBuffer(program, 16);      // just before it
  std::memcpy(program + 16, "changed!", 8);
  RescueSystemFileBuffer(program, 64);
  std::memset(program, 0, 64);
  delete[] program;
  EXPECT_EQ(Io(1), 1);
  EXPECT_EQ(folder_.Read("save.sys"), "changed!");
  EXPECT_EQ(Io(0), 1) << "reads go to the rescued copy";
  EXPECT_EQ(WriteBackSystemFile(), 1);
  EXPECT_EQ(folder_.Read("save.sys"), "changed!");

  // A buffer reaching into the freed block is rescued whole.
  char* other = new char[16];
  std::memcpy(other, "0123456789abcdef", 16);
  ASSERT_EQ(Register(path_, other + 8, 8), 1);
  RescueSystemFileBuffer(other + 12, 4);
  std::memset(other, 0, 16);
  delete[] other;
  EXPECT_EQ(WriteBackSystemFile(), 1);
  EXPECT_EQ(folder_.Read("save.sys"), "changed!");
}
TEST_F(SystemFile, ProgramsFreedBeforeTheWriteBack) {
  // A buffer in a program's data, and one on a thread's stack; both programs end first.
  const struct {
    const char* what;
    bool on_stack;
  } cases[] = {{"program data", false}, {"stack", true}};
  for (const auto& c : cases) {
    ScriptContext* program = CreateProgram(256, 1024);
    ASSERT_NE(program, nullptr);
    char* buffer = reinterpret_cast<char*>(ScriptPointer(c.on_stack ? program->stackBase + 512
                                                                     : program->imageBase + 200));
    Register(path_, buffer, 6);
    std::memcpy(buffer, c.on_stack ? "stack!" : "image!", 6);
    DeleteContext(program);
    // Whatever takes the freed memory now does not reach the file.
    HGLOBAL reuse[8];
    for (HGLOBAL& block : reuse) std::memset(block = GlobalAlloc(GPTR, 1280), 'X', 1280);
    EXPECT_EQ(WriteBackSystemFile(), 1) << c.what;
    for (HGLOBAL block : reuse) GlobalFree(block);
    EXPECT_EQ(folder_.Read("save.sys"), c.on_stack ? "stack!" : "image!") << c.what;
  }
}
}  // namespace
