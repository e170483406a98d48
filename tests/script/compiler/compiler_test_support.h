// Support for the compiler's tests: a scratch script folder with its source files, token
// scans through the lexer, compile passes through the public entry with the collected
// messages, and programs run in the interpreter with a recording trap handler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ctest {

// A fresh folder under the build tree that is the script folder while it lives.
class ScriptFolder {
 public:
  explicit ScriptFolder(const std::string& name);
  ~ScriptFolder();
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;
  // Writes a file of the folder; the text is taken as bytes.
  void Write(const std::string& name, const std::string& text) const;
  // Makes a file of the given size without writing its bytes.
  void WriteSized(const std::string& name, uint32_t size) const;
  const std::string& path() const { return path_; }  // ends with a backslash

 private:
  std::string path_;
  std::string saved_;
};

// The tokens of a file, each written as its text (numbers in decimal, floats with an "f",
// strings quoted with their raw bytes), up to the end of input or the first error.
struct Scan {
  std::vector<std::string> tokens;
  int error = -1;        // the error code that ended the scan; 24 at the end of input
  std::string messages;  // the collected messages
  std::string Joined() const;
};
// Scans the file of the script folder in the given declaration state.
Scan ScanFile(const std::string& name, int state = 1);
// Writes root.c with the text and scans it.
Scan ScanText(const ScriptFolder& folder, const std::string& text, int state = 1);

// One compile of a unit through CompileFile: a measuring pass, then an emitting pass into
// a program image of the measured size.
struct Build {
  bool ok = false;             // both passes compiled
  std::vector<std::string> boxes;  // the message box texts, one per pass that showed one
  uint32_t base = 0;           // address of the image
  std::vector<uint8_t> image;  // the image's bytes after the emitting pass
  std::string Messages() const;  // every box text, joined
};
Build BuildUnit(const std::string& root, bool keep_program = false);

// A unit run to its end in the interpreter. Trap n of the unit records its arguments;
// trap 0 with one argument is the usual out(x). The first slices also run in the plain
// reference interpreter, from the same memory; a slice that leaves anything otherwise
// fails the test.
struct Run {
  bool compiled = false;
  std::string messages;
  uint32_t result = 0;  // r0 at the end
  bool ended = false;   // the program ended (not stopped by a runtime error or a limit)
  std::vector<std::vector<uint32_t>> traps;  // trap number followed by its first 4 words
  std::vector<std::string> errors;           // runtime error boxes shown
};
Run RunUnit(const std::string& root);
// The same in two steps: compiled now (null when it does not compile; the messages go to
// *messages when given), run later and freed.
void* LoadUnit(const std::string& root, std::string* messages = nullptr);
Run RunLoaded(void* program);

// The header that declares out(x) as builtin 0 and out2(x, y) as builtin 1.
extern const char kTrapHeader[];

float AsFloat(uint32_t bits);
uint32_t FloatBits(float f);

}  // namespace ctest
