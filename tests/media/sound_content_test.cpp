// What is heard, captured through an ALSA file device (Wine's mixer output, float32
// stereo at 48 kHz): a sine at full volume, at volume 50 (-10 dB) and panned fully right.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/sound.h"
#include "tests/media/sound_fixtures.h"
#include "tests/media/sound_test_support.h"
#include "tests/support/game_runner.h"

namespace {
struct Levels {
  double left = 0, right = 0;  // root mean square
  size_t frames = 0;
};

// The stretches of sound in the capture, apart from one another by silence, and each
// one's level per channel.
std::vector<Levels> SoundStretches(const std::string& capture) {
  std::vector<Levels> stretches;
  const size_t frames = capture.size() / 8;
  size_t quiet = 1000000;
  for (size_t i = 0; i < frames; ++i) {
    float frame[2];
    std::memcpy(frame, &capture[8 * i], 8);
    const float left = std::fabs(frame[0]), right = std::fabs(frame[1]);
    if (left < 1e-4f && right < 1e-4f) {
      ++quiet;
      continue;
    }
    if (quiet > 4800) stretches.emplace_back();  // 100 ms of silence between sounds
    quiet = 0;
    stretches.back().left += left * left;
    stretches.back().right += right * right;
    ++stretches.back().frames;
  }
  for (Levels& s : stretches) {
    s.left = std::sqrt(s.left / s.frames);
    s.right = std::sqrt(s.right / s.frames);
  }
  return stretches;
}

class SoundContent : public SoundTest {};

TEST_F(SoundContent, VolumeAndPanReachTheOutput) {
  WaveFields fields;
  fields.data = SampleBytes(SineSamples(22050 / 4, 1, 22050, 441, 16000));
  ASSERT_EQ(LoadSound(0, Write("sine.wav", WaveFile(fields)).c_str(), 0), 1);
  auto play = [] {
    ASSERT_EQ(PlaySoundSlot(0, 0), 1);
    ASSERT_TRUE(WaitFor([] { return IsSoundPlaying(0) == 0; }, 3000));
    Sleep(300);
  };
  play();
  SetSoundVolume(0, 50);
  play();
  SetSoundVolume(0, 100);
  SetSoundPan(0, 100);
  play();
  Sleep(200);
  const std::string capture = ReadWholeFile(HostPath(GAME_BINARY_DIR "/tests/sound-capture.raw"));
  const std::vector<Levels> stretches = SoundStretches(capture);
  ASSERT_EQ(stretches.size(), 3u) << capture.size() << " bytes captured";
  const Levels full = stretches[0], half = stretches[1], right = stretches[2];
  // A quarter of a second of the sine, resampled to 48 kHz.
  EXPECT_NEAR(full.frames, 12000, 200);
  EXPECT_NEAR(full.left, 16000 / 32768.0 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(full.right, full.left, 0.01);
  // -1000 hundredths of a decibel: 10 ^ (-10 / 20) of the amplitude.
  EXPECT_NEAR(half.left / full.left, 0.3162, 0.01);
  EXPECT_NEAR(half.right / full.right, 0.3162, 0.01);
  EXPECT_LT(right.left, 0.0005);
  EXPECT_NEAR(right.right, full.right, 0.01);
}
}  // namespace
