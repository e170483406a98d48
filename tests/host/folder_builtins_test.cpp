// Folder builtins on a scratch folder. 表 (95 5C) and ソ (83 5C) end in a trail byte that
// equals '\', which is no separator.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/script/builtins/builtin_call.h"
#include "tests/support/game_runner.h"

namespace {
// The search record as scripts read it: 320 bytes, little-endian fields at fixed offsets.
struct SearchRecord {
  unsigned char bytes[320];
  // Copying the bytes avoids reading a 32-bit value through a pointer of another type. The result
  // is right because x86 is little-endian too.
  uint32_t Word(int offset) const {
    uint32_t w;
    std::memcpy(&w, bytes + offset, 4);
    return w;
  }
  uint32_t attributes() const { return Word(0); }
  // The low half comes first. The high half is made 64 bits wide before the shift, as shifting a
  // 32-bit value by 32 is undefined.
  uint64_t write_time() const { return Word(20) | uint64_t{Word(24)} << 32; }
  // For the size the high half comes first, at 28, the reverse of the time's order.
  uint32_t size_high() const { return Word(28); }
  uint32_t size_low() const { return Word(32); }
  std::string name() const { return reinterpret_cast<const char*>(bytes + 44); }
};

// Restores the current directory when a test has changed it.
class CurrentDirectory {
 public:
  CurrentDirectory() { GetCurrentDirectoryA(MAX_PATH, saved_); }
  // Runs on an early return from a failed ASSERT as well, so later tests start in the folder they
  // expect.
  ~CurrentDirectory() { SetCurrentDirectoryA(saved_); }

