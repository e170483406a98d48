// Streams in real time, on a PulseAudio null sink: a stream that does not loop stops
// after its length and at most two seconds of silence, its position follows the clock,
// and a looping stream goes on from its loop point. (The stream tests of the null device
// run here too.)
#include <string>

#include <gtest/gtest.h>

#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/media/sound_fixtures.h"
#include "tests/media/sound_test_support.h"

namespace {
class RealTimeStreams : public SoundTest {
 protected:
  static std::string Tone(const char* name, uint32_t ms) {
    WaveFields fields;
    fields.rate = 44100;
    fields.channels = 2;
    fields.data = SampleBytes(SineSamples(44100 * ms / 1000, 2, 44100, 440, 5000));
    return Write(name, WaveFile(fields));
  }
};

TEST_F(RealTimeStreams, AStreamEndsAfterItsLengthAndTheSilenceThatFollows) {
  ASSERT_EQ(LoadSound(30, Tone("end.wav", 1500).c_str(), 1), 1);
  ASSERT_EQ(PlaySoundSlot(30, 0), 1);
  const DWORD start = GetTickCount();
  Sleep(700);
  const int position = GetSoundPosition(30);
  EXPECT_GT(position, 500);
  EXPECT_LT(position, 900);
  ASSERT_TRUE(WaitFor([] { return IsSoundPlaying(30) == 0; }, 1500 + 2000 + 1000));
  const DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 1500u);
  EXPECT_LE(took, 1500u + 2000 + 200);
}

TEST_F(RealTimeStreams, ALoopingStreamGoesOnFromItsLoopPoint) {
  ASSERT_EQ(LoadSound(31, Tone("loop.wav", 1000).c_str(), 1), 1);
  ASSERT_EQ(SetSoundLoopPoint(31, 600), 1);
  ASSERT_EQ(PlaySoundSlot(31, 1), 1);
  Sleep(1200);  // 1.0 s to the end, then 0.2 s from the loop point
  int position = GetSoundPosition(31);
  EXPECT_GT(position, 700);
  EXPECT_LT(position, 950);
  Sleep(2600);  // 6.5 turns of the 400 ms from the loop point
  position = GetSoundPosition(31);
  EXPECT_GE(position, 600);
  EXPECT_LE(position, 1000);
  EXPECT_EQ(IsSoundPlaying(31), 1);
}
}  // namespace
