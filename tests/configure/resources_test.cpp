// The resources of configure.exe as built: the settings dialog's template, the version
// information, the manifest and the pictures.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "tests/configure/tool_driver.h"

namespace {
class ToolResources : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExA((BinDir() + "\\configure.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  // The bytes of a resource; empty when it is missing.
  std::string Resource(int id, const char* type) const {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), type);
    if (!found) return "";
    const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(data, SizeofResource(module_, found));
  }
  HMODULE module_ = nullptr;
};

// Reads an extended dialog template.
class TemplateReader {
 public:
  explicit TemplateReader(const std::string& bytes) : bytes_(bytes) {}
  uint16_t Word() {
    uint16_t v = 0;
    if (at_ + 2 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at_, 2);
    at_ += 2;
    return v;
  }
  uint32_t Dword() {
    const uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  std::string Text() {
    std::wstring text;
    while (uint16_t c = Word()) text += static_cast<wchar_t>(c);
    return ToCp932(text);
  }
  // A name or an ordinal (a class atom as "#n").
  std::string NameOrOrdinal() {
    if (bytes_.size() >= at_ + 2 && static_cast<uint8_t>(bytes_[at_]) == 0xFF &&
        static_cast<uint8_t>(bytes_[at_ + 1]) == 0xFF) {
      Word();
      return "#" + std::to_string(Word());
    }
    return Text();
  }
  void AlignToDword() { at_ = (at_ + 3) & ~size_t{3}; }
  void Skip(size_t n) { at_ += n; }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

struct Control {
  int id;
  std::string kind;  // class name or atom
  std::string caption;
  int x, y, cx, cy;
  uint32_t style, ex_style;
};

// A control's class, by name (letter case aside) or by atom, in upper case.
std::string KindName(const std::string& kind) {
  if (kind == "#128") return "BUTTON";
  if (kind == "#129") return "EDIT";
  if (kind == "#130") return "STATIC";
  if (kind == "#133") return "COMBOBOX";
  std::string upper = kind;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

TEST_F(ToolResources, SettingsDialogHasItsControlsInTabOrder) {
  const std::string bytes = Resource(102, reinterpret_cast<const char*>(RT_DIALOG));
  ASSERT_FALSE(bytes.empty());
  TemplateReader r(bytes);
  EXPECT_EQ(r.Word(), 1);       // version
  EXPECT_EQ(r.Word(), 0xFFFF);  // extended
  r.Dword();                    // help id
  EXPECT_EQ(r.Dword(), static_cast<uint32_t>(WS_EX_APPWINDOW));
  EXPECT_EQ(r.Dword(), static_cast<uint32_t>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  const int count = r.Word();
  const int x = static_cast<int16_t>(r.Word()), y = static_cast<int16_t>(r.Word());
  const int cx = static_cast<int16_t>(r.Word()), cy = static_cast<int16_t>(r.Word());
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(cx, 241);
  EXPECT_EQ(cy, 181);
  EXPECT_EQ(r.NameOrOrdinal(), "");  // no menu
  EXPECT_EQ(r.NameOrOrdinal(), "");  // the dialog class
  EXPECT_EQ(r.Text(), "環境設定");
  EXPECT_EQ(r.Word(), 9);  // points
  r.Word();                // weight
  r.Word();                // italic, character set
  EXPECT_EQ(r.Text(), "MS UI Gothic");

  std::vector<Control> controls;
  for (int i = 0; i < count; ++i) {
    r.AlignToDword();
    Control c;
    r.Dword();  // help id
    c.ex_style = r.Dword();
    c.style = r.Dword();
    c.x = static_cast<int16_t>(r.Word());
    c.y = static_cast<int16_t>(r.Word());
    c.cx = static_cast<int16_t>(r.Word());
    c.cy = static_cast<int16_t>(r.Word());
    c.id = static_cast<int>(r.Dword());
    c.kind = KindName(r.NameOrOrdinal());
    c.caption = r.NameOrOrdinal();
    r.Skip(r.Word());
    controls.push_back(c);
  }

  const uint32_t kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
  const uint32_t kLabel = SS_LEFT | WS_GROUP;
  // In tab order.
  const Control want[] = {
      {1, "BUTTON", "OK", 129, 160, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
      {2, "BUTTON", "キャンセル", 184, 160, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1000, "BUTTON", "Direct3Dを使用(&D)", 7, 7, 68, 10, kCheck, 0},
      {1001, "BUTTON", "ウィンドウサイズの変更(&R)", 16, 21, 86, 10, kCheck, 0},
      {1002, "BUTTON", "アスペクト比を固定(&A)", 16, 35, 76, 10, kCheck, 0},
      {1003, "BUTTON", "スムージング処理(&S)", 7, 49, 71, 10, kCheck, 0},
      {1004, "BUTTON", "並列処理(&P)", 7, 63, 52, 10, kCheck, 0},
      {1005, "BUTTON", "非アクティブ時の動作実行(&E)", 7, 77, 95, 10, kCheck, 0},
      {1006, "BUTTON", "非アクティブ時のサウンド再生(&M)", 7, 91, 104, 10, kCheck, 0},
      {1007, "BUTTON", "ウィンドウの位置とサイズを記憶(&W)", 7, 105, 110, 10, kCheck, 0},
      {1008, "BUTTON", "ウィンドウを閉じるときに確認(&C)", 7, 119, 101, 10, kCheck, 0},
      {-1, "STATIC", "フォント(&F)：", 129, 7, 32, 8, kLabel, 0},
      {1009, "COMBOBOX", "", 129, 17, 105, 116, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},
      {1010, "BUTTON", "太字(&B)", 129, 35, 39, 10, kCheck, 0},
      {-1, "BUTTON", "サンプル", 129, 49, 105, 39, BS_GROUPBOX, 0},
      {-1, "STATIC", "サポート情報", 135, 101, 95, 8, kLabel, 0},
      {1012, "STATIC", "https://example.com/", 145, 111, 77, 8, kLabel, 0},
      {1013, "BUTTON", "初期設定(&I)", 74, 160, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1014, "EDIT", "", 7, 133, 227, 20, ES_MULTILINE | ES_READONLY | WS_BORDER, 0},
      {1011, "STATIC", "＠１Ａあア安", 134, 58, 95, 26, SS_CENTER | SS_CENTERIMAGE | WS_GROUP, 0},
      {1015, "STATIC", "", 134, 58, 95, 26, SS_BITMAP | SS_CENTERIMAGE, WS_EX_TRANSPARENT},
  };
  ASSERT_EQ(controls.size(), sizeof want / sizeof want[0]);
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    const Control& w = want[i];
    SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(w.id));
    EXPECT_EQ(static_cast<int16_t>(c.id), w.id);
    EXPECT_EQ(c.kind, w.kind);
    EXPECT_EQ(c.caption, w.caption);
    EXPECT_EQ(c.x, w.x);
    EXPECT_EQ(c.y, w.y);
    EXPECT_EQ(c.cx, w.cx);
    EXPECT_EQ(c.cy, w.cy);
    EXPECT_EQ(c.style, w.style | WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(c.ex_style, w.ex_style);
  }
}

TEST_F(ToolResources, VersionInformationIsJapaneseInCodePage932) {
  const std::string path = BinDir() + "\\configure.exe";
  std::vector<char> data(GetFileVersionInfoSizeA(path.c_str(), nullptr));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, data.size(), data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &size));
  EXPECT_EQ(translation[0], 0x0411);
  EXPECT_EQ(translation[1], 932);
  auto value = [&](const wchar_t* name) {
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041103a4\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length)) return std::string("(none)");
    return ToCp932(text);
  };
  EXPECT_EQ(value(L"FileDescription"), "ゲームの環境設定を行います");
  EXPECT_EQ(value(L"ProductName"), "環境設定");
  EXPECT_EQ(value(L"FileVersion"), "1.0.0.1");
  EXPECT_EQ(value(L"ProductVersion"), "1.0.0.1");
}

