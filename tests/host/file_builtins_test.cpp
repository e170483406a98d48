// File builtins on a scratch folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/pack_file.h"
#include "host/settings.h"
#include "tests/script/builtins/builtin_call.h"
#include "tests/support/game_runner.h"

namespace {
// 256 bytes 0, 1, ..., 255.
std::string Bytes256() {
  std::string s(256, 0);
  for (int i = 0; i < 256; ++i) s[i] = static_cast<char>(i);
  return s;
}

TEST(FileBuiltins, BufferedFilesRoundTrip) {
  GameFolder folder("file_builtins_streams");
  const std::string path = folder.File("notes.txt");
  const int32_t out = Call(Builtin_fopen, path.c_str(), "wb");
  ASSERT_NE(out, 0);
  EXPECT_GE(Call(Builtin_fputs, "first 表\n", out), 0);
  EXPECT_EQ(Call(Builtin_fwrite, "second\nthird", 1, 12, out), 12);
  EXPECT_EQ(Call(Builtin_fclose, out), 0);

  const int32_t in = Call(Builtin_fopen, path.c_str(), "rb");
  ASSERT_NE(in, 0);
  char line[64];
  EXPECT_EQ(AsPointer(Call(Builtin_fgets, line, 64, in)), line);
  EXPECT_STREQ(line, "first 表\n");
  EXPECT_EQ(Call(Builtin_ftell, in), 9);
  EXPECT_EQ(AsPointer(Call(Builtin_fgets, line, 4, in)), line);  // at most size - 1 bytes
  EXPECT_STREQ(line, "sec");
  EXPECT_EQ(Call(Builtin_fseek, in, -5, 2), 0);
  char tail[8] = {};
  EXPECT_EQ(Call(Builtin_fread, tail, 1, 8, in), 5);  // fewer items at the end
  EXPECT_STREQ(tail, "third");
  EXPECT_EQ(Call(Builtin_fgets, line, 64, in), 0);
  EXPECT_EQ(Call(Builtin_fseek, in, 0, 0), 0);
  EXPECT_EQ(Call(Builtin_fread, tail, 4, 2, in), 2);
  EXPECT_EQ(Call(Builtin_fclose, in), 0);

  EXPECT_EQ(Call(Builtin_fopen, folder.File("missing.txt").c_str(), "rb"), 0);
}

// Sets FileSystem for one test.
class FileSystemSetting {
 public:
  explicit FileSystemSetting(int32_t value) : saved_(g_fileSystem) { g_fileSystem = value; }
  ~FileSystemSetting() { g_fileSystem = saved_; }

