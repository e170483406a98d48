// Fixtures of the file-layer tests: pack streams, code streams and archives made in
// memory with the same cores the tools use, and scratch folders to put them in.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/bit_stream.h"

// A bit writer whose bytes land in a string.
struct StringWriter {
  std::string bytes;
  BitWriter writer;
  StringWriter();
  // Flushes and returns the bytes.
  std::string Finish();
};

// A whole pack file of data, as pack_save writes it.
std::string PackBytes(const std::string& data);
// A pack file with the given expanded length and these codes, each {code, width}.
std::string PackOfCodes(uint32_t length, const std::vector<std::pair<uint32_t, int>>& codes);
// The same codes all in one width.
std::vector<std::pair<uint32_t, int>> Codes(std::initializer_list<uint32_t> codes, int width = 9);

// Decodes a whole pack file (header included) into length bytes, or the declared length
// when length is 0; result receives DecodeLzw's result (or -1 for a bad header).
std::string ExpandPackBytes(const std::string& pack, int* result, uint32_t length = 0);

// An archive in memory.
std::string ArchiveBytes(const std::vector<ArchiveFile>& files, uint32_t seed = 12345);

// Random bytes from a fixed seed, and text of repeating words.
std::string RandomBytes(size_t size, uint32_t seed);
std::string RepetitiveText(size_t size);

// A fresh folder under the build's scratch folder, made the current directory while the
// object lives (paths of the file layer are relative to it).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Writes bytes to a relative path, making its folders (double-byte names are safe).
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Runs a program of the build's bin folder with arguments in the current folder; its
// exit code (or -1), with what it printed in output when given.
int RunTool(const std::string& tool, const std::string& arguments, std::string* output = nullptr);
