// The settings dialog of configure.exe, driven from outside: what it shows of the user's
// file, what its buttons do, and what OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/configure/tool_driver.h"

namespace {
// The check boxes whose states the tests compare as a group. Box 1001 (Resize) is the one expected
// to start clear. Bold, 1010, is left out because it is enabled only while a face other than the
// default entry is chosen.
const int kOptionBoxes[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
// Entry 0 of the face list. OK saves it as an empty Face= line, not under this text.
const char kDefaultEntry[] = "デフォルト";

// The tool on a game folder whose settings name the Product (the test's name) and maybe
// more, with the user's file as given (none for null).
class DialogRun {
 public:
  // Both settings files must be in place before Start, since the tool is launched inside the
  // constructor. If the launch or the wait for the window fails, dialog() stays null, so each test
  // asserts it before use.
  DialogRun(const std::string& product, const std::string& game_settings,
            const char* user_file)
      : product_(product), folder_("Dialog." + product) {
    // The game's extra settings follow directly after Product, so a key given without a section
    // header, such as Title=, falls into [General].
    folder_.Write("configure.cfg", "[General]\r\nProduct=" + product + "\r\n" + game_settings);
    // What an earlier run saved under the same product would otherwise be read as this run's user
    // file.
    DeleteFolderTree(TorvelFolder() + "\\" + product);
    if (user_file) {
      CreateFolderTree(TorvelFolder() + "\\" + product);
      // Binary mode keeps the \r\n pairs as given, which the byte-for-byte comparison after a
      // cancel relies on. The temporary stream closes at the end of this statement, so the file is
      // complete before the tool starts.
      std::ofstream(UserSettingsPath(product), std::ios::binary) << user_file;
    }
    if (run_.Start(folder_)) dialog_ = run_.WaitForDialog();
  }
  HWND dialog() const { return dialog_; }
  // Presses a button that ends the dialog and waits for the tool to end.
  int End(int button) {
    Click(dialog_, button);
    return run_.WaitForExit();
  }
  int WaitForExit() { return run_.WaitForExit(); }
  std::string UserFile() const { return ReadWholeFile(UserSettingsPath(product_)); }
  std::vector<std::string> UserLines() const { return Lines(UserFile()); }

 private:
  std::string product_;
  ToolFolder folder_;
  ToolRun run_;
  HWND dialog_ = nullptr;
};

// The first line of the user's file that sets the key.
std::string KeyLine(const std::vector<std::string>& lines, const std::string& key) {
  // The comparison takes in the '=' as well: for Face it checks the five characters "Face=", so a
  // longer key with the same beginning does not match. Sections are ignored.
  for (const std::string& line : lines)
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line;
  // The returned text cannot equal a key=value line, so a missing key fails the comparison and is
  // named in the failure message.
  return "(" + key + " missing)";
}

// The eleven keys as OK writes them, section by section, with the flags in the order
// Direct3D, MultiThreading, FixedAspectRatio, Smoothing, Resize, RestoreBounds,
// GlobalFocus, GlobalSound, Confirmation, Bold.
std::vector<std::string> Written(const char* flags, const std::string& face) {
  // Each flag is one character of the string, which must hold at least ten. In "1111011111" the 0
  // at index 4 gives Resize=0 and every other flag is 1.
  auto f = [&](int i) { return std::string(1, flags[i]); };
  return {"[System]", "Direct3D=" + f(0), "MultiThreading=" + f(1),
          "[Screen]", "FixedAspectRatio=" + f(2), "Smoothing=" + f(3),
          "[Window]", "Resize=" + f(4), "RestoreBounds=" + f(5),
          "[Option]", "GlobalFocus=" + f(6), "GlobalSound=" + f(7), "Confirmation=" + f(8),
          "[Font]", "Bold=" + f(9), "Face=" + face};
}

TEST(Dialog, CaptionNamesTheGameWhenItHasATitle) {
  struct Case {
    const char* product;
    const char* settings;
    const char* caption;
  } cases[] = {
      {"CaptionWithout", "", "環境設定"},
      {"CaptionEmpty", "Title=\r\n", "環境設定"},
      {"CaptionWith", "Title=テストゲーム\r\n", "環境設定 ： テストゲーム"},
  };
  for (const Case& c : cases) {
    // Each case has its own product and so its own user folder; no case sees another's files.
    DialogRun run(c.product, c.settings, nullptr);
    ASSERT_NE(run.dialog(), nullptr);
    EXPECT_EQ(TextOf(run.dialog()), c.caption);
    EXPECT_EQ(run.End(IDCANCEL), 0);
  }
}

// Under code page 932 the test fonts enumerate as IPAゴシック, IPA明朝 (fixed pitch),
// IPA Pゴシック, IPA P明朝 (proportional) and the vertical forms of all four; the
// DejaVu faces have fixed and proportional pitch but no Shift_JIS.
TEST(Dialog, FaceListHoldsTheFixedPitchShiftJisFacesOnce) {
  DialogRun run("Faces", "", nullptr);
  ASSERT_NE(run.dialog(), nullptr);
  const std::vector<std::string> faces = ComboEntries(GetDlgItem(run.dialog(), 1009));
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(faces[0], kDefaultEntry);
  auto count = [&](const std::string& face) { return std::count(faces.begin(), faces.end(), face); };
  EXPECT_EQ(count("IPAゴシック"), 1);
  EXPECT_EQ(count("IPA明朝"), 1);
  for (const char* absent : {"IPA Pゴシック", "IPA P明朝", "@IPAゴシック", "DejaVu Sans Mono"})
    EXPECT_EQ(count(absent), 0) << absent;
  // A leading '@' marks the vertical form of a font in the Windows face list.
  for (const std::string& face : faces) EXPECT_NE(face[0], '@') << face;
  EXPECT_EQ(run.End(IDCANCEL), 0);
}

TEST(Dialog, WithoutAUserFileShowsTheDefaultsAndOkWritesTheElevenKeys) {
  DialogRun run("Defaults", "", nullptr);
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  // With no stored values, every box but Resize starts checked.
  for (int id : kOptionBoxes) EXPECT_EQ(CheckState(dialog, id), id == 1001 ? 0 : 1) << id;
  for (int id : kOptionBoxes) EXPECT_TRUE(ItemEnabled(dialog, id)) << id;
  EXPECT_EQ(CheckState(dialog, 1010), 1);
  EXPECT_FALSE(ItemEnabled(dialog, 1010));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, 1009)), kDefaultEntry);
  EXPECT_EQ(ItemText(dialog, 1014), "");
  EXPECT_EQ(run.End(IDOK), 0);
  // Bold is written as 1 although its box is disabled: OK saves the state of the box, not whether
  // it can be clicked.
  EXPECT_EQ(run.UserLines(), Written("1111011111", ""));
}

