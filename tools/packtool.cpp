// packtool: packs a file into a pack file, which the runtime expands when it opens it, and
// unpacks one again.
//   packtool c INPUT OUTPUT   pack INPUT into OUTPUT
//   packtool x INPUT OUTPUT   unpack the pack file INPUT into OUTPUT
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/files/bit_stream.h"
#include "host/files/lzw.h"
#include "host/files/pack_format.h"
#include "tool_support.h"

static const char kTool[] = "packtool";

static int Pack(const char* input, const char* output) {
  std::string data;
  // The whole input is in memory before the output is opened, so packing a file onto its own path
  // still works from the bytes read here, not from a file that "wb" has just emptied.
  if (!ReadWholeFile(input, &data)) return Fail(kTool, std::string("cannot read ") + input);
  if (data.empty()) return Fail(kTool, "an empty file cannot be packed: the runtime refuses a length of 0");
  // The length is handed on as uint32_t; this limit keeps the cast below from dropping high bits.
  if (data.size() > UINT32_MAX) return Fail(kTool, "the file is larger than 4 GiB");
  std::FILE* file = std::fopen(output, "wb");
  if (!file) return Fail(kTool, std::string("cannot create ") + output);
  std::unique_ptr<BitWriter> writer(new BitWriter);
  InitBitWriter(writer.get(), MakeFileSink(file));
  const bool ok = WritePackStream(writer.get(), reinterpret_cast<const uint8_t*>(data.data()),
                                  static_cast<uint32_t>(data.size())) &&
                  FlushBitWriter(writer.get());
  // fclose stands first in the condition so that the file is closed even when writing failed.
  // stdio holds back buffered bytes, so a full disk may show up only here. A partial output is
  // removed after the close.
  if (std::fclose(file) != 0 || !ok) {
    std::remove(output);
    return Fail(kTool, std::string("cannot write ") + output);
  }
  return 0;
}

static int Unpack(const char* input, const char* output) {
  std::FILE* file = std::fopen(input, "rb");
  if (!file) return Fail(kTool, std::string("cannot open ") + input);
  std::unique_ptr<BitReader> reader(new BitReader);
  InitBitReader(reader.get(), MakeFileSource(file));
  uint32_t length = 0;
  const PackHeader header = ReadPackHeader(reader.get(), &length);
  std::vector<uint8_t> data;
  // Stays null only when the header, the length and the code stream all pass. Failures set a
  // reason instead of returning, so one fclose serves every path.
  const char* problem = nullptr;
  if (header != kPackFile)
    problem = header == kNotPackFile ? "is not a pack file" : "is cut short in its header";
  else if (length == 0)
    problem = "declares a length of 0";
  else {
    data.resize(length);
    if (!DecodeLzw(reader.get(), data.data(), length)) problem = "holds a damaged code stream";
  }
  std::fclose(file);
  if (problem) return Fail(kTool, std::string(input) + " " + problem);
  // The output is opened only after decoding succeeded, so a damaged pack file leaves an existing
  // OUTPUT untouched.
  std::FILE* out = std::fopen(output, "wb");
  if (!out) return Fail(kTool, std::string("cannot create ") + output);
  const bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  if (std::fclose(out) != 0 || !ok) {
    std::remove(output);
    return Fail(kTool, std::string("cannot write ") + output);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "c") == 0) return Pack(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "x") == 0) return Unpack(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: packtool c INPUT OUTPUT   pack INPUT into the pack file OUTPUT\n"
               "       packtool x INPUT OUTPUT   unpack the pack file INPUT into OUTPUT\n");
  // Wrong usage exits with 2, a failed run with 1 through Fail.
  return 2;
}