 private:
  char saved_[MAX_PATH];
};

TEST(FolderBuiltins, SearchFillsTheRecord) {
  GameFolder folder("folder_builtins_search");
  folder.Write("a.dat", "12345");
  // 70000 does not fit in 16 bits; a size cut to that width would read 4464.
  folder.Write("表.dat", std::string(70000, 'x'));
  folder.Write("c.txt", "no");
  // This makes a folder whose own name matches *.dat. The search must report it, but not the file
  // inside it.
  folder.Write("sub.dat\\inner", "");
  SearchRecord record;
  // The filler keeps a field that was never written from passing as 0, which matters for
  // size_high.
  std::memset(&record, 0xCD, sizeof record);
  const int32_t search = Call(Builtin_find_first, folder.File("*.dat").c_str(), &record);
  ASSERT_NE(search, -1);
  std::vector<std::string> names;
  // The first call has already filled the record with a match, so the loop uses it before asking
  // for the next.
  do {
    names.push_back(record.name());
    const std::string name = record.name();
    if (name == "a.dat") {
      EXPECT_EQ(record.size_low(), 5u);
      EXPECT_EQ(record.size_high(), 0u);
      EXPECT_EQ(record.attributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
      EXPECT_NE(record.write_time(), 0u);
    } else if (name == "表.dat") {
      EXPECT_EQ(record.size_low(), 70000u);
    } else if (name == "sub.dat") {
      EXPECT_NE(record.attributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
    }
  } while (Call(Builtin_find_next, search, &record));
  EXPECT_NE(Call(Builtin_find_close, search), 0);
  // The order of matches depends on the file system. After sorting, 表 comes last because strings
  // compare bytes as unsigned and 95 is above the letters.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "sub.dat", "表.dat"}));

  // One character with ?.
  EXPECT_NE(Call(Builtin_find_first, folder.File("?.txt").c_str(), &record), -1);
  EXPECT_EQ(record.name(), "c.txt");
  EXPECT_EQ(Call(Builtin_find_first, folder.File("*.none").c_str(), &record), -1);
}

TEST(FolderBuiltins, CreateAndRemoveFolders) {
  GameFolder folder("folder_builtins_create");
  const std::string made = folder.File("ソ");
  // The path ends in the byte 5C. Code that took it for a trailing separator and dropped it would
  // make a folder of another name.
  EXPECT_NE(Call(Builtin_dir_create, made.c_str()), 0);
  EXPECT_NE(GetFileAttributesA(made.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(Call(Builtin_dir_create, made.c_str()), 0);  // exists already
  EXPECT_EQ(Call(Builtin_dir_create, folder.File("x\\y").c_str()), 0);  // one level only
  folder.Write("ソ\\f.txt", "f");
  EXPECT_EQ(Call(Builtin_dir_delete, made.c_str()), 0);  // not empty
  // With the file gone nothing else has changed, so the delete that now succeeds shows that the
  // contents were what stopped the first one.
  DeleteFileA(folder.File("ソ\\f.txt").c_str());
  EXPECT_NE(Call(Builtin_dir_delete, made.c_str()), 0);
  EXPECT_EQ(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Call(Builtin_dir_delete, made.c_str()), 0);
}

TEST(FolderBuiltins, CurrentFolderEndsInOneSeparator) {
  CurrentDirectory keep;
  GameFolder folder("folder_builtins_current");
  struct Case {
    std::string folder;  // made current
    std::string expected;
  };
  const Case cases[] = {
      {folder.path(), folder.path() + "\\"},
      {folder.path() + "\\", folder.path() + "\\"},
      // A last character whose trail byte is 5C still gets its separator.
      {folder.File("表"), folder.File("表") + "\\"},
      {folder.File("ソ"), folder.File("ソ") + "\\"},
      {folder.File("能"), folder.File("能") + "\\"},
      {folder.File("十"), folder.File("十") + "\\"},
      {"C:\\", "C:\\"},
  };
  for (const Case& c : cases) {
    // The result is ignored on purpose: the scratch folder and the drive root exist already, and
    // only the one-character folders are made here.
    CreateDirectoryA(c.folder.c_str(), nullptr);
    ASSERT_NE(Call(Builtin_dir_setcur, c.folder.c_str()), 0) << c.folder;
    char buffer[MAX_PATH];
    // Filled with '#', the buffer would show a missing terminator as extra characters in the
    // string.
    std::memset(buffer, '#', sizeof buffer);
    // The count leaves out the terminator: "C:\" gives 3.
    EXPECT_EQ(Call(Builtin_dir_getcur, buffer), static_cast<int32_t>(c.expected.size())) << c.folder;
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  // Relative paths follow the current folder.
  ASSERT_NE(Call(Builtin_dir_setcur, folder.path().c_str()), 0);
  EXPECT_NE(Call(Builtin_dir_create, "rel"), 0);
  EXPECT_NE(GetFileAttributesA(folder.File("rel").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Call(Builtin_dir_setcur, folder.File("none").c_str()), 0);
}

TEST(FolderBuiltins, SystemAndSpecialFolders) {
  char expected[MAX_PATH];
  char buffer[MAX_PATH];
  struct Case {
    int id;
    // The lambdas capture nothing and so convert to this plain pointer. The Windows functions have
    // their own calling convention on 32-bit x86 and would not fit it directly.
    UINT (*get)(char*, UINT);
  };
  const Case cases[] = {{'$', [](char* b, UINT n) { return GetWindowsDirectoryA(b, n); }},
                        {'%', [](char* b, UINT n) { return GetSystemDirectoryA(b, n); }}};
  for (const Case& c : cases) {
    const UINT n = c.get(expected, MAX_PATH);
    std::strcat(expected, "\\");
    // The system's count n has no terminator and no final backslash, hence n + 1: a path of 10
    // characters gives 11.
    EXPECT_EQ(Call(Builtin_dir_getpath, c.id, buffer), static_cast<int32_t>(n + 1));
    EXPECT_STREQ(buffer, expected);
  }
  // 5: My Documents.
  const int32_t n = Call(Builtin_dir_getpath, 5, buffer);
  // The location differs between machines, so only its form is checked. This must hold before
  // buffer[n - 1] is read.
  ASSERT_GT(n, 1);
  EXPECT_EQ(buffer[n - 1], '\\');
  EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(n));
  EXPECT_NE(GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // An unknown id leaves an empty buffer; a null buffer gives 0.
  EXPECT_EQ(Call(Builtin_dir_getpath, 0x7777, buffer), 0);
  // The buffer still held the documents path, so an empty string proves that the call cleared it.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(Call(Builtin_dir_getpath, '$', 0), 0);
}
}  // namespace
