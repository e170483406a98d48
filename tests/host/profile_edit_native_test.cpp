// Changes to the text of a profile file: the changed key's line, and every other line
// byte for byte as it was.
#include <gtest/gtest.h>

#include <string>

#include "host/profile_edit.h"

namespace {

TEST(ProfileEdit, ChangesOneLineAndKeepsTheRest) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      // A key's value, found without regard to case, the key kept as written.
      {"[Screen]\r\nFullScreen = 0 \r\n", "screen", "FULLSCREEN", "1", "[Screen]\r\nFullScreen=1 \r\n"},
      {"; note\r\n[A]\r\nx=1\r\n\r\n[B]\r\nx=2\r\n", "B", "x", "3",
       "; note\r\n[A]\r\nx=1\r\n\r\n[B]\r\nx=3\r\n"},
      // A new key goes after the section's last line, before the blank lines.
      {"[A]\r\nx=1\r\n\r\n[B]\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"},
      {"[A]\nx=1", "a", "y", "2", "[A]\nx=1\ny=2"},
      {"[A]", "A", "y", "2", "[A]\r\ny=2"},
      // A new section at the end, in the text's line ends.
      {"", "Window", "WindowLeft", "-5", "[Window]\r\nWindowLeft=-5\r\n"},
      {"[A]\nx=1\n", " B ", " k ", " v", "[A]\nx=1\n[B]\nk= v\n"},
      {"\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "2", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
      // Only the first section and key of a name; names compare whole.
      {"[A]\r\nx=1\r\nx=2\r\n[A]\r\nx=3\r\n", "A", "x", "9", "[A]\r\nx=9\r\nx=2\r\n[A]\r\nx=3\r\n"},
      {"[AB]\r\nx=1\r\n[A]\r\nxy=1\r\n", "A", "x", "2", "[AB]\r\nx=1\r\n[A]\r\nxy=1\r\nx=2\r\n"},
      // A double-byte name compares exactly: the trail byte of ア is the letter A.
      {"[\x83\x41]\r\nk=1\r\n", "\x83\x61", "k", "2", "[\x83\x41]\r\nk=1\r\n[\x83\x61]\r\nk=2\r\n"},
      // Removing a key, a section, or nothing that is there.
      {"[A]\r\nx=1\r\ny=2\r\n", "A", "x", nullptr, "[A]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", nullptr, "ignored", "[B]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n[B]\r\ny=2", "b", nullptr, nullptr, "[A]\r\nx=1\r\n"},
      {"[A]\r\nx=1\r\n", "C", "x", nullptr, "[A]\r\nx=1\r\n"},
      {"[A]\r\nx=1\r\n", nullptr, "x", "2", "[A]\r\nx=1\r\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    EditProfileText(&text, c.section, c.key, c.value);
    EXPECT_EQ(text, c.after) << c.before;
  }
}

TEST(ProfileEdit, ALargeFileKeepsEveryOtherKey) {
  std::string text = "[General]\r\nTitle=demo\r\n[Keys]\r\n";
  for (int i = 0; i < 1400; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
  std::string expected = text;
  expected.replace(expected.find("Key700=4900"), 11, "Key700=changed");
  EditProfileText(&text, "Keys", "key700", "changed");
  EXPECT_EQ(text, expected);
}

}  // namespace
