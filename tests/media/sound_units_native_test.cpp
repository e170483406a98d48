// The units of the sound builtins natively. Expected values are worked out from the rules
// in IEEE double outside this code.
#include "media/sound_units.h"

#include <gtest/gtest.h>

namespace {
PcmFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  PcmFormat format = {};
  format.formatTag = kPcmFormatTag;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

TEST(SoundUnits, VolumeInPercentAndBack) {
  struct Case {
    int percent;
    int volume;
    int back;
  };
  // 50 comes back as 50; 1 comes back as 1, since 10 ^ (-6644 / 33.22 / 100) is 0.01.
  const Case cases[] = {{0, -10000, 0}, {1, -6644, 1},   {2, -5643, 2},   {10, -3322, 10},
                        {33, -1599, 33}, {50, -1000, 50}, {75, -415, 75},  {99, -14, 99},
                        {100, 0, 100},  {101, 0, 100},   {-5, -10000, 0}, {1000000, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(PercentToSoundVolume(c.percent), c.volume);
    EXPECT_EQ(SoundVolumeToPercent(c.volume), c.back);
  }
  EXPECT_EQ(VolumeToHundredthsDb(0.002), -10000);
  EXPECT_EQ(VolumeToHundredthsDb(0.0021), -8895);
  EXPECT_EQ(HundredthsDbToVolume(-10000), 0.0);
  EXPECT_EQ(SoundVolumeToPercent(-20000), 0);
}

TEST(SoundUnits, PanInSignedPercentAndBack) {
  struct Case {
    int percent;
    int pan;
    int back;
  };
  const Case cases[] = {{0, 0, 0},         {1, 14, 0},          {-1, -14, 0},
                        {10, 152, 9},      {50, 1000, 49},      {-50, -1000, -49},
                        {75, 2000, 74},    {99, 6643, 98},      {100, 10000, 100},
                        {-100, -10000, -100}, {150, 10000, 100}, {-150, -10000, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(PercentToSoundPan(c.percent), c.pan);
    EXPECT_EQ(SoundPanToPercent(c.pan), c.back);
  }
}

TEST(SoundUnits, FrequencyKeepsZeroAndClampsTheRest) {
  const int in[] = {0, 1, 50, 100, 44100, 100000, 100001, 500000, -5};
  const uint32_t out[] = {0, 100, 100, 100, 44100, 100000, 100000, 100000, 100};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ClampSoundFrequency(in[i]), out[i]) << in[i];
}

TEST(SoundUnits, MarginAndEffectControl) {
  const PcmFormat mono = Pcm(1, 22050, 16);
  EXPECT_EQ(SoundMarginBytes(mono, 200), 22050u * 200 / 1000 * 2);
  EXPECT_EQ(SoundMarginBytes(mono, 0), 0u);
  // A negative margin is none, not 8.5 MB of silence; a margin is at most a minute.
  EXPECT_EQ(SoundMarginBytes(mono, -1), 0u);
  EXPECT_EQ(SoundMarginBytes(mono, 3600000), 22050u * 60 * 2);
  // The unsigned steps in their order: 11025 x 1 / 1000 truncates before the block.
  EXPECT_EQ(SoundMarginBytes(Pcm(2, 11025, 16), 1), 11u * 4);

  // 150 ms and more get effect control: 100 ms of sound does not, with 200 ms of margin it does.
  const uint64_t tenth = mono.avgBytesPerSec / 10;
  EXPECT_FALSE(SoundBufferTakesEffects(tenth, mono));
  EXPECT_TRUE(SoundBufferTakesEffects(tenth + SoundMarginBytes(mono, 200), mono));
  EXPECT_FALSE(SoundBufferTakesEffects(mono.avgBytesPerSec * 149 / 1000 + 1, mono));
  EXPECT_TRUE(SoundBufferTakesEffects(mono.avgBytesPerSec * 150 / 1000, mono));
  // Buffers above 4.29 MB, whose size x 1000 passes 32 bits, keep effect control.
  EXPECT_TRUE(SoundBufferTakesEffects(5000000, mono));
  PcmFormat none = mono;
  none.avgBytesPerSec = 0;
  EXPECT_FALSE(SoundBufferTakesEffects(5000000, none));
}

TEST(SoundUnits, PositionsAndLengths) {
  // Offsets of milliseconds come down to whole frames, also of three channels.
  EXPECT_EQ(SoundFrameOffset(44100, 4, 1500), 264600u);
  EXPECT_EQ(SoundFrameOffset(11025, 6, 7), 462u);  // 463 bytes: 77 whole frames
  EXPECT_EQ(SoundFrameOffset(22050, 6, 5), 660u);  // 661 bytes
  EXPECT_EQ(SoundFrameOffset(8000, 6, 7), 336u);
  EXPECT_EQ(SoundFrameOffset(44100, 4, -1), 757632230836ull);
  EXPECT_EQ(SoundCursorOfMs(22050, 16, 2, 1000), 88200u);
  EXPECT_EQ(SoundCursorOfMs(11025, 8, 1, 1), 11u);
  EXPECT_EQ(SoundSampleOfMs(44100, 2500), 110250u);

  EXPECT_EQ(SoundBytesToMs(88200, 16, 2, 22050), 1000);
  EXPECT_EQ(SoundBytesToMs(88199, 16, 2, 22050), 999);
  EXPECT_EQ(SoundBytesToMs(11, 8, 1, 11025), 0);    // 11 / 11.025 = 0.9977
  EXPECT_EQ(SoundBytesToMs(12, 8, 1, 11025), 1);
  EXPECT_EQ(SoundBytesToMs(100, 0, 2, 22050), 0);

  // 150 s at 44.1 kHz is 6615000 samples: x 1000 passes 32 bits.
  EXPECT_EQ(OggLengthMs(6615000, 44100), 150000);
  EXPECT_EQ(OggLengthMs(6615001, 44100), 150000);
  EXPECT_EQ(OggLengthMs(0, 44100), 0);
  EXPECT_EQ(OggLengthMs(100, 0), 0);
  EXPECT_EQ(PcmLengthMs(88200u * 60, Pcm(2, 22050, 16)), 60000);
  EXPECT_EQ(PcmLengthMs(4000000000u, Pcm(1, 44100, 8)), 90702947);
  EXPECT_EQ(PcmLengthMs(3, Pcm(1, 8000, 16)), 0);
  PcmFormat other = Pcm(1, 8000, 16);
  other.formatTag = 3;
  EXPECT_EQ(PcmLengthMs(16000, other), 0);
}
}  // namespace
