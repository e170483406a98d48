// Writes the demo game's sounds into a folder: se.wav, a short chime played as an effect,
// and bgm.ogg, a soft chord of a few seconds that the demo streams in a loop.
//   demo_sounds FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"

namespace {
bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Sines of the frequencies added up, with a fade in and out of fadeMs.
std::vector<int16_t> Chord(uint32_t ms, int channels, uint32_t rate,
                           const std::vector<double>& hz, double amplitude, uint32_t fadeMs) {
  const uint32_t frames = rate * ms / 1000, fade = rate * fadeMs / 1000;
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels, 0);
  for (double f : hz) {
    const std::vector<int16_t> tone = SineSamples(frames, channels, rate, f, amplitude / hz.size());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(samples[i] + tone[i]);
  }
  for (uint32_t i = 0; i < frames; ++i) {
    const double gain = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - i) / fade});
    for (int c = 0; c < channels; ++c) {
      int16_t& s = samples[static_cast<size_t>(i) * channels + c];
      s = static_cast<int16_t>(std::lround(s * gain));
    }
  }
  return samples;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_sounds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  WaveFields chime;
  chime.rate = 22050;
  chime.data = SampleBytes(Chord(250, 1, 22050, {880, 1320}, 9000, 120));
  const std::string bgm = OggFile(Chord(4000, 2, 22050, {220, 277.18, 329.63}, 6000, 1000), 2,
                                  22050, {"COMMENT=デモの音楽"}, 0.2f);
  if (!WriteFile(folder + "\\se.wav", WaveFile(chime)) || bgm.empty() ||
      !WriteFile(folder + "\\bgm.ogg", bgm)) {
    std::fprintf(stderr, "demo_sounds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