TEST(Dialog, OkKeepsTheOtherKeysOfTheUserFile) {
  DialogRun run("OtherKeys", "",
                "[Screen]\r\nFullScreen=1\r\nSmoothing=0\r\n[Window]\r\nWindowLeft=33\r\n"
                "[Extra]\r\nName=値\r\n");
  ASSERT_NE(run.dialog(), nullptr);
  EXPECT_EQ(CheckState(run.dialog(), 1003), 0);
  EXPECT_EQ(run.End(IDOK), 0);
  const std::vector<std::string> lines = run.UserLines();
  // A count of exactly one catches both a key that was lost and one that was written a second
  // time.
  for (const char* kept : {"FullScreen=1", "WindowLeft=33", "[Extra]", "Name=値", "Smoothing=0"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kept), 1) << kept;
  // RestoreBounds and Face were not in the user's file, so OK must add them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "RestoreBounds=1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Face="), 1);
}

TEST(Dialog, Direct3DOfFiveShowsUncheckedAndLeavesResizeEnabled) {
  DialogRun run("Direct3D5", "", "[System]\r\nDirect3D=5\r\n");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CheckState(dialog, 1000), 0);
  // Only a stored 0 is shown to disable the two resize options. A 5 leaves them enabled although
  // the box shows unchecked, and OK then writes the 0 that the box shows.
  EXPECT_TRUE(ItemEnabled(dialog, 1001));
  EXPECT_TRUE(ItemEnabled(dialog, 1002));
  EXPECT_EQ(run.End(IDOK), 0);
  EXPECT_EQ(KeyLine(run.UserLines(), "Direct3D"), "Direct3D=0");
}

TEST(Dialog, Direct3DClickSwitchesResizeOptionsAndKeepsTheirStates) {
  // Both values are the opposite of the defaults, so a reset to the defaults would show up in the
  // checks below.
  DialogRun run("Direct3DClick", "", "[Window]\r\nResize=1\r\n[Screen]\r\nFixedAspectRatio=0\r\n");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  Click(dialog, 1000);
  EXPECT_EQ(CheckState(dialog, 1000), 0);
  EXPECT_FALSE(ItemEnabled(dialog, 1001));
  EXPECT_FALSE(ItemEnabled(dialog, 1002));
  EXPECT_EQ(CheckState(dialog, 1001), 1);
  EXPECT_EQ(CheckState(dialog, 1002), 0);
  EXPECT_EQ(run.End(IDOK), 0);
  const std::vector<std::string> lines = run.UserLines();
  // The disabled boxes are saved with the states they had, not as 0.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Direct3D=0"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Resize=1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "FixedAspectRatio=0"), 1);
}

TEST(Dialog, UserFaceSelectsTheEntryWhateverItsCaseAndAMissingOneTheDefault) {
  struct Case {
    const char* product;
    const char* face;
    const char* selected;
    const char* written;
  } cases[] = {
      {"FaceCase", "ipaゴシック", "IPAゴシック", "IPAゴシック"},
      {"FaceMissing", "No Such Face", kDefaultEntry, ""},
  };
  for (const Case& c : cases) {
    DialogRun run(c.product, "", (std::string("[Font]\r\nFace=") + c.face + "\r\n").c_str());
    ASSERT_NE(run.dialog(), nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(run.dialog(), 1009)), c.selected);
    EXPECT_EQ(run.End(IDOK), 0);
    // The name is saved in the spelling of the list entry, so ipaゴシック becomes IPAゴシック. A face that
    // is not in the list is replaced by an empty value.
    EXPECT_EQ(KeyLine(run.UserLines(), "Face"), std::string("Face=") + c.written);
  }
}

