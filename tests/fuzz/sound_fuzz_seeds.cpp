// Writes the seed corpora of the sound fuzz targets: small WAVE files of each sample
// format with the places of their chunks in front, and short Ogg Vorbis files of one and
// two channels with comments, and two with a damaged setup header.
//   sound_fuzz_seeds SEEDS_FOLDER   writes SEEDS_FOLDER/<target>/<seed>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "media/sound_source.h"
#include "tests/media/sound_fixtures.h"

static void WriteSeed(const std::string& folder, const std::string& target, int n,
                      const std::string& bytes) {
  const std::string dir = folder + "/" + target;
  mkdir(folder.c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  FILE* file = std::fopen((dir + "/seed" + std::to_string(n)).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const std::string folder = argv[1];
  int n = 0;
  for (int bits : {8, 16}) {
    for (int channels : {1, 2}) {
      WaveFields fields;
      fields.bits = static_cast<uint16_t>(bits);
      fields.channels = static_cast<uint16_t>(channels);
      fields.fmtSize = n % 2 ? 18 : 16;
      fields.data = SampleBytes(SineSamples(64, channels, 22050, 440, 3000));
      const WaveChunks chunks = {20, fields.fmtSize, 20 + fields.fmtSize + 8,
                                 static_cast<uint32_t>(fields.data.size())};
      std::string seed(reinterpret_cast<const char*>(&chunks), sizeof chunks);
      WriteSeed(folder, "wave_source_fuzz", n++, seed + WaveFile(fields));
    }
  }
  n = 0;
  for (int channels : {1, 2}) {
    const auto samples = SineSamples(3000, channels, 11025, 300, 6000);
    WriteSeed(folder, "ogg_source_fuzz", n++, OggFile(samples, channels, 11025, {"COMMENT=seed"}));
  }
  // Damaged setup headers: a plain codebook and a codebook of vectors that claim no
  // dimension.
  const auto mono = SineSamples(3000, 1, 11025, 300, 6000);
  bool plain = false, vectors = false;
  for (int book = 0; !(plain && vectors); ++book) {
    int lookup = -1;
    const std::string file = OggFileWithFlatCodebook(mono, 1, 11025, book, &lookup);
    if (file.empty()) break;
    bool& written = lookup == 0 ? plain : vectors;
    if (!written) WriteSeed(folder, "ogg_source_fuzz", n++, file);
    written = true;
  }
  return 0;
}