TEST_F(ToolResources, ManifestAsksToRunAsTheInvoker) {
  const std::string manifest = Resource(1, reinterpret_cast<const char*>(RT_MANIFEST));
  EXPECT_NE(manifest.find("requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
}

TEST_F(ToolResources, IconCursorAndSampleBitmap) {
  EXPECT_FALSE(Resource(128, reinterpret_cast<const char*>(RT_GROUP_ICON)).empty());
  EXPECT_FALSE(Resource(133, reinterpret_cast<const char*>(RT_GROUP_CURSOR)).empty());
  // The sample: 144 x 24, 24 bits, white characters with grey edges on black.
  const std::string bitmap = Resource(140, reinterpret_cast<const char*>(RT_BITMAP));
  ASSERT_GE(bitmap.size(), 40u);
  BITMAPINFOHEADER header;
  std::memcpy(&header, bitmap.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 144);
  EXPECT_EQ(header.biHeight, 24);
  ASSERT_EQ(header.biBitCount, 24);
  ASSERT_EQ(bitmap.size(), 40u + 144 * 3 * 24);
  int black = 0, white = 0, grey = 0, coloured = 0;
  for (size_t i = 40; i < bitmap.size(); i += 3) {
    const uint8_t b = bitmap[i], g = bitmap[i + 1], r = bitmap[i + 2];
    if (r != g || g != b) ++coloured;
    else if (r == 0) ++black;
    else if (r == 255) ++white;
    else ++grey;
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(white, 100);
  EXPECT_GT(grey, 100);
  EXPECT_GT(black, 144 * 24 / 2);
}
}  // namespace
