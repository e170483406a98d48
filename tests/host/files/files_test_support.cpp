/*
 * Builds the inputs of the file tests in memory and gives them a place on disk. Packed data goes
 * through a bit writer whose sink appends to a string, and a matching reader expands it again;
 * archives come from the builder, and the generated bytes are the same on every run. Scratch
 * folders work by switching the current directory, which belongs to the whole process, so tests
 * that use them cannot run side by side in one process.
 */
#include "tests/host/files/files_test_support.h"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "host/files/lzw.h"
#include "host/files/pack_format.h"
#include "host/text.h"
#include "tests/support/game_runner.h"

static int AppendToString(void* context, const void* data, int32_t count) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), count);
  return 1;
}

// The sink keeps the address of this object's own string, so a StringWriter has to stay where it
// was made: a copy's writer would still append to the original.
StringWriter::StringWriter() { InitBitWriter(&writer, ByteSink{AppendToString, &bytes}); }

std::string StringWriter::Finish() {
  // Bits that do not yet fill a byte wait in the writer, so without the flush the end of the
  // stream would be lost.
  FlushBitWriter(&writer);
  return bytes;
}

std::string PackBytes(const std::string& data) {
  StringWriter out;
  WritePackStream(&out.writer, reinterpret_cast<const uint8_t*>(data.data()),
                  static_cast<uint32_t>(data.size()));
  return out.Finish();
}

// Nothing checks length against the codes or adds an end code, so a test can declare a false
// length: PackOfCodes(4, Codes({97, 98})) promises four bytes and supplies two codes.
std::string PackOfCodes(uint32_t length, const std::vector<std::pair<uint32_t, int>>& codes) {
  StringWriter out;
  WriteBits(&out.writer, PACK_MAGIC, 32);
  WriteBits(&out.writer, length, 32);
  for (const auto& [code, width] : codes) WriteBits(&out.writer, code, width);
  return out.Finish();
}

std::vector<std::pair<uint32_t, int>> Codes(std::initializer_list<uint32_t> codes, int width) {
  std::vector<std::pair<uint32_t, int>> list;
  for (uint32_t code : codes) list.emplace_back(code, width);
  return list;
}

std::string ExpandPackBytes(const std::string& pack, int* result, uint32_t length) {
  MemorySource memory{reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), 0};
  // One reader serves every call and is set up anew each time, so two threads must not be in here
  // at once.
  static BitReader reader;
  InitBitReader(&reader, MakeMemorySource(&memory));
  uint32_t declared = 0;
  if (ReadPackHeader(&reader, &declared) != kPackFile) {
    *result = -1;
    return "";
  }
  // The buffer starts as zeros, so bytes the decoder does not reach read as zero. A nonzero length
  // replaces the declared one.
  std::string out(length ? length : declared, '\0');
  *result = DecodeLzw(&reader, reinterpret_cast<uint8_t*>(out.data()),
                      static_cast<uint32_t>(out.size()));
  return out;
}

std::string ArchiveBytes(const std::vector<ArchiveFile>& files, uint32_t seed) {
  std::vector<uint8_t> archive;
  std::string error;
  // A refused set of files gives "", which cannot be mistaken for an archive, since even one
  // without files has a header.
  if (!MakeArchive(files, seed, &archive, &error)) return "";
  return std::string(archive.begin(), archive.end());
}

std::string RandomBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  // Shifts and XORs turn 0 into 0 for ever, so seed 0 is replaced and gives the same bytes as seed
  // 1.
  uint32_t x = seed ? seed : 1;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

std::string RepetitiveText(size_t size) {
  static const char* const words[] = {"the ", "sprite ", "plane ", "moves ", "over ",
                                      "a ", "window\r\n", "sound "};
  std::string text;
  // The i / 5 term shifts the cycle at every fifth word: the indices run 0, 7, 6, 5, 4, 4, 3, so
  // the text repeats words without a plain period of eight.
  for (size_t i = 0; text.size() < size; ++i) text += words[(i * 7 + i / 5) % 8];
  text.resize(size);
  return text;
}

ScratchFolder::ScratchFolder(const std::string& name) {
  path_ = HostPath(GAME_BINARY_DIR "/scratch/files/") + name;
  // Files left by an earlier run go first. A second live object of the same name would therefore
  // delete the first one's files.
  DeleteFolderTree(path_);
  CreateFolderTree(path_);
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  previous_ = current;
  SetCurrentDirectoryA(path_.c_str());
}

// The files stay on disk. Nested folders must end in reverse order, or the wrong directory is
// restored.
ScratchFolder::~ScratchFolder() { SetCurrentDirectoryA(previous_.c_str()); }

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::string path = path_ + "\\" + relative;
  const char* last = FindLastSeparator(path.c_str());
  CreateFolderTree(path.substr(0, last - path.c_str()));
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ScratchFolder::Read(const std::string& relative) const {
  return ReadWholeFile(path_ + "\\" + relative);
}

int RunTool(const std::string& tool, const std::string& arguments, std::string* output) {
  char temp_folder[MAX_PATH], temp_file[MAX_PATH];
  GetTempPathA(sizeof temp_folder, temp_folder);
  GetTempFileNameA(temp_folder, "out", 0, temp_file);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(temp_file, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           0, nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  const std::string exe = BinDir() + "\\" + tool + ".exe";
  // The arguments are passed on as they are, so the caller quotes any that hold spaces.
  std::string command = "\"" + exe + "\" " + arguments;
  PROCESS_INFORMATION info = {};
  // This stays -1 when the program does not start or runs past 60 seconds.
  int code = -1;
  if (CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &info)) {
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) {
      DWORD exit_code = 0;
      GetExitCodeProcess(info.hProcess, &exit_code);
      code = static_cast<int>(exit_code);
    } else {
      TerminateProcess(info.hProcess, 1);
    }
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  // Our write handle has to go first: while it is open, Windows refuses the delete below and any
  // reader that does not share writing.
  CloseHandle(out);
  if (output) *output = ReadWholeFile(temp_file);
  DeleteFileA(temp_file);
  return code;
}