 private:
  int32_t saved_;
};

// mload gives the same blocks whether the file is loose, an archive entry (here followed by
// another entry, whose bytes must not show) or a pack file.
TEST(FileBuiltins, LoadsLooseArchivedAndPackedFilesIntoRuntimeHeapBlocks) {
  const FileSystemSetting loose_and_archives(3);
  GameFolder folder("file_builtins_mload");
  const std::string data = Bytes256();
  folder.Write("loose.dat", data);
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(MakeArchive({{"data.dat", data}, {"next.dat", std::string(300, 'N')}}, 77, &archive, &error))
      << error;
  folder.Write("arc.bin", std::string(archive.begin(), archive.end()));
  ASSERT_EQ(SavePackFile(folder.File("packed.dat").c_str(), reinterpret_cast<const uint8_t*>(data.data()),
                         static_cast<uint32_t>(data.size())),
            1);
  ASSERT_NE(folder.Read("packed.dat").substr(0, 4), data.substr(0, 4));
  struct Case {
    int offset, size;
    std::string expected;  // the block's bytes
  };
  const Case cases[] = {
      {0, 0, data},
      {0, -1, data},
      {100, 10, data.substr(100, 10)},
      {-7, 3, data.substr(0, 3)},  // a negative offset reads from the start
      {250, 0, data.substr(250) + std::string(250, 0)},  // size 0 is the whole file's size
      {252, 8, data.substr(252) + std::string(4, 0)},    // bytes past the end are zero
      {256, 4, std::string(4, 0)},
  };
  for (const char* name : {"loose.dat", "arc\\data.dat", "packed.dat"}) {
    const std::string path = folder.File(name);
    for (const Case& c : cases) {
      char* block = AsPointer(Call(Builtin_mload, path.c_str(), c.offset, c.size));
      ASSERT_NE(block, nullptr) << name << " " << c.offset << " " << c.size;
      EXPECT_EQ(std::string(block, c.expected.size()), c.expected) << name << " " << c.offset << " " << c.size;
      EXPECT_EQ(Call(Builtin_free, block), 1);  // the script frees it with free
    }
    // An offset beyond the end is a failure, not a block of wrong bytes.
    EXPECT_EQ(Call(Builtin_mload, path.c_str(), 257, 4), 0) << name;
    EXPECT_EQ(Call(Builtin_mload, path.c_str(), 0x7FFFFFFF, 0), 0) << name;
  }
  EXPECT_EQ(Call(Builtin_mload, folder.File("missing.dat").c_str(), 0, 0), 0);
  EXPECT_EQ(Call(Builtin_mload, folder.File("arc\\missing.dat").c_str(), 0, 0), 0);
}

TEST(FileBuiltins, SizesAttributesAndExistence) {
  GameFolder folder("file_builtins_attributes");
  folder.Write("a.dat", std::string(1234, 'x'));
  folder.Write("sub\\b.txt", "");
  const std::string a = folder.File("a.dat");
  EXPECT_EQ(Call(Builtin_file_size, a.c_str()), 1234);
  EXPECT_EQ(Call(Builtin_file_size, folder.File("*.dat").c_str()), 1234);  // first match
  EXPECT_EQ(Call(Builtin_file_size, folder.File("sub\\b.txt").c_str()), 0);
  EXPECT_EQ(Call(Builtin_file_size, folder.File("none.dat").c_str()), 0);

  EXPECT_EQ(Call(Builtin_file_check, a.c_str()), 1);
  EXPECT_EQ(Call(Builtin_file_check, folder.File("sub").c_str()), 1);  // a folder too
  EXPECT_EQ(Call(Builtin_file_check, folder.File("none.dat").c_str()), 0);
  EXPECT_EQ(Call(Builtin_file_check, 0), 0);

  EXPECT_EQ(Call(Builtin_file_getattr, folder.File("none.dat").c_str()), -1);
  EXPECT_NE(Call(Builtin_file_getattr, folder.File("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0);
  EXPECT_NE(Call(Builtin_file_setattr, a.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0);
  EXPECT_EQ(Call(Builtin_file_getattr, a.c_str()) & 0x17,
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Call(Builtin_file_delete, a.c_str()), 0);  // read-only
  EXPECT_NE(Call(Builtin_file_setattr, a.c_str(), FILE_ATTRIBUTE_NORMAL), 0);
  EXPECT_EQ(Call(Builtin_file_getattr, a.c_str()) & FILE_ATTRIBUTE_READONLY, 0);
  EXPECT_EQ(Call(Builtin_file_setattr, folder.File("none.dat").c_str(), 0), 0);
}

TEST(FileBuiltins, CopyMoveAndDelete) {
  GameFolder folder("file_builtins_copy");
  folder.Write("a.txt", "alpha");
  folder.Write("b.txt", "beta");
  const std::string a = folder.File("a.txt"), b = folder.File("b.txt");
  EXPECT_EQ(Call(Builtin_file_copy, a.c_str(), b.c_str(), 1), 0);  // fail if it exists
  EXPECT_EQ(folder.Read("b.txt"), "beta");
  EXPECT_NE(Call(Builtin_file_copy, a.c_str(), b.c_str(), 0), 0);
  EXPECT_EQ(folder.Read("b.txt"), "alpha");
  EXPECT_NE(Call(Builtin_file_copy, a.c_str(), folder.File("表.txt").c_str(), 1), 0);
  EXPECT_EQ(folder.Read("表.txt"), "alpha");
  EXPECT_EQ(Call(Builtin_file_copy, folder.File("none").c_str(), b.c_str(), 0), 0);

  EXPECT_NE(Call(Builtin_file_move, a.c_str(), folder.File("c.txt").c_str()), 0);
  EXPECT_FALSE(folder.Exists("a.txt"));
  EXPECT_EQ(folder.Read("c.txt"), "alpha");
  EXPECT_EQ(Call(Builtin_file_move, b.c_str(), folder.File("c.txt").c_str()), 0);  // exists
  folder.Write("dir\\x.txt", "x");
  EXPECT_NE(Call(Builtin_file_move, folder.File("dir").c_str(), folder.File("dir2").c_str()), 0);
  EXPECT_EQ(folder.Read("dir2\\x.txt"), "x");

  EXPECT_NE(Call(Builtin_file_delete, b.c_str()), 0);
  EXPECT_FALSE(folder.Exists("b.txt"));
  EXPECT_EQ(Call(Builtin_file_delete, b.c_str()), 0);
}

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  return t;
}

TEST(FileBuiltins, TimesInLocalTime) {
  GameFolder folder("file_builtins_times");
  folder.Write("t.txt", "time");
  const std::string path = folder.File("t.txt");
  // The access time set first stays when only the write time is set after it.
  const SYSTEMTIME access = Date(2000, 1, 1, 12, 0, 0);
  ASSERT_EQ(Call(Builtin_file_settime, path.c_str(), 0, &access, 0), 1);
  // 2001-02-03 was a Saturday.
  const SYSTEMTIME wanted = Date(2001, 2, 3, 4, 5, 6);
  EXPECT_EQ(Call(Builtin_file_settime, path.c_str(), 0, 0, &wanted), 1);
  struct {
    SYSTEMTIME write;
    char guard[16];
  } after;
  std::memset(&after, '#', sizeof after);
  EXPECT_EQ(Call(Builtin_file_gettime, path.c_str(), 0, 0, &after.write), 1);
  const SYSTEMTIME& w = after.write;
  EXPECT_EQ(std::vector<int>({w.wYear, w.wMonth, w.wDayOfWeek, w.wDay, w.wHour, w.wMinute, w.wSecond}),
            std::vector<int>({2001, 2, 6, 3, 4, 5, 6}));
  EXPECT_EQ(std::string(after.guard, 16), std::string(16, '#'));
  SYSTEMTIME creation, accessed, written;
  ASSERT_EQ(Call(Builtin_file_gettime, path.c_str(), &creation, &accessed, &written), 1);
  EXPECT_EQ(std::vector<int>({accessed.wYear, accessed.wMonth, accessed.wDay, accessed.wHour}),
            std::vector<int>({2000, 1, 1, 12}));
  EXPECT_EQ(std::memcmp(&written, &w, sizeof w), 0);

  // The date record is read as local time: the file's UTC time is its conversion.
  FILETIME local, utc, stored;
  SystemTimeToFileTime(&wanted, &local);
  LocalFileTimeToFileTime(&local, &utc);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  GetFileTime(h, nullptr, nullptr, &stored);
  CloseHandle(h);
  EXPECT_EQ(CompareFileTime(&stored, &utc), 0);

  // A record that is no date sets no time at all.
  const SYSTEMTIME bad = Date(2001, 13, 1, 0, 0, 0);
  EXPECT_EQ(Call(Builtin_file_settime, path.c_str(), &access, 0, &bad), 0);
  ASSERT_EQ(Call(Builtin_file_gettime, path.c_str(), 0, 0, &written), 1);
  EXPECT_EQ(std::memcmp(&written, &w, sizeof w), 0);
  EXPECT_EQ(Call(Builtin_file_gettime, folder.File("none").c_str(), 0, 0, &after.write), 0);
  EXPECT_EQ(Call(Builtin_file_settime, folder.File("none").c_str(), 0, 0, &wanted), 0);
  // A file opened elsewhere without write sharing cannot take new times.
  h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(Call(Builtin_file_settime, path.c_str(), 0, 0, &wanted), 0);
  CloseHandle(h);
}

// Waits for a file that a started program writes.
bool AppearsSoon(const GameFolder& folder, const std::string& name) {
  for (int i = 0; i < 600; ++i) {
    if (folder.Exists(name)) return true;
    Sleep(50);
  }
  return false;
}

TEST(FileBuiltins, StartsProgramsFromTheirCommandLines) {
  GameFolder folder("file_builtins_exec");
  EXPECT_EQ(Call(Builtin_exec, ("cmd /c echo started> \"" + folder.File("exec.txt") + "\"").c_str()), 1);
  EXPECT_TRUE(AppearsSoon(folder, "exec.txt"));
  EXPECT_EQ(Call(Builtin_shell, "open", "cmd.exe",
                 ("/c echo shell> \"" + folder.File("shell.txt") + "\"").c_str()), 1);
  EXPECT_TRUE(AppearsSoon(folder, "shell.txt"));
  EXPECT_EQ(Call(Builtin_shell, 0, "cmd.exe", ("/c echo x> \"" + folder.File("verb.txt") + "\"").c_str()), 1);
  EXPECT_TRUE(AppearsSoon(folder, "verb.txt"));

  EXPECT_EQ(Call(Builtin_exec, folder.File("no_such_program.exe").c_str()), 0);
  EXPECT_EQ(Call(Builtin_shell, "open", folder.File("no_such_file.txt").c_str(), 0), 0);
}
}  // namespace
