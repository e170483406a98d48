// The file handles over loose files, archives and pack files, in scratch folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/files/archive_format.h"
#include "host/files/exp_file.h"
#include "host/files/lzw.h"
#include "host/settings.h"
#include "tests/host/files/files_test_support.h"
#include "tests/support/game_runner.h"

namespace {

class FileLayer : public testing::Test {
 protected:
  void SetUp() override { saved_ = g_fileSystem; }
  void TearDown() override { g_fileSystem = saved_; }
  int32_t saved_ = 0;
};

// The whole content of a file through the file layer, or "(none)" when it does not open.
std::string ReadThrough(const char* path) {
  ExpFile* file = OpenExpFile(path);
  if (!file) return "(none)";
  std::string data(static_cast<size_t>(GetExpFileSize(file)), '\0');
  uint32_t n = 0;
  const int ok = ReadExpFile(file, data.data(), static_cast<int32_t>(data.size()), &n);
  CloseExpFile(file);
  if (!ok || n != data.size()) return "(short read)";
  return data;
}

TEST_F(FileLayer, TheFileSystemSettingChoosesLooseFilesOrArchives) {
  ScratchFolder folder("file_system_modes");
  folder.Write("data\\both.txt", "loose");
  folder.Write("data\\loose.txt", "only loose");
  folder.Write("data.bin", ArchiveBytes({{"both.txt", "archive"}, {"packed.txt", "only archive"}}));
  struct Case {
    int32_t mode;
    const char* path;
    const char* content;
  };
  const Case cases[] = {
      {1, "data\\both.txt", "archive"},      {2, "data\\both.txt", "loose"},
      {3, "data\\both.txt", "loose"},        {1, "data\\loose.txt", "(none)"},
      {2, "data\\packed.txt", "(none)"},     {3, "data\\packed.txt", "only archive"},
      {3, "data\\loose.txt", "only loose"},
      // A value with neither bit means both, as the settings reader makes it.
      {0, "data\\both.txt", "loose"},        {4, "data\\packed.txt", "only archive"},
      {1, "data\\missing.txt", "(none)"},
  };
  for (const Case& c : cases) {
    g_fileSystem = c.mode;
    EXPECT_EQ(ReadThrough(c.path), c.content) << c.mode << " " << c.path;
  }
}

TEST_F(FileLayer, ShorterPrefixesAreTriedFirstAndTheFirstHolderWins) {
  ScratchFolder folder("prefix_order");
  folder.Write("data.bin", ArchiveBytes({{"img\\a.bmp", "from data.bin"}}));
  folder.Write("data\\img.bin", ArchiveBytes({{"a.bmp", "from img.bin"}, {"b.bmp", "b of img.bin"}}));
  g_fileSystem = 1;
  EXPECT_EQ(ReadThrough("data\\img\\a.bmp"), "from data.bin");
  EXPECT_EQ(ReadThrough("data\\img\\b.bmp"), "b of img.bin");
  // Case does not matter to the entry name; the separator does.
  EXPECT_EQ(ReadThrough("DATA\\IMG\\A.BMP"), "from data.bin");
  EXPECT_EQ(ReadThrough("data/img\\a.bmp"), "from data.bin");
  // data.bin holds img\a.bmp, not img/a.bmp: the next prefix's archive answers.
  EXPECT_EQ(ReadThrough("data\\img/a.bmp"), "from img.bin");
}

TEST_F(FileLayer, ADamagedArchiveEndsTheSearch) {
  ScratchFolder folder("damaged_archive");
  std::string damaged = ArchiveBytes({{"img\\a.bmp", "x"}});
  damaged[0] = 'X';
  folder.Write("data.bin", damaged);
  folder.Write("data\\img.bin", ArchiveBytes({{"a.bmp", "from img.bin"}}));
  folder.Write("short\\img.bin", ArchiveBytes({{"a.bmp", "from img.bin"}}));
  folder.Write("short.bin", "TVL-ARC2\x01\x02");
  g_fileSystem = 1;
  EXPECT_EQ(ReadThrough("data\\img\\a.bmp"), "(none)");
  EXPECT_EQ(ReadThrough("short\\img\\a.bmp"), "(none)");
  // A missing archive is no damage: the search goes on.
  EXPECT_EQ(ReadThrough("none\\img.bin"), "(none)");
  folder.Write("other\\img.bin", ArchiveBytes({{"a.bmp", "found"}}));
  EXPECT_EQ(ReadThrough("other\\img\\a.bmp"), "found");
  // An entry whose data runs past the end of its archive is damaged; the entries that
  // fit still open.
  const std::string cut = ArchiveBytes({{"a", "whole"}, {"b", "cut short"}});
  folder.Write("cut.bin", cut.substr(0, cut.size() - 1));
  EXPECT_EQ(ReadThrough("cut\\b"), "(none)");
  EXPECT_EQ(ReadThrough("cut\\a"), "whole");
}

TEST_F(FileLayer, OnlySeparatorsInsideThePathNameArchives) {
  ScratchFolder folder("separators");
  g_fileSystem = 1;
  // No separator: no archive at all.
  folder.Write("a.bin", ArchiveBytes({{"txt", "dot"}}));
  EXPECT_EQ(ReadThrough("a.txt"), "(none)");
  // A leading separator does not name the archive ".bin" of an empty prefix, and a
  // trailing one is never used.
  folder.Write(".bin", ArchiveBytes({{"a.txt", "empty prefix"}}));
  EXPECT_EQ(ReadThrough("\\a.txt"), "(none)");
  EXPECT_EQ(ReadThrough("/a.txt"), "(none)");
  folder.Write("d.bin", ArchiveBytes({{"x", "x"}}));
  EXPECT_EQ(ReadThrough("d\\"), "(none)");
  EXPECT_EQ(ReadThrough(""), "(none)");
  EXPECT_EQ(OpenExpFile(nullptr), nullptr);
}

TEST_F(FileLayer, ATrailByteOfASeparatorValueEndsNoPrefix) {
  ScratchFolder folder("trail_byte");
  // 0x95 0x5C is one double-byte character whose trail byte is the value of '\\'.
  folder.Write("\x95\x5C.bin", ArchiveBytes({{"a.txt", "right"}}));
  // The archive that a byte-wise scan would try at the trail byte, with the entry it
  // would look for there.
  const HANDLE decoy = CreateFileA("\x95.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(decoy, INVALID_HANDLE_VALUE);
  const std::string decoy_bytes = ArchiveBytes({{"\\a.txt", "wrong"}});
  DWORD written = 0;
  WriteFile(decoy, decoy_bytes.data(), static_cast<DWORD>(decoy_bytes.size()), &written, nullptr);
  CloseHandle(decoy);
  g_fileSystem = 1;
  EXPECT_EQ(ReadThrough("\x95\x5C\\a.txt"), "right");
}

TEST_F(FileLayer, EntryNamesMayHoldDoubleByteCharacters) {
  ScratchFolder folder("double_byte");
  // 0x95 0x5C is one double-byte character whose trail byte is the value of '\'.
  folder.Write("data.bin", ArchiveBytes({{"\x95\x5C\\a.txt", "right"}, {"\x95\\a.txt", "wrong"}}));
  g_fileSystem = 1;
  EXPECT_EQ(ReadThrough("data\\\x95\x5C\\a.txt"), "right");
}

TEST_F(FileLayer, AVeryLongPathIsLookedUpWithoutHarm) {
  ScratchFolder folder("long_path");
  std::string path;
  for (int i = 0; i < 300; ++i) path += "dir\\";
  path += "a.txt";
  for (int32_t mode : {1, 3}) {
    g_fileSystem = mode;
    EXPECT_EQ(ReadThrough(path.c_str()), "(none)");
  }
}

// Two entries side by side in one archive, and a pack file of the same bytes.
class EntryHandles : public FileLayer {
 protected:
  void SetUp() override {
    FileLayer::SetUp();
    folder_.Write("d.bin", ArchiveBytes({{"a", "0123456789"}, {"b", "ABCDEFGHIJ"}}));
    folder_.Write("d\\p", PackBytes("0123456789"));
    g_fileSystem = 3;
  }
  ScratchFolder folder_{"entry_handles"};
};

TEST_F(EntryHandles, SeeksStayInsideTheEntry) {
  for (const char* path : {"d\\a", "d\\p"}) {
    ExpFile* file = OpenExpFile(path);
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(GetExpFileSize(file), 10);
    struct Step {
      int32_t offset;
      int origin;
      int32_t result;
    };
    const Step steps[] = {
        {0, 0, 0},   {10, 0, 10}, {11, 0, -1}, {-1, 0, -1}, {0, 2, 10},  {1, 2, -1},
        {-10, 2, 0}, {-11, 2, -1}, {4, 0, 4},  {3, 1, 7},   {4, 1, -1},  {-8, 1, -1},
        {-7, 1, 0},  {6, 0, 6},
    };
    for (const Step& s : steps)
      EXPECT_EQ(SeekExpFile(file, s.offset, s.origin), s.result)
          << path << " " << s.offset << "," << s.origin;
    // A failed seek moved nothing, and an unknown origin moves nothing either.
    char buffer[4] = {};
    uint32_t n = 0;
    EXPECT_EQ(SeekExpFile(file, 100, 0), -1);
    EXPECT_EQ(ReadExpFile(file, buffer, 1, &n), 1);
    EXPECT_EQ(std::string(buffer, n), "6");
    SeekExpFile(file, 3, 7);
    EXPECT_EQ(ReadExpFile(file, buffer, 1, &n), 1);
    EXPECT_EQ(std::string(buffer, n), "7");
    CloseExpFile(file);
  }
}

TEST_F(EntryHandles, ReadsNeverCrossIntoTheNextEntry) {
  for (const char* path : {"d\\a", "d\\p"}) {
    ExpFile* file = OpenExpFile(path);
    ASSERT_NE(file, nullptr) << path;
    char buffer[100];
    uint32_t n = 99;
    EXPECT_EQ(ReadExpFile(file, buffer, 100, &n), 1);
    EXPECT_EQ(std::string(buffer, n), "0123456789") << path;
    EXPECT_EQ(ReadExpFile(file, buffer, 100, &n), 1);
    EXPECT_EQ(n, 0u) << path;
    SeekExpFile(file, -4, 2);
    EXPECT_EQ(ReadExpFile(file, buffer, 100, &n), 1);
    EXPECT_EQ(std::string(buffer, n), "6789") << path;
    EXPECT_EQ(ReadExpFile(file, nullptr, 1, &n), 0);
    EXPECT_EQ(ReadExpFile(file, buffer, 1, nullptr), 1);
    CloseExpFile(file);
  }
  EXPECT_EQ(ReadThrough("d\\b"), "ABCDEFGHIJ");
}

TEST_F(EntryHandles, TheFastFileOfAnEntryIsAWholeFile) {
  FastFile* file = OpenFastFile("d\\b");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetFastFileSize(file), 10);
  EXPECT_EQ(SeekFastFile(file, 9, 0), 9);
  EXPECT_EQ(SeekFastFile(file, 5, 3), 5);  // unknown origin: the offset, nothing moved
  char buffer[20];
  uint32_t n = 0;
  EXPECT_NE(ReadFastFile(file, buffer, -1, &n), 0);  // a negative count is very large
  EXPECT_EQ(std::string(buffer, n), "J");
  EXPECT_EQ(CloseFastFile(file), 1);
  EXPECT_EQ(CloseFastFile(nullptr), 0);
  EXPECT_EQ(SeekFastFile(nullptr, 0, 0), -1);
  EXPECT_EQ(ReadFastFile(nullptr, buffer, 1, &n), 0);
  EXPECT_EQ(GetFastFileSize(nullptr), -1);
}

TEST_F(FileLayer, NullHandlesAreRefused) {
  char buffer[4];
  uint32_t n;
  EXPECT_EQ(CloseExpFile(nullptr), 0);
  EXPECT_EQ(GetExpFileSize(nullptr), -1);
  EXPECT_EQ(SeekExpFile(nullptr, 0, 0), -1);
  EXPECT_EQ(ReadExpFile(nullptr, buffer, 1, &n), 0);
}

TEST_F(FileLayer, PackFilesAreExpandedWhereverTheyLie) {
  ScratchFolder folder("pack_files");
  const std::string text = RepetitiveText(70000);
  folder.Write("loose.pak", PackBytes(text));
  folder.Write("arc.bin", ArchiveBytes({{"in.pak", PackBytes(text)}, {"plain", "acp"}}));
  const std::string pack = PackBytes(text);
  folder.Write("cut.pak", pack.substr(0, pack.size() / 2));
  g_fileSystem = 3;
  EXPECT_EQ(ReadThrough("loose.pak"), text);
  EXPECT_EQ(ReadThrough("arc\\in.pak"), text);
  EXPECT_EQ(ReadThrough("arc\\plain"), "acp");
  // Cut short: the missing tail reads as zeros.
  const std::string cut = ReadThrough("cut.pak");
  ASSERT_EQ(cut.size(), text.size());
  const size_t kept = cut.find('\0');
  ASSERT_NE(kept, std::string::npos);
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(cut.substr(0, kept), text.substr(0, kept));
  EXPECT_EQ(cut.find_first_not_of('\0', kept), std::string::npos);
}

TEST_F(FileLayer, BadPackFilesDoNotOpen) {
  ScratchFolder folder("bad_pack_files");
  const std::string magic("\x61\x63\x70\x00", 4);
  struct Case {
    const char* name;
    std::string bytes;
    std::string content;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "acp", "acp"},  // fewer than four bytes: a plain file
      {"magic_only", magic, "(none)"},
      {"length_cut", magic + std::string("\0\0", 2), "(none)"},
      {"length_zero", magic + std::string(4, '\0'), "(none)"},
      {"huge_length", magic + "\xFF\xFF\xFF\xF0" + PackBytes("abc").substr(8), "(none)"},
      // 20 bytes that declare 1 GiB: 12 bytes of codes cannot make more than 10 strings.
      {"bomb", magic + std::string("\x40\0\0\0", 4) + PackBytes("abcabcabcabc").substr(8, 12), "(none)"},
      {"past_bound", PackOfCodes(10 * kLzwLongestString + 1, Codes({97, 256, 0, 0, 0, 0, 0, 0, 0, 0})),
       "(none)"},
      {"at_bound", PackOfCodes(10 * kLzwLongestString, Codes({97, 256, 0, 0, 0, 0, 0, 0, 0, 0})),
       "a" + std::string(10 * kLzwLongestString - 1, '\0')},
      {"bad_code", PackOfCodes(4, Codes({97, 300})), "(none)"},
      {"no_end_code", PackOfCodes(4, Codes({97, 98})), std::string("ab\0\0", 4)},
  };
  g_fileSystem = 2;
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    EXPECT_EQ(ReadThrough(c.name), c.content) << c.name;
  }
}

