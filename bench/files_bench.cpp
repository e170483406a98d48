// The file layer's speed: the LZW coder beside zlib and memcpy on the same 64 MiB of mixed
// data, and opens by name in a 10,000-entry archive beside the open of a loose file.
// Coder rates are MB/s of uncompressed data (the decoder's output, the encoder's input).
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "host/files/archive_builder.h"
#include "host/files/exp_file.h"
#include "host/files/lzw.h"
#include "host/files/pack_format.h"
#include "host/settings.h"

namespace {

// Must stay a multiple of 65536, since MixedData fills whole blocks: 64 MiB makes 1024 of them,
// 256 of each kind.
constexpr size_t kDataSize = 64u << 20;
constexpr int kEntries = 10000;
constexpr int kOpens = 2000;

// Blocks of 64 KiB in turn: text, random bytes, long runs, and rows of an image gradient,
// much as a game's files mix scripts, compressed sounds, flat images and pictures.
std::vector<uint8_t> MixedData() {
  // The count must match the % 12 below that picks a word.
  static const char* const words[] = {"int ", "sprite", "(x, y);\r\n", "gcopy", " = ", "0x",
                                      "if (", "plane", ") {\r\n", "return ", "}\r\n", "  "};
  std::vector<uint8_t> data(kDataSize);
  // A xorshift generator with a fixed seed, so the data is the same in each run. The seed must not
  // be zero, because zero would yield zeros for ever.
  uint32_t x = 2463534242u;
  const auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (size_t block = 0; block * 65536 < kDataSize; ++block) {
    uint8_t* p = data.data() + block * 65536;
    switch (block % 4) {
      case 0:
        for (size_t i = 0; i < 65536;) {
          const char* w = words[next() % 12];
          // The bound on i cuts the last word at the block's end, so it cannot spill into the next
          // block; the runs below are cut the same way.
          for (; *w && i < 65536; ++w) p[i++] = static_cast<uint8_t>(*w);
        }
        break;
      case 1:
        for (size_t i = 0; i < 65536; ++i) p[i] = static_cast<uint8_t>(next() >> 24);
        break;
      case 2:
        for (size_t i = 0; i < 65536;) {
          const uint8_t value = static_cast<uint8_t>(next());
          // Run lengths are 1 to 300 bytes.
          for (size_t run = 1 + next() % 300; run-- && i < 65536;) p[i++] = value;
        }
        break;
      default:
        // Rows of 768 bytes, 256 steps of three equal bytes before noise; each row starts 2 higher
        // and the cast wraps at 256. For i = 1540 that is row 2, offset 4: 4 / 3 + 2 * 2 = 5, plus
        // noise of 0 to 3.
        for (size_t i = 0; i < 65536; ++i)
          p[i] = static_cast<uint8_t>((i % 768) / 3 + (i / 768) * 2 + (next() & 3));
    }
  }
  return data;
}

// The sink callback for Encode: context is the vector that collects the packed bytes.
int AppendToVector(void* context, const void* bytes, int32_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  out->insert(out->end(), p, p + count);
  return 1;
}

// Shared by the calls of Encode and Decode, which initialise them anew each time, so neither
// function may run on two threads at once.
BitWriter g_writer;
BitReader g_reader;

// clear() keeps the vector's capacity, so after the first call the timed repeats, which produce
// the same bytes, do not pay for its growth. The flush must come last, to pass on what the writer
// still holds.
void Encode(const std::vector<uint8_t>& data, std::vector<uint8_t>* pack) {
  pack->clear();
  InitBitWriter(&g_writer, ByteSink{AppendToVector, pack});
  WritePackStream(&g_writer, data.data(), static_cast<uint32_t>(data.size()));
  FlushBitWriter(&g_writer);
}

// The caller sizes out beforehand. The header's length must equal that size before DecodeLzw runs,
// so a differing length is refused instead of being written past the end.
bool Decode(const std::vector<uint8_t>& pack, std::vector<uint8_t>* out) {
  MemorySource memory{pack.data(), pack.size(), 0};
  InitBitReader(&g_reader, MakeMemorySource(&memory));
  uint32_t length = 0;
  return ReadPackHeader(&g_reader, &length) == kPackFile && length == out->size() &&
         DecodeLzw(&g_reader, out->data(), length);
}

// Replaces a file left by an earlier run. A short write counts as failure, and the handle, opened
// without sharing, is closed on both outcomes so that the file can be opened afterwards.
bool WriteFileBytes(const std::string& path, const void* data, size_t size) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  return ok && written == size;
}

