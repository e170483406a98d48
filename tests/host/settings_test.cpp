#include "host/settings.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/startup.h"
#include "tests/host/files/failing_writes.h"
#include "tests/support/game_runner.h"

namespace {
// The schema of configure.cfg as the runtime reads it: every key with its global and the
// value it has when no file sets it. String keys have their buffer size.
struct SchemaKey {
  const char* section;
  const char* key;
  int32_t* number;
  int32_t default_number;
  char* text;
  size_t text_size;
};

const SchemaKey kSchema[] = {
    {"General", "Company", nullptr, 0, g_company, 260},
    {"General", "Product", nullptr, 0, g_product, 260},
    {"General", "Inheritance", &g_inheritance, 1},
    {"General", "DebugMode", &g_debugMode, 0},
    {"General", "Error", &g_errorLevel, 1},
    {"General", "MultiInstance", &g_multiInstance, 0},
    {"General", "Title", nullptr, 0, g_title, 256},
    {"General", "FileSystem", &g_fileSystem, 1},
    {"Window", "Resize", &g_resize, 0},
    {"Window", "RestoreBounds", &g_restoreBounds, 1},
    {"Window", "WindowLeft", &g_windowLeft, 0},
    {"Window", "WindowTop", &g_windowTop, 0},
    {"Window", "WindowWidth", &g_windowWidth, 0},
    {"Window", "WindowHeight", &g_windowHeight, 0},
    {"Screen", "Width", &g_screenWidth, 1280},
    {"Screen", "Height", &g_screenHeight, 720},
    {"Screen", "Depth", &g_screenDepth, 24},
    {"Screen", "FullScreen", &g_startFullScreen, 0},
    {"Screen", "FixedAspectRatio", &g_fixedAspectRatio, 1},
    {"Screen", "Smoothing", &g_smoothing, 1},
    {"System", "MMX", &g_mmx, 1},
    {"System", "MultiThreading", &g_multiThreading, 1},
    {"System", "Direct3D", &g_useDirect3D, 1},
    {"System", "DirectSound", &g_useDirectSound, 1},
    {"System", "DirectMusic", &g_useDirectMusic, 0},
    {"System", "DirectInput", &g_useDirectInput, 0},
    {"System", "Net", &g_useNet, 0},
    {"Drive", "CD", &g_useCdAudio, 0},
    {"Option", "GlobalFocus", &g_globalFocus, 1},
    {"Option", "GlobalSound", &g_globalSound, 1},
    {"Option", "Confirmation", &g_confirmation, 1},
    {"Script", "Load", nullptr, 0, g_scriptFile, 260},
    {"Script", "ProgramSize", &g_programSize, 0},
    {"Script", "StackSize", &g_stackSize, 0x40000},
    {"Script", "HeapSize", &g_heapSize, 0x800000},
};

// "表" is 95 5C in code page 932.
const char kHyou[] = "\x95\x5c";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}


bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string MyDocuments() {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
  std::string folder = path;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Each test reads its files from a scratch program folder. The third file of the chain lies
// in My Documents (in the Wine prefix, or wherever it points), under a company folder named
// for this process, which is removed afterwards.
class SettingsChain : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::make_unique<GameFolder>(std::string("settings_") + info->name());
    company_ = "SettingsTest" + std::to_string(GetCurrentProcessId());
    DeleteFolderTree(MyDocuments() + "\\" + company_);
  }
  void TearDown() override {
    DeleteFolderTree(MyDocuments() + "\\" + company_);
    SetDefaultSettings();
    g_fullScreen = 0;
  }

  // Each step that rewrites a file uses a file name of its own: the profile reader keeps
  // files it has read in a cache, which it refreshes only when a file's time changes.
  std::string ProgramFolder() const { return folder_->path() + "\\"; }
  std::string Own(const char* base_name = "game") const {
    return folder_->File(std::string(base_name) + ".cfg");
  }
  std::string Second() const { return folder_->File("configure.cfg"); }
  std::string UserFolder(const std::string& product) const {
    return MyDocuments() + "\\" + company_ + "\\" + product;
  }
  // Writes a file, with $CO standing for this test's company folder name.
  void Put(const std::string& path, std::string text) const {
    for (size_t at; (at = text.find("$CO")) != std::string::npos;) text.replace(at, 3, company_);
    const size_t folder = path.rfind('\\');
    CreateDirectoryA(path.substr(0, path.rfind('\\', folder - 1)).c_str(), nullptr);
    CreateDirectoryA(path.substr(0, folder).c_str(), nullptr);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
  void ReadChain(const char* base_name = "game") {
    ReadSettingsChain(ProgramFolder().c_str(), base_name);
  }
  void NewProgramFolder(const std::string& name) {
    folder_ = std::make_unique<GameFolder>("settings_" + name);
  }

  std::unique_ptr<GameFolder> folder_;
  std::string company_;
};

