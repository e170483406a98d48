// The start-up of configure.exe: which settings file it reads, which folders it makes under
// My Documents, and the messages of a failed start.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/configure/tool_driver.h"

namespace {
std::string GameSettings(const std::string& general) { return "[General]\r\n" + general; }

struct StartCase {
  const char* name;
  const char* exe;              // the tool's file name in the game folder
  const char* own_settings;     // the settings file named after it; null: none
  const char* product;          // the Product folder the case is about
  // What stands in My Documents before the start: nothing, TORVEL, TORVEL with the
  // Product folder, or TORVEL with a file of the Product's name.
  enum { kNothing, kTorvel, kBoth, kProductFile } before;
  const char* box;              // the message box's first line; null: the dialog opens
  const char* box_path;         // what follows the line break, from the game folder (.) or
                                // My Documents (~)
  bool torvel_after, product_after;
  bool press_ok;                // OK on the dialog, which writes the user's file
};

std::string Expand(const char* path, const ToolFolder& folder) {
  const std::string p = path;
  if (p[0] == '.') return folder.path() + p.substr(1);
  return DocumentsFolder() + p.substr(1);
}

const std::string kLong(250, 'L');

class StartupTable : public testing::TestWithParam<StartCase> {};

TEST_P(StartupTable, ReadsItsOwnSettingsAndMakesTheUserFolders) {
  const StartCase& c = GetParam();
  ToolFolder folder(std::string("Startup.") + c.name, c.exe);
  std::string own_name = c.exe;
  own_name = own_name.substr(0, own_name.rfind('.')) + ".cfg";
  if (c.own_settings) {
    std::string text = c.own_settings;
    if (text == "LONG") text = GameSettings("Product=" + kLong + "\r\n");
    folder.Write(own_name, text);
  }
  // A configure.cfg that a renamed tool must not read.
  if (own_name != "configure.cfg") folder.Write("configure.cfg", GameSettings("Product=Wrong\r\n"));
  const std::string product = c.product == std::string("LONG") ? kLong : c.product;
  DeleteFolderTree(TorvelFolder());
  if (c.before != StartCase::kNothing) CreateFolderTree(TorvelFolder());
  if (c.before == StartCase::kBoth) CreateFolderTree(TorvelFolder() + "\\" + product);
  if (c.before == StartCase::kProductFile) {
    std::ofstream(TorvelFolder() + "\\" + product) << "a file";
  }

  ToolRun run;
  ASSERT_TRUE(run.Start(folder));
  const std::string caption = own_name.substr(0, own_name.size() - 4);
  if (c.box) {
    HWND box = run.WaitForBox(caption.c_str());
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(ItemText(box, 0xFFFF), std::string(c.box) + "\n" + Expand(c.box_path, folder));
    PressButton(box, IDOK);
  } else {
    HWND dialog = run.WaitForDialog();
    ASSERT_NE(dialog, nullptr) << "no dialog";
    Click(dialog, c.press_ok ? IDOK : IDCANCEL);
  }
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(IsFolder(TorvelFolder()), c.torvel_after);
  if (!product.empty() && c.before != StartCase::kProductFile) {
    EXPECT_EQ(IsFolder(TorvelFolder() + "\\" + product), c.product_after);
  }
  EXPECT_FALSE(IsFolder(TorvelFolder() + "\\Wrong"));
  // The user's file, configure.cfg whatever the tool's name, comes into being only when OK
  // saves.
  if (!product.empty()) {
    EXPECT_EQ(IsFile(UserSettingsPath(product)), c.press_ok);
  }
}

const char kNoProduct[] = "保存フォルダが指定されていません";
const char kNoFolder[] = "フォルダの作成に失敗しました";

const auto kNothing = StartCase::kNothing, kTorvel = StartCase::kTorvel,
           kBoth = StartCase::kBoth, kProductFile = StartCase::kProductFile;
const StartCase kStartCases[] = {
    // name, exe, own settings, product, before, box, box path, TORVEL and Product after, OK
    {"NoSettingsFile", "configure.exe", nullptr, "", kNothing, kNoProduct, ".\\configure.cfg",
     false, false, false},
    {"EmptyProduct", "configure.exe", "[General]\r\nProduct=\r\nTitle=T\r\n", "", kNothing,
     kNoProduct, ".\\configure.cfg", false, false, false},
    {"ProductWithBackslash", "configure.exe", "[General]\r\nProduct=a\\b\r\n", "a", kNothing,
     kNoProduct, ".\\configure.cfg", false, false, false},
    {"ProductWithSlash", "configure.exe", "[General]\r\nProduct=a/b\r\n", "a", kNothing,
     kNoProduct, ".\\configure.cfg", false, false, false},
    {"ProductWithColon", "configure.exe", "[General]\r\nProduct=C:x\r\n", "", kNothing,
     kNoProduct, ".\\configure.cfg", false, false, false},
    {"ProductWithDots", "configure.exe", "[General]\r\nProduct=..\r\n", "", kTorvel,
     kNoProduct, ".\\configure.cfg", true, false, false},
    // 表 ends in the byte of '\\': one double-byte character, no separator.
    {"ProductWithTrailByte", "configure.exe", "[General]\r\nProduct=表示\r\n", "表示",
     kNothing, nullptr, nullptr, true, true, true},
    {"BothFoldersMissing", "configure.exe", "[General]\r\nProduct=Sample\r\n", "Sample",
     kNothing, nullptr, nullptr, true, true, false},
    {"TorvelExists", "configure.exe", "[General]\r\nProduct=Sample\r\n", "Sample", kTorvel,
     nullptr, nullptr, true, true, false},
    {"BothFoldersExist", "configure.exe", "[General]\r\nProduct=Sample\r\n", "Sample", kBoth,
     nullptr, nullptr, true, true, true},
    {"ProductIsAFile", "configure.exe", "[General]\r\nProduct=Blocked\r\n", "Blocked",
     kProductFile, kNoFolder, "~\\TORVEL\\Blocked", true, false, false},
    {"Renamed", "setup.exe", "[General]\r\nProduct=Renamed\r\n", "Renamed", kNothing, nullptr,
     nullptr, true, true, true},
    {"RenamedWithoutItsSettings", "setup.exe", nullptr, "", kNothing, kNoProduct,
     ".\\setup.cfg", false, false, false},
    {"PathTooLong", "configure.exe", "LONG", "LONG", kNothing, kNoFolder, "~\\TORVEL", true,
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Configure, StartupTable, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