// Level-2 messages: each open runs on a worker of its own, all at once (a box takes a
// while to close), while this thread reads and closes the boxes.
struct OpenJob {
  const char* path;
  FastFile* file;
  HANDLE thread;
  DWORD threadId;
  std::string message;
};

DWORD WINAPI OpenInWorker(void* p) {
  OpenJob* job = static_cast<OpenJob*>(p);
  job->file = OpenFastFile(job->path);
  return 0;
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (!IsWindowVisible(window) || lstrcmpA(name, "#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

std::vector<std::string> MessagesOfOpens(const std::vector<const char*>& paths) {
  const int32_t saved_level = g_errorLevel;
  g_errorLevel = 2;
  std::vector<OpenJob> jobs(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    jobs[i].path = paths[i];
    jobs[i].message = "(no message)";
    jobs[i].thread = CreateThread(nullptr, 0, OpenInWorker, &jobs[i], 0, &jobs[i].threadId);
  }
  for (int round = 0; round < 500; ++round) {
    bool running = false;
    for (OpenJob& job : jobs) {
      if (WaitForSingleObject(job.thread, 0) != WAIT_TIMEOUT) continue;
      running = true;
      HWND box = nullptr;
      EnumThreadWindows(job.threadId, FindMessageBox, reinterpret_cast<LPARAM>(&box));
      if (!box) continue;
      char caption[64] = {};
      GetWindowTextA(box, caption, sizeof caption);
      EXPECT_STREQ(caption, "ERROR : Error");
      job.message = MessageBoxText(box);
      PressButton(box, IDOK);
    }
    if (!running) break;
    Sleep(20);
  }
  std::vector<std::string> messages;
  for (OpenJob& job : jobs) {
    WaitForSingleObject(job.thread, 10000);
    CloseHandle(job.thread);
    CloseFastFile(job.file);
    messages.push_back(job.message);
  }
  g_errorLevel = saved_level;
  return messages;
}

TEST_F(FileLayer, FailuresAreReportedAtLevelTwo) {
  ScratchFolder folder("messages");
  std::string bad_magic = ArchiveBytes({{"a", "x"}});
  bad_magic[3] = '?';
  folder.Write("bad.bin", bad_magic);
  folder.Write("short.bin", "TVL-ARC2\x05");
  std::string huge = ArchiveBytes({{"a", "x"}});
  const uint32_t seed = 12345;
  WriteLittle32(reinterpret_cast<uint8_t*>(huge.data()) + 12, 0x15555556 ^ NextArchiveKey(seed));
  folder.Write("huge.bin", huge);
  // The data of the last entry runs 2 bytes past the end of the archive.
  const std::string cut = ArchiveBytes({{"a", "x"}, {"b", "yyyy"}});
  folder.Write("cut.bin", cut.substr(0, cut.size() - 2));
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"missing.txt", "ファイルのオープンに失敗しました。FILE - missing.txt"},
      {"none\\a.txt", "ファイルのオープンに失敗しました。FILE - none\\a.txt"},
      {"bad\\a", "ファイルの読み込みに失敗しました。FILE - bad.bin"},
      {"short\\a", "ファイルの読み込みに失敗しました。FILE - short.bin"},
      {"huge\\a", "ファイルの読み込みに失敗しました。FILE - huge.bin"},
      {"cut\\b", "ファイルの読み込みに失敗しました。FILE - cut.bin"},
      {"cut\\a", "(no message)"},
  };
  std::vector<const char*> paths;
  for (const auto& c : cases) paths.push_back(c.first);
  g_fileSystem = 3;
  const std::vector<std::string> messages = MessagesOfOpens(paths);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(messages[i], cases[i].second) << cases[i].first;
}

}  // namespace
