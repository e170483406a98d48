// The authors' tools, run as programs: archives and pack files they make are read by the
// file layer, and what they extract is what went in.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/files/exp_file.h"
#include "host/settings.h"
#include "tests/host/files/files_test_support.h"

namespace {

// Runs the tools on files in a scratch folder, then compares what they made through the file layer
// or byte for byte. ReadThrough returns "(none)" when a path does not open, which keeps a missing
// file apart from an empty one, and cuts the text to the bytes really read. Tests choose
// g_fileSystem after the tool has run and before they read.
std::string ReadThrough(const char* path) {
  ExpFile* file = OpenExpFile(path);
  if (!file) return "(none)";
  std::string data(static_cast<size_t>(GetExpFileSize(file)), '\0');
  uint32_t n = 0;
  ReadExpFile(file, data.data(), static_cast<int32_t>(data.size()), &n);
  CloseExpFile(file);
  return data.substr(0, n);
}

// The tests change the global setting midway. TearDown puts it back even when an ASSERT leaves the
// test early.
class Tools : public testing::Test {
 protected:
  void SetUp() override { saved_ = g_fileSystem; }
  void TearDown() override { g_fileSystem = saved_; }
  int32_t saved_ = 0;
};

TEST_F(Tools, ArchiveToolMakesListsAndExtracts) {
  ScratchFolder folder("arctool");
  const std::string big = RandomBytes(100000, 9);
  folder.Write("data\\main.c", "int main() {}");
  folder.Write("data\\img\\Title.bmp", big);
  folder.Write("data\\img\\sub\\a.bmp", "a");
  folder.Write("data\\empty", "");
  // The byte 5C after 95 is the second half of a character; only the backslash after it separates
  // folder and file.
  folder.Write("data\\\x95\x5C\\b.txt", "double byte");
  std::string output;
  ASSERT_EQ(RunTool("arctool", "c data.bin data", &output), 0) << output;
  // The loose folder moves away: only the archive can answer now.
  ASSERT_TRUE(MoveFileA("data", "loose"));
  // The first folder of the path picks the archive and the rest is the name inside it:
  // data\img\Title.bmp is found in data.bin as img\Title.bmp.
  g_fileSystem = 1;
  EXPECT_EQ(ReadThrough("data\\main.c"), "int main() {}");
  // Lookup ignores case, though the list further down shows the name as it was written.
  EXPECT_EQ(ReadThrough("data\\IMG\\title.BMP"), big);
  EXPECT_EQ(ReadThrough("data\\img\\sub\\a.bmp"), "a");
  EXPECT_EQ(ReadThrough("data\\empty"), "");
  EXPECT_EQ(ReadThrough("data\\\x95\x5C\\b.txt"), "double byte");
  // A forward slash does not stand in for a backslash in an archive name.
  EXPECT_EQ(ReadThrough("data\\img/sub\\a.bmp"), "(none)");

  ASSERT_EQ(RunTool("arctool", "l data.bin", &output), 0);
  EXPECT_NE(output.find("100000  img\\Title.bmp"), std::string::npos) << output;
  EXPECT_NE(output.find("1  img\\sub\\a.bmp"), std::string::npos) << output;

  ASSERT_EQ(RunTool("arctool", "x data.bin out", &output), 0) << output;
  EXPECT_EQ(folder.Read("out\\img\\Title.bmp"), big);
  EXPECT_EQ(folder.Read("out\\main.c"), "int main() {}");
  EXPECT_EQ(folder.Read("out\\\x95\x5C\\b.txt"), "double byte");

  // The same folder makes the same archive.
  ASSERT_EQ(RunTool("arctool", "c again.bin out", &output), 0) << output;
  // Equal bytes mean that the source folder's name leaves no trace in the archive. They also cover
  // the empty file, whose extraction is not checked by itself.
  EXPECT_EQ(folder.Read("again.bin"), folder.Read("data.bin"));
}

TEST_F(Tools, ArchiveToolRefusesDamageAndNamesThatLeaveTheFolder) {
  ScratchFolder folder("arctool_refuses");
  // The good entry follows a refused one, so extraction has to go on after a refusal and still end
  // with exit code 1.
  folder.Write("evil.bin", ArchiveBytes({{"..\\outside.txt", "x"}, {"ok.txt", "fine"},
                                         {"c:\\abs.txt", "x"}, {"\\root.txt", "x"}}));
  std::string output;
  EXPECT_EQ(RunTool("arctool", "x evil.bin out", &output), 1);
  // With out as the target, this name would have landed beside evil.bin.
  EXPECT_EQ(folder.Read("outside.txt"), "");
  EXPECT_EQ(folder.Read("out\\ok.txt"), "fine");
  // Names are listed as they lie in the archive, double-byte characters whole.
  folder.Write("names.bin", ArchiveBytes({{"\x95\x5C\\b.txt", "12"}}));
  EXPECT_EQ(RunTool("arctool", "l names.bin", &output), 0);
  EXPECT_NE(output.find("2  \x95\x5C\\b.txt"), std::string::npos) << output;
  std::string damaged = ArchiveBytes({{"a", "x"}});
  damaged.resize(15);
  folder.Write("damaged.bin", damaged);
  EXPECT_EQ(RunTool("arctool", "l damaged.bin", &output), 1);
  EXPECT_EQ(RunTool("arctool", "l missing.bin", &output), 1);
  EXPECT_EQ(RunTool("arctool", "c x.bin missing_folder", &output), 1);
  // Exit code 2 stands for a wrong command line, 1 for work that failed.
  EXPECT_EQ(RunTool("arctool", "", &output), 2);
}

TEST_F(Tools, PackToolPacksWhatTheRuntimeExpands) {
  ScratchFolder folder("packtool");
  const std::string data = RepetitiveText(300000) + RandomBytes(50000, 2);
  folder.Write("in.dat", data);
  std::string output;
  ASSERT_EQ(RunTool("packtool", "c in.dat in.pak", &output), 0) << output;
  // The tool and the encoder called in memory must give the same bytes.
  EXPECT_EQ(folder.Read("in.pak"), PackBytes(data));
  g_fileSystem = 2;
  EXPECT_EQ(ReadThrough("in.pak"), data);
  ASSERT_EQ(RunTool("packtool", "x in.pak back.dat", &output), 0) << output;
  EXPECT_EQ(folder.Read("back.dat"), data);

  // After the first code, 97, the next free code is 259. 300 lies above it and names no entry, so
  // decoding fails.
  folder.Write("bad.pak", PackOfCodes(10, Codes({97, 300})));
  EXPECT_EQ(RunTool("packtool", "x bad.pak bad.dat", &output), 1);
  EXPECT_NE(output.find("damaged"), std::string::npos) << output;
  // A file that is no pack file is refused, not copied through.
  EXPECT_EQ(RunTool("packtool", "x in.dat x.dat", &output), 1);
  folder.Write("empty.dat", "");
  // The encoder takes no data of length 0, so an empty file cannot be packed.
  EXPECT_EQ(RunTool("packtool", "c empty.dat empty.pak", &output), 1);
  EXPECT_EQ(RunTool("packtool", "c missing.dat m.pak", &output), 1);
  EXPECT_EQ(RunTool("packtool", "q", &output), 2);
}

}  // namespace