TEST_F(SettingsChain, EveryKeyHasItsDefaultWithoutAFile) {
  // Spoil every global first: the chain itself must put the defaults back.
  for (const SchemaKey& k : kSchema) {
    if (k.text)
      std::strcpy(k.text, "left over");
    else
      *k.number = 12345;
  }
  ReadChain();
  for (const SchemaKey& k : kSchema) {
    if (k.text)
      EXPECT_STREQ(k.text, "") << k.section << " " << k.key;
    else
      EXPECT_EQ(*k.number, k.default_number) << k.section << " " << k.key;
  }
  EXPECT_EQ(g_settingsPath, Second());
}

TEST_F(SettingsChain, EveryKeyIsReadIntoItsGlobal) {
  // Distinct values per key, with both FileSystem bits set so that no fix-up applies; the
  // [Font] keys belong to the settings tool and change nothing.
  std::string text = "[Font]\r\nFace=x\r\nBold=1\r\n";
  int i = 0;
  const char* section = "";
  for (const SchemaKey& k : kSchema) {
    if (std::strcmp(section, k.section) != 0) text += std::string("[") + k.section + "]\r\n";
    section = k.section;
    text += std::string(k.key) + "=";
    text += k.text ? "v" + std::to_string(i) : std::to_string(i * 16 + 3);
    text += "\r\n";
    ++i;
  }
  Put(Own(), text);
  SetDefaultSettings();
  ReadSettings(Own().c_str());
  i = 0;
  for (const SchemaKey& k : kSchema) {
    if (k.text)
      EXPECT_EQ(std::string(k.text), "v" + std::to_string(i)) << k.key;
    else
      EXPECT_EQ(*k.number, i * 16 + 3) << k.key;
    ++i;
  }
}

TEST_F(SettingsChain, NumbersAreSignedAndFileSystemNeedsABit) {
  struct Case {
    const char* value;
    int32_t file_system;
  };
  const Case cases[] = {{"0", 3}, {"4", 3}, {"8", 3}, {"-4", 3}, {"1", 1},
                        {"2", 2}, {"3", 3}, {"5", 5}, {"-1", -1}};
  for (const Case& c : cases) {
    const std::string path = folder_->File(std::string("fs") + c.value + ".cfg");
    Put(path, std::string("[General]\r\nError=-1\r\nFileSystem=") + c.value + "\r\n");
    SetDefaultSettings();
    ReadSettings(path.c_str());
    EXPECT_EQ(g_fileSystem, c.file_system) << c.value;
    EXPECT_EQ(g_errorLevel, -1);
  }
}

TEST_F(SettingsChain, LongTextsAreCutAtACharacterBoundary) {
  struct Case {
    std::string title;
    size_t length;
  };
  const Case cases[] = {
      {std::string(300, 'a'), 255},
      {std::string(255, 'a'), 255},
      {Repeat(kHyou, 150), 254},  // a whole character does not fit in the last byte
      {"a" + Repeat(kHyou, 150), 255},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = folder_->File("title" + std::to_string(n++) + ".cfg");
    Put(path, "[General]\r\nTitle=" + c.title + "\r\nCompany=" + std::string(300, 'c') + "\r\n");
    SetDefaultSettings();
    ReadSettings(path.c_str());
    EXPECT_EQ(std::string(g_title), c.title.substr(0, c.length));
    EXPECT_EQ(std::strlen(g_company), 259u);
  }
}

