// Writes the seed corpora of the file-layer fuzz targets: pack files of small and long
// inputs (width steps, a dictionary reset), damaged ones, and archives of a few entries.
//   files_fuzz_seeds SEEDS_FOLDER   writes SEEDS_FOLDER/<target>/<seed>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/bit_stream.h"
#include "host/files/pack_format.h"

// Builds each seed in memory and writes it as one file in the folder named after its target.
// Packing sends the bit writer's output through a sink that appends to a string, while archives
// come from MakeArchive as byte vectors. Success is chained through ok, so the first failure skips
// the remaining writes and makes the exit code 1.
static int AppendToString(void* context, const void* data, int32_t count) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), count);
  return 1;
}

// One writer serves every Pack call; InitBitWriter must run first each time to point it at the new
// string.
static BitWriter g_writer;

static std::string Pack(const std::string& data) {
  std::string pack;
  InitBitWriter(&g_writer, ByteSink{AppendToString, &pack});
  WritePackStream(&g_writer, reinterpret_cast<const uint8_t*>(data.data()),
                  static_cast<uint32_t>(data.size()));
  // Bits still held in the writer reach the string only here, so the flush has to come before the
  // return.
  FlushBitWriter(&g_writer);
  return pack;
}

// A xorshift generator, so the same x yields the same bytes on every run; x must not be 0, which
// would stay 0. Starting from 5, the first round gives 0x14A0A5, whose top byte is 0.
static std::string Random(size_t size, uint32_t x) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

static bool Write(const std::string& folder, const std::string& name, const std::string& bytes) {
  // The result is ignored because the folder usually exists already from an earlier seed. Its
  // parent must exist, so main creates the root first.
  mkdir(folder.c_str(), 0755);
  std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; it can also report an
  // error in data that was still buffered.
  return std::fclose(file) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: files_fuzz_seeds SEEDS_FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  const std::string pack = root + "/pack_decoder_fuzz";
  std::string text;
  while (text.size() < 20000) text += "the plane moves over the window; ";
  const std::string long_pack = Pack(Random(60000, 5));  // passes a dictionary reset
  // Codes after a reset that name a stale entry of the old dictionary.
  const unsigned char stale[] = {
      0x61, 0x63, 0x70, 0x00, 0x00, 0x00, 0x03, 0xe8, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09,
      0x04, 0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0x90,
      0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04,
      0x82, 0x41, 0x20, 0x90, 0x48, 0x24, 0x12, 0x09, 0x04, 0x82, 0x41, 0x20, 0xc0, 0xc8,
      0x30, 0x29, 0x61, 0x06, 0x07, 0x00};
  bool ok = Write(pack, "aaaa", Pack("aaaa")) && Write(pack, "one_byte", Pack("A")) &&
            Write(pack, "text", Pack(text)) && Write(pack, "random", Pack(Random(3000, 9))) &&
            Write(pack, "reset", long_pack) &&
            Write(pack, "cut", long_pack.substr(0, long_pack.size() / 3)) &&
            Write(pack, "stale_codes", std::string(reinterpret_cast<const char*>(stale), sizeof stale)) &&
            Write(pack, "raw_text", text.substr(0, 2000)) &&
            Write(pack, "raw_random", Random(1000, 3));

  const std::string archive = root + "/archive_directory_fuzz";
  const std::vector<std::vector<ArchiveFile>> archives = {
      {},
      {{"main.c", "int main() {}"}, {"img\\a.bmp", "BM"}, {"Snd\\bgm.ogg", "OggS"}},
      {{"\x95\x5C\\a.txt", "1"}, {"\x83\x41.txt", "2"}, {"\xB1.txt", "3"}, {"a_b", "4"}},
  };
  std::vector<ArchiveFile> many;
  // 37 and 60 share no factor, so each number from 0 to 59 occurs once, out of order: 0, 37, 14,
  // 51 and so on.
  for (int i = 0; i < 60; ++i) many.push_back({"entry" + std::to_string(i * 37 % 60) + ".dat", "x"});
  int n = 0;
  for (const auto& files : archives) {
    std::vector<uint8_t> bytes;
    std::string error;
    // n rises only after its use, so archive0 is made with 1000 and archive1 with 1001.
    ok = ok && MakeArchive(files, 1000u + n, &bytes, &error) &&
         Write(archive, "archive" + std::to_string(n++), std::string(bytes.begin(), bytes.end()));
  }
  std::vector<uint8_t> bytes;
  std::string error;
  ok = ok && MakeArchive(many, 77, &bytes, &error) &&
       Write(archive, "many", std::string(bytes.begin(), bytes.end()));
  if (!ok) std::fprintf(stderr, "files_fuzz_seeds: cannot write the seeds under %s\n", root.c_str());
  return ok ? 0 : 1;
}
