/*
 * Tests the ini builtins by calling them directly with arrays of 32-bit argument words, writing a
 * value and reading it back from a real file. The words are section, key, value or default, then
 * file; ini_gets has the buffer and its size before the file. A file word of 0 selects
 * g_settingsPath, which the fixture points into a temporary game folder for each test. The other
 * tests name a separate file there, so the two paths are checked apart.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "host/settings.h"
#include "host/text.h"
#include "script/builtins/builtin.h"
#include "tests/host/files/failing_writes.h"
#include "tests/support/game_runner.h"

namespace {
// The word holds just the address: the text must outlive the call, which is why each test keeps
// Other() in a named string.
uint32_t W(const char* text) { return reinterpret_cast<uintptr_t>(text); }

class IniBuiltins : public testing::Test {
 protected:
  // g_settingsPath is shared by the whole process, so the old path is saved before it is replaced
  // and TearDown puts it back for later tests.
  void SetUp() override {
    CopyText(old_settings_, sizeof old_settings_, g_settingsPath);
    CopyText(g_settingsPath, sizeof g_settingsPath, folder_.File("configure.cfg").c_str());
  }
  void TearDown() override { CopyText(g_settingsPath, sizeof g_settingsPath, old_settings_); }
  std::string Other() const { return folder_.File("other.ini"); }
  GameFolder folder_{"ini_builtins"};
  char old_settings_[260];
};

TEST_F(IniBuiltins, IntegersRoundTrip) {
  const std::string other = Other();
  // The lowest value is written as a subtraction because 2147483648 does not fit an int.
  const int32_t values[] = {0, 7, -1, 2147483647, -2147483647 - 1};
  for (int32_t value : values) {
    uint32_t set[4] = {W("Save"), W("Score"), static_cast<uint32_t>(value), W(other.c_str())};
    EXPECT_NE(Builtin_ini_seti(set), 0);
    // Section and key differ in case from the ones written: names match without regard to case.
    // The default 99 is none of the values, so a failed lookup shows.
    uint32_t get[4] = {W("save"), W("SCORE"), 99, W(other.c_str())};
    EXPECT_EQ(Builtin_ini_geti(get), value);
  }
  uint32_t missing[4] = {W("Save"), W("Missing"), static_cast<uint32_t>(-5), W(other.c_str())};
  EXPECT_EQ(Builtin_ini_geti(missing), -5);
  char text[32];
  uint32_t gets[6] = {W("Save"), W("Score"), W(""), reinterpret_cast<uintptr_t>(text), sizeof text,
                      W(other.c_str())};
  // Integers are stored as decimal text; the count leaves out the terminator: a sign and ten
  // digits.
  EXPECT_EQ(Builtin_ini_gets(gets), 11);
  EXPECT_STREQ(text, "-2147483648");
}

TEST_F(IniBuiltins, TextRoundTripsWithJapanese) {
  const std::string other = Other();
  // "表示" and "ソフト" have trail bytes 0x5C; the value also holds half-width kana.
  const char* const values[] = {"セーブデータ", "表示ソフト\\", "ｶﾀｶﾅ and ascii", ""};
  for (const char* value : values) {
    uint32_t set[4] = {W("名前"), W("Key"), W(value), W(other.c_str())};
    EXPECT_NE(Builtin_ini_sets(set), 0) << value;
    char text[64];
    uint32_t get[6] = {W("名前"), W("Key"), W("default"), reinterpret_cast<uintptr_t>(text), sizeof text,
                       W(other.c_str())};
    // The length is in bytes, not characters. An empty value that exists gives 0 and an empty
    // text, not the default.
    EXPECT_EQ(Builtin_ini_gets(get), static_cast<int32_t>(strlen(value))) << value;
    EXPECT_STREQ(text, value);
  }
  char text[64];
  uint32_t missing[6] = {W("名前"), W("None"), W("既定値"), reinterpret_cast<uintptr_t>(text), sizeof text,
                         W(other.c_str())};
  EXPECT_EQ(Builtin_ini_gets(missing), 6);
  EXPECT_STREQ(text, "既定値");
  // A buffer that is too small cuts the text.
  uint32_t small[6] = {W("名前"), W("None"), W("abcdef"), reinterpret_cast<uintptr_t>(text), 4,
                       W(other.c_str())};
  // Size 4 leaves room for three bytes and the terminator, and the result counts what was stored.
  EXPECT_EQ(Builtin_ini_gets(small), 3);
  EXPECT_STREQ(text, "abc");
}

TEST_F(IniBuiltins, AFailedWriteReturnsZeroAndKeepsTheFile) {
  const std::string other = Other();
  std::string text = "[Save]\r\nScore=1\r\n";
  // The entries bring the text to 18797 bytes, so the limit given to FailingWrites below is 9398,
  // well inside the file.
  for (int i = 0; i < 1400; ++i) text += "Flag" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  // Share mode 0 keeps others from opening the file until CloseHandle, so it must be closed before
  // the first builtin call.
  HANDLE file = CreateFileA(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  uint32_t get[4] = {W("Save"), W("Score"), 0, W(other.c_str())};
  EXPECT_EQ(Builtin_ini_geti(get), 1);
  {
    // The scope ends the failing writes before the file is read back and written again.
    FailingWrites failing(text.size() / 2);
    uint32_t set[4] = {W("Save"), W("Score"), 2, W(other.c_str())};
    EXPECT_EQ(Builtin_ini_seti(set), 0);
    uint32_t sets[4] = {W("Save"), W("Name"), W("名前"), W(other.c_str())};
    EXPECT_EQ(Builtin_ini_sets(sets), 0);
  }
  // Compared byte for byte: neither the new score nor the added name may leave a trace.
  EXPECT_EQ(ReadWholeFile(other), text);
  EXPECT_EQ(Builtin_ini_geti(get), 1);
  uint32_t set[4] = {W("Save"), W("Score"), 3, W(other.c_str())};
  EXPECT_NE(Builtin_ini_seti(set), 0);
  EXPECT_EQ(Builtin_ini_geti(get), 3);
  // The last entry shows that the successful write kept the rest of the file.
  uint32_t flag[4] = {W("Save"), W("Flag1399"), 0, W(other.c_str())};
  EXPECT_EQ(Builtin_ini_geti(flag), 1399);
  // A null section writes nothing.
  uint32_t none[4] = {0, W("Score"), 4, W(other.c_str())};
  EXPECT_EQ(Builtin_ini_seti(none), 0);
}

TEST_F(IniBuiltins, NullFileIsTheLastSettingsFile) {
  uint32_t set[4] = {W("Option"), W("Volume"), 80, 0};
  EXPECT_NE(Builtin_ini_seti(set), 0);
  // Read through Windows itself, so a setter and getter that agreed on a wrong file would still be
  // noticed.
  EXPECT_EQ(GetPrivateProfileIntA("Option", "Volume", 0, g_settingsPath), 80u);
  uint32_t sets[4] = {W("Option"), W("Name"), W("プレイヤー"), 0};
  EXPECT_NE(Builtin_ini_sets(sets), 0);
  uint32_t get[4] = {W("Option"), W("Volume"), 0, 0};
  EXPECT_EQ(Builtin_ini_geti(get), 80);
  char text[32];
  uint32_t gets[6] = {W("Option"), W("Name"), W(""), reinterpret_cast<uintptr_t>(text), sizeof text, 0};
  // Five two-byte characters make 10 bytes.
  EXPECT_EQ(Builtin_ini_gets(gets), 10);
  EXPECT_STREQ(text, "プレイヤー");
  EXPECT_TRUE(folder_.Exists("configure.cfg"));
}
}  // namespace