// The chain over the three files: which exist, what they hold, where it ends.
TEST_F(SettingsChain, FilesOfTheChain) {
  enum Last { kNone, kOwn, kSecond, kUser };
  struct Case {
    const char* name;
    const char* own;     // the program's own .cfg; null when absent
    const char* second;  // configure.cfg of the program folder
    const char* user;    // configure.cfg in My Documents\$CO\<product>
    const char* product; // the folder name the files give as Product
    Last last;
    int32_t width, height, depth;
    bool user_folder_exists;  // afterwards; the test makes it for a third file
  };
  const Case cases[] = {
      {"no file", nullptr, nullptr, nullptr, "P1", kSecond, 1280, 720, 24, false},
      {"own only", "[Screen]\nWidth=1\n", nullptr, nullptr, "P2", kSecond, 1, 720, 24, false},
      {"own clears Inheritance", "[General]\nInheritance=0\n[Screen]\nWidth=1\n",
       "[Screen]\nWidth=2\nHeight=2\n", nullptr, "P3", kOwn, 1, 720, 24, false},
      {"second clears Inheritance",
       "[General]\nCompany=$CO\nProduct=P4\n",
       "[General]\nInheritance=0\n[Screen]\nHeight=2\n", "[Screen]\nWidth=3\n", "P4",
       kSecond, 1280, 2, 24, true},
      {"second sets Inheritance again is too late", "[General]\nInheritance=0\n",
       "[General]\nInheritance=1\n[Screen]\nWidth=2\n", nullptr, "P5", kOwn, 1280, 720, 24,
       false},
      {"all three, later keys win", "[Screen]\nWidth=1\nHeight=1\nDepth=1\n",
       "[General]\nCompany=$CO\nProduct=P6\n[Screen]\nWidth=2\nHeight=2\n",
       "[Screen]\nWidth=3\n", "P6", kUser, 3, 2, 1, true},
      {"third file missing: folders made", "[General]\nCompany=$CO\n",
       "[General]\nProduct=P7\n", nullptr, "P7", kUser, 1280, 720, 24, true},
      {"own and third, no second", "[General]\nCompany=$CO\nProduct=P8\n[Screen]\nDepth=8\n",
       nullptr, "[Screen]\nWidth=3\n", "P8", kUser, 3, 720, 8, true},
      {"product empty", "[General]\nCompany=$CO\nProduct=\n", nullptr, nullptr, "P9",
       kSecond, 1280, 720, 24, false},
      {"company empty", "[General]\nCompany=\nProduct=P10\n", nullptr, nullptr, "P10",
       kSecond, 1280, 720, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProgramFolder(std::string("chain_") + c.product);
    DeleteFolderTree(MyDocuments() + "\\" + company_);
    if (c.own) Put(Own(), c.own);
    if (c.second) Put(Second(), c.second);
    const std::string user = UserFolder(c.product) + "\\configure.cfg";
    if (c.user) Put(user, c.user);
    ReadChain();
    EXPECT_EQ(g_screenWidth, c.width);
    EXPECT_EQ(g_screenHeight, c.height);
    EXPECT_EQ(g_screenDepth, c.depth);
    const std::string last = c.last == kOwn ? Own() : c.last == kSecond ? Second() : user;
    EXPECT_EQ(std::string(g_settingsPath), last);
    EXPECT_EQ(FolderExists(UserFolder(c.product)), c.user_folder_exists);
    if (!c.user_folder_exists) EXPECT_FALSE(FolderExists(MyDocuments() + "\\" + company_));

    // The write-back lands in the last file, which it creates when missing.
    g_windowWidth = 777;
    WriteSettings(g_settingsPath);
    EXPECT_EQ(GetPrivateProfileIntA("Window", "WindowWidth", -1, last.c_str()), 777);
  }
}

TEST_F(SettingsChain, AFolderThatCannotBeMadeEndsTheChain) {
  // Folders are made one level at a time: a company path whose parent is missing fails.
  Put(Own(), "[General]\nCompany=$CO\\missing\\deeper\nProduct=P\n");
  ReadChain();
  EXPECT_EQ(std::string(g_settingsPath), Second());
  EXPECT_FALSE(FolderExists(MyDocuments() + "\\" + company_));
}

// Paths that would not fit in 259 characters end the chain where it stands.
TEST_F(SettingsChain, OverlongPathsEndTheChain) {
  // The third file: a company name too long for any path; nothing is created.
  Put(Own("long1"), "[General]\nCompany=$CO" + std::string(250, 'c') + "\nProduct=P\n");
  ReadChain("long1");
  EXPECT_EQ(std::string(g_settingsPath), Second());
  EXPECT_FALSE(FolderExists(MyDocuments() + "\\" + company_));

  // The company folder fits, the product does not: the chain ends after the company folder.
  Put(Own("long2"), "[General]\nCompany=$CO\nProduct=" + std::string(250, 'p') + "\n");
  ReadChain("long2");
  EXPECT_EQ(std::string(g_settingsPath), Second());
  EXPECT_TRUE(FolderExists(MyDocuments() + "\\" + company_));

  // The first two files in a folder of 250 characters: the program's own file fits with a
  // short base name, configure.cfg does not; with a long base name neither does.
  const std::string deep = "C:\\" + std::string(246, 'd') + "\\";
  ASSERT_EQ(deep.size(), 250u);
  ReadSettingsChain(deep.c_str(), "g");
  EXPECT_EQ(std::string(g_settingsPath), deep + "g.cfg");
  ReadSettingsChain(deep.c_str(), std::string(20, 'b').c_str());
  EXPECT_STREQ(g_settingsPath, "");
  WriteSettings(g_settingsPath);  // nothing to write to, and no harm
}

TEST_F(SettingsChain, WriteBackWritesOnlyTheStateAndTheBounds) {
  struct Case {
    int32_t restore_bounds;
    int32_t full_screen;
    const char* window;  // the [Window] section expected, keys NUL-separated
    const char* screen;
  };
  const Case cases[] = {
      {1, 1, "WindowLeft=-5|WindowTop=7|WindowWidth=640|WindowHeight=480|", "FullScreen=1|"},
      {0, 0, "WindowLeft=0|WindowTop=0|WindowWidth=0|WindowHeight=0|", "FullScreen=0|"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = folder_->File("written" + std::to_string(n++) + ".cfg");
    g_restoreBounds = c.restore_bounds;
    g_fullScreen = c.full_screen;
    g_startFullScreen = 1 - c.full_screen;  // the state at exit counts, not the setting
    g_windowLeft = -5;
    g_windowTop = 7;
    g_windowWidth = 640;
    g_windowHeight = 480;
    WriteSettings(path.c_str());
    auto section = [&](const char* name) {
      char buffer[1024] = {};
      const DWORD length = GetPrivateProfileSectionA(name, buffer, sizeof buffer, path.c_str());
      std::string keys(buffer, length);
      for (char& ch : keys)
        if (ch == 0) ch = '|';
      return keys;
    };
    char names[256] = {};
    const DWORD length = GetPrivateProfileSectionNamesA(names, sizeof names, path.c_str());
    EXPECT_EQ(std::string(names, length), std::string("Screen") + '\0' + "Window" + '\0');
    EXPECT_EQ(section("Window"), c.window);
    EXPECT_EQ(section("Screen"), c.screen);
  }
}

TEST_F(SettingsChain, WriteBackKeepsTheRestOfTheFile) {
  Put(Own(), "; the author's note\r\n[General]\r\nError=0\r\n[Window]\r\nResize=1\r\n"
                   "WindowWidth=1\r\n");
  g_windowWidth = 800;
  WriteSettings(Own().c_str());
  const std::string text = ReadWholeFile(Own());
  EXPECT_NE(text.find("; the author's note"), std::string::npos) << text;
  EXPECT_EQ(GetPrivateProfileIntA("General", "Error", -1, Own().c_str()), 0);
  EXPECT_EQ(GetPrivateProfileIntA("Window", "Resize", -1, Own().c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("Window", "WindowWidth", -1, Own().c_str()), 800);
}

TEST_F(SettingsChain, AFailedWriteBackLeavesTheFileWhole) {
  // 61,440 bytes in 1,400 keys; the write-back fails after 32 KiB, as at a size limit.
  std::string text = "[General]\r\nTitle=big\r\n[Window]\r\nWindowLeft=3\r\n[Keys]\r\n";
  for (int i = 0; text.size() < 61440 - 40; ++i) text += "Key" + std::to_string(i) + "=" + std::string(30, 'v') + "\r\n";
  const std::string last_value(61440 - text.size() - 7, 'z');
  text += "Last=" + last_value + "\r\n";
  ASSERT_EQ(text.size(), 61440u);
  Put(Own(), text);
  EXPECT_EQ(GetPrivateProfileIntA("Window", "WindowLeft", -1, Own().c_str()), 3);
  g_windowLeft = 99;
  for (uint32_t budget : {0u, 32768u, 61439u}) {
    FailingWrites failing(budget);
    EXPECT_EQ(WriteSettings(Own().c_str()), 1);
    EXPECT_EQ(ReadWholeFile(Own()), text) << budget;
  }
  // Without the fault it is written, and read back in this process at once.
  EXPECT_EQ(WriteSettings(Own().c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("Window", "WindowLeft", -1, Own().c_str()), 99);
  char last[64] = {};
  GetPrivateProfileStringA("Keys", "Last", "", last, sizeof last, Own().c_str());
  EXPECT_EQ(std::string(last), last_value);
  EXPECT_GT(ReadWholeFile(Own()).size(), text.size());
}

TEST_F(SettingsChain, FolderHelpers) {
  EXPECT_EQ(FileExists(nullptr), 0);
  EXPECT_EQ(FileExists(folder_->path().c_str()), 1);  // a folder counts
  EXPECT_EQ(FileExists(Own().c_str()), 0);
  Put(Own(), "[General]\n");
  EXPECT_EQ(FileExists(Own().c_str()), 1);
  EXPECT_EQ(FileExists((folder_->path() + "\\*.cfg").c_str()), 1);
  char path[MAX_PATH] = {};
  ASSERT_EQ(GetSpecialFolderPath(nullptr, CSIDL_PERSONAL, path), 1);
  std::string folder = path;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  EXPECT_EQ(folder, MyDocuments());
}
}  // namespace
