// Writes the seeds of effects_fuzz: one input per effect (and the grid), its first byte
// choosing the effect, the rest small values that give planes of a few pixels, rectangles
// near them and mid-sized parameters.
//   effects_fuzz_seeds SEEDS_FOLDER   writes SEEDS_FOLDER/effects_fuzz/<seed>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = std::string(argv[1]) + "/effects_fuzz";
  mkdir(argv[1], 0755);
  mkdir(folder.c_str(), 0755);
  for (int op = 0; op < 14; ++op)
    for (int variant = 0; variant < 2; ++variant) {
      std::string seed(1, static_cast<char>(op));
      uint32_t x = 0x9e3779b9u * (op * 2 + variant + 1);
      for (int i = 0; i < 900; ++i) {
        x = x * 1103515245u + 12345u;
        // Bytes below 240 keep coordinates small; pixel bytes take the rest as they come.
        seed += static_cast<char>((x >> 24) % (variant ? 240 : 64));
      }
      const std::string path = folder + "/seed_" + std::to_string(op) + "_" + std::to_string(variant);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return 1;
      std::fwrite(seed.data(), 1, seed.size(), f);
      std::fclose(f);
    }
  return 0;
}