TEST(Dialog, CancelEscapeAndTheCloseBoxWriteNothing) {
  const std::string user = "[System]\r\nDirect3D=0\r\n[Font]\r\nFace=IPA明朝\r\n";
  enum Way { kCancelButton, kEscape, kCloseBox };
  for (Way way : {kCancelButton, kEscape, kCloseBox}) {
    DialogRun run("Cancel" + std::to_string(way), "", user.c_str());
    HWND dialog = run.dialog();
    ASSERT_NE(dialog, nullptr);
    Click(dialog, 1000);  // a change that must not be saved
    if (way == kCancelButton) Click(dialog, IDCANCEL);
    // The key is posted, not sent, so that it passes through the dialog's message loop, where
    // Escape is turned into IDCANCEL.
    if (way == kEscape) PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    if (way == kCloseBox) PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The action above has already ended the dialog, so this waits without pressing a button as
    // End would.
    EXPECT_EQ(run.WaitForExit(), 0) << way;
    EXPECT_EQ(run.UserFile(), user) << way;
  }
}

TEST(Dialog, InitialValuesThenOkWriteTheInitialFlagsAndNoFace) {
  // Every flag starts as the opposite of what the button sets, and a face is chosen, so a value
  // the button misses is noticed.
  DialogRun run("InitialValues", "",
                "[System]\r\nDirect3D=0\r\nMultiThreading=0\r\n[Screen]\r\nFixedAspectRatio=0\r\n"
                "Smoothing=0\r\n[Window]\r\nResize=1\r\nRestoreBounds=0\r\n[Option]\r\n"
                "GlobalFocus=0\r\nGlobalSound=0\r\nConfirmation=0\r\n[Font]\r\nBold=1\r\n"
                "Face=IPA明朝\r\n");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(ItemEnabled(dialog, 1001));
  EXPECT_TRUE(ItemEnabled(dialog, 1010));
  Click(dialog, 1013);
  for (int id : kOptionBoxes) EXPECT_EQ(CheckState(dialog, id), id == 1001 ? 0 : 1) << id;
  EXPECT_TRUE(ItemEnabled(dialog, 1001));
  // The button clears Bold, whereas a missing user file shows it checked. That is why the last
  // flag expected here is 0 and not 1.
  EXPECT_EQ(CheckState(dialog, 1010), 0);
  EXPECT_FALSE(ItemEnabled(dialog, 1010));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, 1009)), kDefaultEntry);
  EXPECT_EQ(run.End(IDOK), 0);
  EXPECT_EQ(run.UserLines(), Written("1111011110", ""));
}

// Text sample 1011, bitmap sample 1015.
TEST(Dialog, SampleIsTheBitmapOnlyForTheDefaultEntryWithoutAGameFace) {
  DialogRun run("Sample", "", nullptr);
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ItemVisible(dialog, 1015));
  EXPECT_FALSE(ItemVisible(dialog, 1011));
  const std::vector<std::string> faces = ComboEntries(GetDlgItem(dialog, 1009));
  // The position depends on the installed fonts. If the face is absent, find returns the end and
  // the index equals the list size, which the assertion below rejects.
  const int face = static_cast<int>(std::find(faces.begin(), faces.end(), "IPAゴシック") - faces.begin());
  ASSERT_LT(face, static_cast<int>(faces.size()));
  SelectEntry(dialog, 1009, face);
  EXPECT_FALSE(ItemVisible(dialog, 1015));
  EXPECT_TRUE(ItemVisible(dialog, 1011));
  EXPECT_TRUE(ItemEnabled(dialog, 1010));
  Click(dialog, 1010);  // Bold changes only the sample's weight
  EXPECT_TRUE(ItemVisible(dialog, 1011));
  SelectEntry(dialog, 1009, 0);
  EXPECT_TRUE(ItemVisible(dialog, 1015));
  EXPECT_FALSE(ItemVisible(dialog, 1011));
  EXPECT_FALSE(ItemEnabled(dialog, 1010));
  EXPECT_EQ(run.End(IDOK), 0);
  EXPECT_EQ(KeyLine(run.UserLines(), "Face"), "Face=");

  // A game with a face of its own shows it in the text sample for the default entry.
  DialogRun with_face("SampleGameFace", "[Font]\r\nFace=IPA明朝\r\nBold=1\r\n", nullptr);
  ASSERT_NE(with_face.dialog(), nullptr);
  EXPECT_TRUE(ItemVisible(with_face.dialog(), 1011));
  EXPECT_FALSE(ItemVisible(with_face.dialog(), 1015));
  // Bold depends on the chosen entry, not on which sample is visible: it stays disabled for the
  // default entry even when the text sample shows.
  EXPECT_FALSE(ItemEnabled(with_face.dialog(), 1010));
  EXPECT_EQ(with_face.End(IDCANCEL), 0);
}
}  // namespace
