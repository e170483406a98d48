// splitpath and makepath on Shift_JIS paths: ソ (83 5C) and 表 (95 5C) end in a backslash
// byte that is no separator.
#include <gtest/gtest.h>

#include <string>

#include "tests/script/builtins/builtin_call.h"

namespace {
// The script's buffers: 3 bytes for the drive, 256 for the others, each followed by a
// guard that must stay untouched.
struct Parts {
  char drive[3];
  char guard1[4];
  char dir[256];
  char guard2[4];
  char name[256];
  char guard3[4];
  char ext[256];
  char guard4[4];
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(PathBuiltins, SplitsAtWholeCharacters) {
  struct Case {
    std::string path;
    std::string drive, dir, name, ext;
  };
  const std::string long_dir = "\\x" + Repeat("表", 150) + "\\";
  const Case cases[] = {
      {"C:\\dir\\sub\\file.txt", "C:", "\\dir\\sub\\", "file", ".txt"},
      {"file", "", "", "file", ""},
      {"a.b.c", "", "", "a.b", ".c"},
      {"dir.x\\name", "", "dir.x\\", "name", ""},
      {"/a/b", "", "/a/", "b", ""},
      {"x\\", "", "x\\", "", ""},
      {"C:", "C:", "", "", ""},
      {"", "", "", "", ""},
      {"ソ表.txt", "", "", "ソ表", ".txt"},
      {"表\\ソ\\能.c", "", "表\\ソ\\", "能", ".c"},
      {std::string("a\x95\0\\b.c", 7), "", "", "a\x95", ""},
      // Parts longer than their buffers are cut to 255 bytes, never inside a character.
      {long_dir + "n.e", "", long_dir.substr(0, 254), "n", ".e"},
      {Repeat("n", 300) + "." + Repeat("e", 300), "", "", Repeat("n", 255), "." + Repeat("e", 254)},
      {"." + Repeat("ソ", 200), "", "", "", "." + Repeat("ソ", 127)},
  };
  for (const Case& c : cases) {
    Parts parts;
    std::memset(&parts, '#', sizeof parts);
    EXPECT_EQ(Call(Builtin_splitpath, c.path.data(), parts.drive, parts.dir, parts.name, parts.ext), 1);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
    for (const char* guard : {parts.guard1, parts.guard2, parts.guard3, parts.guard4})
      EXPECT_EQ(std::string(guard, 4), "####") << c.path;
  }
}

TEST(PathBuiltins, SplitSkipsNullBuffers) {
  char name[256] = "#";
  EXPECT_EQ(Call(Builtin_splitpath, "C:\\d\\n.e", 0, 0, name, 0), 1);
  EXPECT_STREQ(name, "n");
}

TEST(PathBuiltins, JoinsWithTheMissingSeparators) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
    const char* expected;
  };
  const Case cases[] = {
      {"C", "dir", "file", "txt", "C:dir\\file.txt"},
      {"C:", "\\dir\\", "file", ".txt", "C:\\dir\\file.txt"},
      {nullptr, "表", "a", nullptr, "表\\a"},  // the trail byte 5C is no separator
      {nullptr, "ソ\\", "a", "", "ソ\\a"},
      {nullptr, "a/", "b", "", "a/b"},
      {"", "", "n", "e", "n.e"},
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    char path[64];
    std::memset(path, '#', sizeof path);
    EXPECT_EQ(Call(Builtin_makepath, path, c.drive, c.dir, c.name, c.ext), 1);
    EXPECT_STREQ(path, c.expected);
  }
}
}  // namespace