// Opens per second of kOpens names in turn.
double OpensPerSecond(const std::vector<std::string>& paths) {
  bool all_opened = true;
  const double seconds = bench::BestSeconds(
      [&] {
        for (int i = 0; i < kOpens; ++i) {
          // Takes the names in rotation, so paths must not be empty. With 1429 archive names, open
          // number 1429 starts again at the first; the single loose file is opened 2000 times.
          FastFile* file = OpenFastFile(paths[i % paths.size()].c_str());
          // A failed open does not stop the timing; it is remembered and reported once afterwards.
          all_opened = all_opened && file;
          CloseFastFile(file);
        }
      },
      3);
  if (!all_opened) std::printf("some files did not open\n");
  return kOpens / seconds;
}

}  // namespace

int main() {
  const std::vector<uint8_t> data = MixedData();
  const double mb = data.size() / 1e6;

  std::vector<uint8_t> pack, out(data.size());
  Encode(data, &pack);
  // Checked once here because the timed decodes below ignore Decode's result.
  if (!Decode(pack, &out) || out != data) {
    std::printf("the LZW round trip failed\n");
    return 1;
  }
  // compressBound gives the worst-case size, so the buffer cannot be too small for compress2.
  std::vector<uint8_t> deflated(compressBound(data.size()));
  uLongf deflated_size = deflated.size();
  compress2(deflated.data(), &deflated_size, data.data(), data.size(), 6);
  std::printf("64 MiB of mixed data: LZW to %.1f%%, zlib level 6 to %.1f%%\n",
              100.0 * pack.size() / data.size(), 100.0 * deflated_size / data.size());

  const double lzw_decode = mb / bench::BestSeconds([&] { Decode(pack, &out); }, 3);
  const double lzw_encode = mb / bench::BestSeconds([&] { Encode(data, &pack); }, 3);
  const double inflate = mb / bench::BestSeconds([&] {
    uLongf size = out.size();
    uncompress(out.data(), &size, deflated.data(), deflated_size);
  }, 3);
  const double deflate = mb / bench::BestSeconds([&] {
    // zlib takes the capacity in size and returns the length used, so it is reset for each run; a
    // local copy leaves deflated_size as it was.
    uLongf size = deflated.size();
    compress2(deflated.data(), &size, data.data(), data.size(), 6);
  }, 3);
  const double copy = mb / bench::BestSeconds([&] { std::memcpy(out.data(), data.data(), data.size()); });
  bench::Report("LZW decode", lzw_decode, "zlib inflate", inflate, "MB/s");
  bench::Report("LZW encode", lzw_encode, "zlib deflate (level 6)", deflate, "MB/s");
  bench::Report("LZW decode", lzw_decode, "memcpy", copy, "MB/s");
  bench::Report("LZW encode", lzw_encode, "memcpy", copy, "MB/s");

  // Opens by name: the archive's directory is read and searched on every open.
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "files_bench";
  // The results are ignored because the folders may exist from an earlier run; if one is truly
  // absent, the writes below fail and end the program.
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\loose").c_str(), nullptr);
  std::vector<ArchiveFile> files;
  for (int i = 0; i < kEntries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "img\\entry%05d.bmp", i);
    files.push_back({name, std::string(32, static_cast<char>(i))});
  }
  std::vector<uint8_t> archive;
  std::string error;
  // The current directory changes last, after the files are written, and the relative names opened
  // below are resolved from it.
  if (!MakeArchive(files, 1, &archive, &error) ||
      !WriteFileBytes(folder + "\\data.bin", archive.data(), archive.size()) ||
      !WriteFileBytes(folder + "\\loose\\a.bmp", "0123456789", 10) ||
      !SetCurrentDirectoryA(folder.c_str())) {
    std::printf("cannot make the archive in %s\n", folder.c_str());
    return 1;
  }
  std::vector<std::string> entry_paths;
  // Every seventh entry, from 0 to 9996, gives 1429 names spread over the whole directory, so the
  // figure does not rest on entries near one end.
  for (int i = 0; i < kEntries; i += 7) entry_paths.push_back("data\\" + files[i].name);
  // The mode is set before each measurement: 1 for the names inside the archive, 2 for the loose
  // file.
  g_fileSystem = 1;
  const double archive_opens = OpensPerSecond(entry_paths);
  g_fileSystem = 2;
  const double loose_opens = OpensPerSecond({"loose\\a.bmp"});
  bench::Report("open by name, 10000-entry archive", archive_opens, "open of a loose file",
                loose_opens, "opens/s");
  return 0;
}
