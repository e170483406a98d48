// The sound slots under Wine on the ALSA null device: loading, what the buffers hold,
// DirectSound's view of volume, pan and frequency, lengths and positions, pausing, the
// walks over every slot, activation, damaged files, and lost buffers through a double.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/media/fake_sound_buffer.h"
#include "tests/media/sound_fixtures.h"
#include "tests/media/sound_test_support.h"
#include "tests/support/box_answerer.h"

namespace {
// A mono 16-bit sine of the length at 22050 Hz.
WaveFields Sine(uint32_t ms, uint16_t channels = 1, uint32_t rate = 22050) {
  WaveFields fields;
  fields.channels = channels;
  fields.rate = rate;
  // The count is truncated to whole frames, so a length that does not divide evenly comes out
  // slightly short: 1234 ms at 11025 Hz is 13604.85 and gives 13604 frames.
  fields.data = SampleBytes(SineSamples(rate * ms / 1000, channels, rate, 440, 8000));
  return fields;
}

class SoundSlots : public SoundTest {};

// Each level goes in through the setter, is read from the DirectSound buffer itself and then
// through the getter, so the conversion is checked in both directions and not merely against its
// own inverse.
TEST_F(SoundSlots, VolumePanAndFrequencyAsDirectSoundKeepsThem) {
  ASSERT_EQ(LoadSound(3, Write("tone.wav", WaveFile(Sine(500))).c_str(), 0), 1);
  IDirectSoundBuffer8* buffer = g_soundSlots[3].buffer;
  struct Level {
    int percent, hundredths, back;
  };
  // DirectSound counts volume in hundredths of a decibel. The expected values fit 1000 *
  // log2(percent / 100): 50 gives -1000 and 1 gives -6644. Zero has no logarithm and takes the
  // minimum of -10000, and percentages outside 0 to 100 are clamped, as 150 and -3 show.
  for (const Level& c : {Level{0, -10000, 0}, Level{1, -6644, 1}, Level{50, -1000, 50},
                         Level{100, 0, 100}, Level{150, 0, 100}, Level{-3, -10000, 0}}) {
    SCOPED_TRACE(c.percent);
    // No row expects 1, so a GetVolume that left the variable alone would fail the comparison.
    LONG value = 1;
    EXPECT_EQ(SetSoundVolume(3, c.percent), DS_OK);
    buffer->GetVolume(&value);
    EXPECT_EQ(value, c.hundredths);
    EXPECT_EQ(GetSoundVolume(3), c.back);
  }
  // Pan attenuates the opposite side, on the same scale and with the sign giving the side: 10
  // leaves 90 percent there, and 1000 * log2(100 / 90) is 152. The way back loses a unit for some
  // values, so 10 reads as 9 and -50 as -49.
  for (const Level& c : {Level{0, 0, 0}, Level{10, 152, 9}, Level{-50, -1000, -49},
                         Level{100, 10000, 100}, Level{-100, -10000, -100}, Level{300, 10000, 100}}) {
    SCOPED_TRACE(c.percent);
    LONG value = 1;
    EXPECT_EQ(SetSoundPan(3, c.percent), DS_OK);
    buffer->GetPan(&value);
    EXPECT_EQ(value, c.hundredths);
    EXPECT_EQ(GetSoundPan(3), c.back);
  }
  // Here the percent field holds hertz, and the getter's answer is what is compared. Requests are
  // clamped to 100 through 100000, while 0 is no rate at all but asks for the sound's own, 22050.
  for (const Level& c : {Level{50, 100, 100}, Level{44100, 44100, 44100}, Level{500000, 100000, 100000},
                         Level{0, 22050, 22050}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(SetSoundFrequency(3, c.percent), DS_OK);
    EXPECT_EQ(GetSoundFrequency(3), c.back);
  }
  // The primary buffer takes the same units (Wine keeps its extremes only roughly).
  EXPECT_EQ(SetPrimaryVolume(50), DS_OK);
  EXPECT_EQ(GetPrimaryVolume(), 50);
  EXPECT_EQ(SetPrimaryPan(-50), DS_OK);
  LONG primaryPan = 0;
  g_primaryBuffer->GetPan(&primaryPan);
  EXPECT_EQ(primaryPan, -1000);
  EXPECT_EQ(GetPrimaryPan(), -49);
  // The primary buffer is reached through a global, so its centre pan and full volume are put back
  // once the checks are done.
  EXPECT_EQ(SetPrimaryPan(0), DS_OK);
  EXPECT_EQ(SetPrimaryVolume(100), DS_OK);
}

TEST_F(SoundSlots, FrequencyOfEverySlot) {
  ASSERT_EQ(LoadSound(0, Write("a.wav", WaveFile(Sine(300))).c_str(), 0), 1);
  ASSERT_EQ(LoadSound(40, Write("b.wav", WaveFile(Sine(300))).c_str(), 1), 1);
  // For every slot the result is 1, unlike the DS_OK (0) of a single slot. One static and one
  // streamed sound are loaded, so the walk has to reach both kinds.
  EXPECT_EQ(SetSoundFrequency(-1, 30000), 1);
  EXPECT_EQ(GetSoundFrequency(0), 30000);
  EXPECT_EQ(GetSoundFrequency(40), 30000);
  // Both sounds now stand at 30000, so reading 22050 afterwards shows that 0 really restored the
  // file's rate.
  EXPECT_EQ(SetSoundFrequency(-1, 0), 1);
  EXPECT_EQ(GetSoundFrequency(40), 22050);
}

TEST_F(SoundSlots, SlotNumbersOutOfRangeAreRefused) {
  const std::string path = Write("tone.wav", WaveFile(Sine(200)));
  char text[256];
  // The valid slots are 0 to 63. 64 is the first number past them and -2 the first negative one
  // that cannot be taken for the -1 of every slot.
  for (int slot : {64, 1000, -2, INT32_MIN}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(LoadSound(slot, path.c_str(), 0), 0);
    EXPECT_EQ(LoadSound(slot, path.c_str(), 1), 0);
    EXPECT_EQ(FreeSound(slot), 0);
    EXPECT_EQ(PlaySoundSlot(slot, 0), 0);
    EXPECT_EQ(StopSound(slot), 0);
    EXPECT_EQ(PauseSound(slot), 0);
    EXPECT_EQ(ResumeSound(slot), 0);
    EXPECT_EQ(SetSoundFrequency(slot, 1000), 0);
    EXPECT_EQ(SetSoundLoopPoint(slot, 10), 0);
    EXPECT_EQ(GetSoundComment(slot, text), 0);
    EXPECT_EQ(SetSoundChorus(slot, nullptr), 0);
  }
  // -1 means every slot only where that is allowed.
  ASSERT_EQ(LoadSound(0, path.c_str(), 0), 1);
  EXPECT_EQ(LoadSound(-1, path.c_str(), 0), 0);
  EXPECT_EQ(PlaySoundSlot(-1, 0), 0);
  // A successful call would also answer 0, since DS_OK is 0. The check that slot 0 still has
  // volume 100 at the end is what proves that nothing was set.
  EXPECT_EQ(SetSoundVolume(-1, 50), 0);
  EXPECT_EQ(GetSoundLength(-1), 0);
  EXPECT_EQ(IsSoundPlaying(-1), 0);
  EXPECT_EQ(GetSoundVolume(0), 100);
}

TEST_F(SoundSlots, StaticBuffersHoldTheSoundAndItsMargin) {
  struct Case {
    const char* name;
    WaveFields fields;
    int marginMs;
    // The silence expected after the sound, in bytes. 200 ms of 16-bit mono at 22050 Hz is 4410
    // samples or 8820 bytes; 50 ms of 8-bit is 1102.5 samples, cut to 1102.
    uint32_t marginBytes;
    char silence;
  };
  WaveFields eight = Sine(100);
  eight.bits = 8;
  // 2205 samples of one byte are 100 ms at 22050 Hz. Samples of 8 bits are unsigned with their
  // middle at 0x80, so silence in that row is 0x80 and not zero.
  eight.data = std::string(2205, 'A');
  const Case cases[] = {
      {"16-bit, no margin", Sine(100), 0, 0, '\0'},
      {"16-bit, 200 ms", Sine(100), 200, 22050 * 200 / 1000 * 2, '\0'},
      {"8-bit, 50 ms", eight, 50, 22050 * 50 / 1000, '\x80'},
      {"a negative margin is none", Sine(100), -1, 0, '\0'},
      {"at most a minute", Sine(100), 3600000, 22050 * 60 * 2, '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The margin has to be set before the load, because the load sizes and fills the buffer with
    // it. Slot 7 is loaded again for each row without being freed, so a load must also replace the
    // sound already there.
    EXPECT_EQ(SetSoundMargin(c.marginMs), 1);
    ASSERT_EQ(LoadSound(7, Write("margin.wav", WaveFile(c.fields)).c_str(), 0), 1);
    const std::string bytes = BufferBytes(7);
    ASSERT_EQ(bytes.size(), c.fields.data.size() + c.marginBytes);
    EXPECT_EQ(bytes.substr(0, c.fields.data.size()), c.fields.data);
    EXPECT_EQ(bytes.substr(c.fields.data.size()), std::string(c.marginBytes, c.silence));
    // The file bytes are gone once the buffer is filled; the name stays.
    EXPECT_EQ(g_soundSlots[7].source.fileBytes, nullptr);
    EXPECT_STREQ(g_soundSlots[7].fileName, Write("margin.wav", WaveFile(c.fields)).c_str());
  }
}

// DirectSound accepts effects only on buffers of at least 150 ms. What counts is the whole buffer,
// sound and margin together: 100 ms alone gets no effect control, but with 200 ms of margin it
// does.
TEST_F(SoundSlots, EffectControlFrom150MsAndGlobalFocusAtCreation) {
  struct Case {
    const char* name;
    WaveFields fields;
    int marginMs;
    int globalSound;
    bool effects;
  };
  // The rows at the limit use 20000 Hz so that their lengths are exact: 2980 and 3000 samples. At
  // 22050 Hz, 150 ms would be cut to 3307 samples, which is just under the limit.
  const Case cases[] = {
      {"100 ms", Sine(100), 0, 0, false},
      {"100 ms and 200 ms of margin", Sine(100), 200, 1, true},
      {"149 ms", Sine(149, 1, 20000), 0, 0, false},
      {"150 ms", Sine(150, 1, 20000), 0, 1, true},
      // 5 MB: the byte count times 1000 passes 32 bits.
      {"30 s of stereo", Sine(30000, 2, 44100), 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSoundMargin(c.marginMs);
    // Set before the load, since the focus flag is fixed when the buffer is created. The rows vary
    // it independently of the effects, so neither flag can pass by following the other.
    g_globalSound = c.globalSound;
    ASSERT_EQ(LoadSound(2, Write("fx.wav", WaveFile(c.fields)).c_str(), 0), 1);
    EXPECT_EQ((BufferFlags(2) & DSBCAPS_CTRLFX) != 0, c.effects);
    EXPECT_EQ((BufferFlags(2) & DSBCAPS_GLOBALFOCUS) != 0, c.globalSound != 0);
    // The flags remembered in the slot must agree with those that the buffer itself reports.
    EXPECT_EQ(g_soundSlots[2].creationFlags & DSBCAPS_CTRLFX, c.effects ? DSBCAPS_CTRLFX : 0u);
  }
  // Streams always take effects.
  g_globalSound = 0;
  // The same 100 ms that got no effect control as a static sound gets it when streamed.
  ASSERT_EQ(LoadSound(2, Write("short.wav", WaveFile(Sine(100))).c_str(), 1), 1);
  EXPECT_NE(BufferFlags(2) & DSBCAPS_CTRLFX, 0u);
}

TEST_F(SoundSlots, LengthsOfWaveAndOggSounds) {
  const auto second = SineSamples(44100, 2, 44100, 440, 6000);
  const std::string ogg = Write("second.ogg", OggFile(second, 2, 44100));
  // 50 s at 96 kHz: 4.8 million samples, whose count times 1000 passes 32 bits.
  const auto silence = SineSamples(96000 * 50, 1, 96000, 0, 0);
  const std::string longOgg = Write("long.ogg", OggFile(silence, 1, 96000, {}, -0.1f));
  struct Case {
    std::string path;
    int streamed;
    int ms;
  };
  // Lengths are truncated to whole milliseconds. The odd row asks for 1234 ms at 11025 Hz, which
  // is 13604 whole samples, and 13604 * 1000 / 11025 is 1233.9, so 1233 is expected.
  const Case cases[] = {
      {Write("stereo.wav", WaveFile(Sine(2000, 2, 22050))), 0, 2000},
      {Write("stereo.wav", WaveFile(Sine(2000, 2, 22050))), 1, 2000},
      {Write("odd.wav", WaveFile(Sine(1234, 1, 11025))), 0, 1233},
      {ogg, 0, 1000},
      {ogg, 1, 1000},
      {longOgg, 1, 50000},
      {longOgg, 0, 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.streamed ? " streamed" : " static"));
    ASSERT_EQ(LoadSound(9, c.path.c_str(), c.streamed), 1);
    EXPECT_EQ(GetSoundLength(9), c.ms);
  }
  EXPECT_EQ(GetSoundLength(10), 0);
}

TEST_F(SoundSlots, StaticOggIsDecodedWholeIntoTheBuffer) {
  const auto samples = SineSamples(11025, 1, 11025, 300, 9000);
  const std::string path = Write("decoded.ogg", OggFile(samples, 1, 11025));
  ASSERT_EQ(LoadSound(1, path.c_str(), 0), 1);
  const std::string bytes = BufferBytes(1);
  // One second of mono at two bytes a sample. The exact size shows that the decoder ran to the end
  // of the file and that no margin was added.
  ASSERT_EQ(bytes.size(), 2u * 11025);
  // A lossy copy of the sine: its samples close to the original's.
  int worst = 0;
  // The first 1000 samples and the last 1025 are left out, so that coding errors at the abrupt
  // edges of the tone do not decide the result.
  for (size_t i = 1000; i < 10000; ++i) {
    int16_t sample;
    // Each sample is copied out of the character string, which avoids reading it through a pointer
    // of another type.
    std::memcpy(&sample, &bytes[2 * i], 2);
    worst = std::max(worst, std::abs(sample - samples[i]));
  }
  // The tolerance is a little over a fifth of the amplitude of 9000: wide enough for lossy coding,
  // but too narrow for silence, a shifted phase or swapped bytes.
  EXPECT_LT(worst, 2000);
}

TEST_F(SoundSlots, PositionsOfAStaticSound) {
  ASSERT_EQ(LoadSound(4, Write("pos.wav", WaveFile(Sine(3000))).c_str(), 0), 1);
  EXPECT_EQ(GetSoundPosition(4), 0);  // not playing
  // Setting the position of a stopped sound is accepted, but the next play starts from 0. The
  // reading below 500 rather than near 1500 shows this.
  EXPECT_EQ(SetSoundPosition(4, 1500), 1);
  ASSERT_EQ(PlaySoundSlot(4, 1), 1);  // play starts from 0
  EXPECT_LT(GetSoundPosition(4), 500);
  // While the sound plays, the cursor does move. The 500 ms above 2000 allow for the time that
  // passes before the reading, and the loop keeps the sound from ending meanwhile.
  EXPECT_EQ(SetSoundPosition(4, 2000), 1);
  const int position = GetSoundPosition(4);
  EXPECT_GE(position, 2000);
  EXPECT_LT(position, 2500);
  // Past the end: DirectSound refuses the cursor and the result is still 1.
  EXPECT_EQ(SetSoundPosition(4, 60000), 1);
  EXPECT_EQ(SetSoundPosition(4, -1), 1);
  EXPECT_EQ(StopSound(4), 1);
  EXPECT_EQ(GetSoundPosition(4), 0);
}

TEST_F(SoundSlots, PlayStopAndNestedPause) {
  ASSERT_EQ(LoadSound(5, Write("loop.wav", WaveFile(Sine(1000))).c_str(), 0), 1);
  EXPECT_EQ(IsSoundPlaying(5), 0);
  ASSERT_EQ(PlaySoundSlot(5, 1), 1);
  EXPECT_EQ(IsSoundPlaying(5), 1);
  // Pauses nest by a count. Two pauses bring it to 2, the first resume to 1, which leaves the
  // sound silent, and the second to 0, which starts it again. While paused, the position reads 0,
  // as for any sound that is not playing.
  EXPECT_EQ(PauseSound(5), 1);
  EXPECT_EQ(PauseSound(5), 1);
  EXPECT_EQ(IsSoundPlaying(5), 0);
  EXPECT_EQ(GetSoundPosition(5), 0);
  EXPECT_EQ(ResumeSound(5), 1);
  EXPECT_EQ(IsSoundPlaying(5), 0);
  EXPECT_EQ(ResumeSound(5), 1);
  EXPECT_EQ(IsSoundPlaying(5), 1);
  EXPECT_EQ(ResumeSound(5), 1);  // at 0 nothing happens
  // A stopped sound does not enter the paused state.
  EXPECT_EQ(StopSound(5), 1);
  // Still answers 1, but the count stays at 0; otherwise a later resume would start a sound that
  // had been stopped.
  EXPECT_EQ(PauseSound(5), 1);
  EXPECT_EQ(g_soundSlots[5].pauseCount, 0);
  // A new play resets the count; a sound without loop ends by itself.
  ASSERT_EQ(PlaySoundSlot(5, 1), 1);
  // Leaves the count at 1, so that the 0 after the next play can only come from the play itself.
  PauseSound(5);
  ASSERT_EQ(PlaySoundSlot(5, 0), 1);
  EXPECT_EQ(g_soundSlots[5].pauseCount, 0);
  EXPECT_TRUE(WaitFor([] { return IsSoundPlaying(5) == 0; }, 3000));
  // Empty slots count as done.
  EXPECT_EQ(StopSound(6), 1);
  EXPECT_EQ(PauseSound(6), 1);
  EXPECT_EQ(ResumeSound(6), 1);
  EXPECT_EQ(FreeSound(6), 1);
  // Unlike stop, pause, resume and free, a play on an empty slot is a failure.
  EXPECT_EQ(PlaySoundSlot(6, 0), 0);
}

TEST_F(SoundSlots, WalksReachEverySlot) {
  const std::string path = Write("walk.wav", WaveFile(Sine(1000)));
  // The first slot, the last one and one between, with empty slots around them that the walks have
  // to pass over without giving up.
  for (int slot : {0, 17, 63}) ASSERT_EQ(LoadSound(slot, path.c_str(), 0), 1);
  for (int slot : {0, 17, 63}) PlaySoundSlot(slot, 1);
  EXPECT_EQ(PauseSound(-1), 1);
  for (int slot : {0, 17, 63}) EXPECT_EQ(IsSoundPlaying(slot), 0) << slot;
  EXPECT_EQ(ResumeSound(-1), 1);
  for (int slot : {0, 17, 63}) EXPECT_EQ(IsSoundPlaying(slot), 1) << slot;
  EXPECT_EQ(StopSound(-1), 1);
  for (int slot : {0, 17, 63}) EXPECT_EQ(IsSoundPlaying(slot), 0) << slot;
  // A slot whose free fails (a reference is still held) does not stop the walk.
  g_soundSlots[0].buffer->AddRef();
  // Kept because the free clears the slot's pointer even when it fails, and the extra reference
  // must still be given back through it. Slot 0 is the one held, so the walk meets the failure
  // before the other two sounds.
  IDirectSoundBuffer8* held = g_soundSlots[0].buffer;
  EXPECT_EQ(FreeSound(-1), 0);
  for (int slot : {0, 17, 63}) EXPECT_EQ(g_soundSlots[slot].buffer, nullptr) << slot;
  held->Release();
}

TEST_F(SoundSlots, DeactivationPausesUnlessSoundsPlayGlobally) {
  ASSERT_EQ(LoadSound(8, Write("active.wav", WaveFile(Sine(1000))).c_str(), 0), 1);
  g_globalFocus = 0;
  for (int globalSound : {0, 1}) {
    SCOPED_TRACE(globalSound);
    g_globalSound = globalSound;
    g_gameActive = 1;
    ASSERT_EQ(PlaySoundSlot(8, 1), 1);
    // The window procedure is called directly, so the test needs no window and no message loop.
    FrameWndProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
    // The expected answer is the setting itself: with 0 the sound is paused, with 1 it plays on.
    // Activation then has to leave it playing in both cases, whether or not there was a pause to
    // undo.
    EXPECT_EQ(IsSoundPlaying(8), globalSound);
    FrameWndProc(nullptr, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(IsSoundPlaying(8), 1);
  }
  // With GlobalFocus the game never pauses.
  g_globalFocus = 1;
  // Turned off so that only g_globalFocus can be what keeps the sound playing.
  g_globalSound = 0;
  FrameWndProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(IsSoundPlaying(8), 1);
  FrameWndProc(nullptr, WM_ACTIVATEAPP, TRUE, 0);
  g_globalFocus = 0;
  g_gameActive = 1;
}

TEST_F(SoundSlots, CommentTextOfStreamedOggOnly) {
  const auto samples = SineSamples(8000, 1, 8000, 300, 3000);
  // The comment stands second, after a title, so it has to be found by its tag and not by its
  // place.
  const std::string ogg = Write("text.ogg", OggFile(samples, 1, 8000, {"TITLE=t", "COMMENT=こんにちは"}));
  char text[256];
  ASSERT_EQ(LoadSound(11, ogg.c_str(), 1), 1);
  EXPECT_EQ(GetSoundComment(11, text), 1);
  EXPECT_STREQ(text, "こんにちは");
  EXPECT_EQ(GetSoundComment(11, nullptr), 0);
  // The same file loaded as a static sound has no comment to give, and the caller's text is left
  // as it was. A streamed wave file, below, also answers 0 but empties the text.
  ASSERT_EQ(LoadSound(11, ogg.c_str(), 0), 1);
  std::strcpy(text, "kept");
  EXPECT_EQ(GetSoundComment(11, text), 0);
  EXPECT_STREQ(text, "kept");
  ASSERT_EQ(LoadSound(11, Write("text.wav", WaveFile(Sine(100))).c_str(), 1), 1);
  EXPECT_EQ(GetSoundComment(11, text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(SoundSlots, DamagedFilesLoadNothingOrOnlyTheBytesPresent) {
  const WaveFields good = Sine(200);
  auto change = [&](auto edit) {
    WaveFields fields = good;
    edit(fields);
    return WaveFile(fields);
  };
  std::string notWave = WaveFile(good);
  // In a plain file the form type is at byte 8, the format chunk at 12 and the data chunk at 36,
  // with its bytes from 44. Each of these edits spoils one name and leaves all sizes intact.
  std::memcpy(&notWave[8], "AVI ", 4);
  std::string noData = WaveFile(good);
  std::memcpy(&noData[36], "junk", 4);
  std::string noFormat = WaveFile(good);
  std::memcpy(&noFormat[12], "junk", 4);
  // An Ogg file whose setup header gives a codebook of vectors no dimension.
  std::string flatOgg;
  const auto tone = SineSamples(2205, 1, 22050, 440, 8000);
  // Tries one codebook after another until the one flattened has lookup type 1, that is, holds
  // vectors. The empty string only lets the first pass in; running out of codebooks gives an empty
  // file and fails the assertion.
  for (int book = 0, lookup = -1; flatOgg.empty() || lookup != 1; ++book) {
    flatOgg = OggFileWithFlatCodebook(tone, 1, 22050, book, &lookup);
    ASSERT_FALSE(flatOgg.empty()) << "the encoder wrote no codebook of vectors";
  }
  struct Case {
    const char* name;
    std::string bytes;
    int loads;
    size_t played;  // bytes in the buffer when it loads
  };
  // A data size beyond the file is cut to the bytes present. 0xFFFFFFF0 plus the offset 44 would
  // wrap to 28 in 32 bits, and 3 GB is negative as a signed number. The truncated row keeps 1001
  // bytes, of which the odd one is dropped to leave 500 whole samples.
  const Case cases[] = {
      {"empty file", "", 0, 0},
      {"three bytes", "Ogg", 0, 0},
      {"eleven bytes of a RIFF header", WaveFile(good).substr(0, 11), 0, 0},
      {"OggS and nothing of Vorbis", "OggS" + std::string(40, '\x01'), 0, 0},
      {"Ogg with a codebook of vectors of no dimension", flatOgg, 0, 0},
      {"neither Ogg nor RIFF", std::string(100, 'z'), 0, 0},
      {"a RIFF form that is not WAVE", notWave, 0, 0},
      {"no data chunk", noData, 0, 0},
      {"no format chunk", noFormat, 0, 0},
      {"format after the data", change([](WaveFields& s) { s.fmtLast = true; }), 0, 0},
      {"no bytes per second", change([](WaveFields& s) { s.avgBytesPerSec = 0; s.rate = 0; }), 0, 0},
      {"bytes per second that do not match", change([](WaveFields& s) { s.avgBytesPerSec = 7; }), 0, 0},
      {"no channels", change([](WaveFields& s) { s.channels = 0; s.blockAlign = 2; s.avgBytesPerSec = 44100; }), 0, 0},
      {"12-bit samples", change([](WaveFields& s) { s.bits = 12; s.blockAlign = 2; }), 0, 0},
      {"ADPCM", change([](WaveFields& s) { s.formatTag = 2; }), 0, 0},
      {"data size near 4 GB", change([](WaveFields& s) { s.dataSize = 0xFFFFFFF0; }), 1, good.data.size()},
      {"data size of 3 GB", change([](WaveFields& s) { s.dataSize = 0xC0000000; }), 1, good.data.size()},
      {"truncated in the data", change([](WaveFields& s) { s.cutTo = 44 + 1001; }), 1, 1000},
      {"18-byte format", change([](WaveFields& s) { s.fmtSize = 18; }), 1, good.data.size()},
  };
  for (int streamed : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (streamed ? " streamed" : " static"));
      const std::string path = Write("damaged.wav", c.bytes);
      ASSERT_EQ(LoadSound(12, path.c_str(), streamed), c.loads);
      if (!c.loads) {
        // In the streamed round slot 12 still holds a sound from the static round, so a failed
        // load must also have removed what was there before.
        EXPECT_EQ(g_soundSlots[12].buffer, nullptr);
        EXPECT_EQ(g_soundSlots[12].source.fileBytes, nullptr);
        continue;
      }
      // Only a static buffer holds the whole sound, so only there can the bytes be compared.
      if (!streamed) {
        const std::string bytes = BufferBytes(12);
        EXPECT_EQ(bytes.size(), c.played);
        EXPECT_EQ(bytes, WaveFile(good).substr(44, c.played));
      }
      // The undamaged 8820 bytes are 4410 samples and give 200 ms; the 1000 bytes of the truncated
      // file give 500 samples and 22 ms.
      EXPECT_EQ(GetSoundLength(12), static_cast<int>(c.played / 2 * 1000 / 22050));
      EXPECT_EQ(PlaySoundSlot(12, 0), 1);
    }
  }
  // The runtime goes on: a good file still loads and plays.
  ASSERT_EQ(LoadSound(12, Write("good.wav", WaveFile(good)).c_str(), 0), 1);
  EXPECT_EQ(PlaySoundSlot(12, 1), 1);
  EXPECT_EQ(IsSoundPlaying(12), 1);
}

TEST_F(SoundSlots, LostBuffersAreRestoredOrReloaded) {
  // The double is given the real device and then takes its place in the global, so the sound code
  // under test creates its buffers through it without knowing.
  FakeDirectSound fake(g_directSound);
  IDirectSound8* real = g_directSound;
  g_directSound = &fake;
  const WaveFields fields = Sine(300);
  const std::string path = Write("lost.wav", WaveFile(fields));
  // Lost while it is filled: restored, locked again and filled.
  fake.lostLocksOfNextBuffer = 1;
  ASSERT_EQ(LoadSound(13, path.c_str(), 0), 1);
  FakeSoundBuffer* first = fake.lastBuffer;
  EXPECT_EQ(first->restores, 1);
  EXPECT_EQ(BufferBytes(13), fields.data);
  // Lost at play: released and loaded again from the file, and not started.
  bool released = false;
  // The flag lives outside the buffer because the buffer may no longer exist once it has been
  // released.
  first->released = &released;
  first->lostOnPlay = true;
  // The play answers 1 although nothing is heard: it only reloads the sound into a new buffer, the
  // second one made. The caller has to play again, as the next call does.
  EXPECT_EQ(PlaySoundSlot(13, 1), 1);
  EXPECT_TRUE(released);
  EXPECT_EQ(fake.buffersMade, 2);
  EXPECT_EQ(g_soundSlots[13].buffer, static_cast<IDirectSoundBuffer8*>(fake.lastBuffer));
  EXPECT_EQ(IsSoundPlaying(13), 0);
  EXPECT_EQ(BufferBytes(13), fields.data);
  EXPECT_EQ(PlaySoundSlot(13, 1), 1);
  EXPECT_EQ(IsSoundPlaying(13), 1);
  // Lost for good: the load fails with its message.
  g_errorLevel = 1;
  // With two lost locks the attempt after the restore fails as well, and the load gives up instead
  // of trying on.
  fake.lostLocksOfNextBuffer = 2;
  {
    // The answerer must be waiting before the load, which does not return until its message box is
    // closed. Its text is read only after Join.
    BoxAnswerer box("ERROR : Error", IDOK);
    EXPECT_EQ(LoadSound(13, path.c_str(), 0), 0);
    box.Join();
    EXPECT_EQ(box.text(), "DirectSoundBuffer::Lock に失敗しました。");
  }
  EXPECT_EQ(g_soundSlots[13].buffer, nullptr);
  // The buffers made through the double are freed while it still exists and before the real device
  // is put back, since the double is local to this test.
  FreeSound(-1);
  g_directSound = real;
}
TEST_F(SoundSlots, FailuresShowTheirTexts) {
  FakeDirectSound fake(g_directSound);
  IDirectSound8* real = g_directSound;
  g_directSound = &fake;
  g_errorLevel = 1;
  const std::string path = Write("texts.wav", WaveFile(Sine(300)));
  // Each failure answers 0 (or the getter 0) after its box.
  auto shows = [](const char* text, auto call) {
    // A new answerer for each call, set up first because the call blocks in its box until someone
    // answers it.
    BoxAnswerer box("ERROR : Error", IDOK);
    EXPECT_EQ(call(), 0);
    box.Join();
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), text);
  };
  for (int streamed : {0, 1}) {
    SCOPED_TRACE(streamed);
    // This result stays in force until it is changed, so it is set back to DS_OK before the next
    // failure; otherwise creation would fail before the newer interface is even asked for.
    fake.createResult = DSERR_OUTOFMEMORY;
    shows("DirectSound::CreateSoundBuffer に失敗しました。", [&] { return LoadSound(14, path.c_str(), streamed); });
    fake.createResult = DS_OK;
    fake.refuseBuffer8OfNext = true;
    shows("DirectSoundBuffer8 の取得に失敗しました。", [&] { return LoadSound(14, path.c_str(), streamed); });
    EXPECT_EQ(g_soundSlots[14].buffer, nullptr);
    // The failure comes after the file was read, so the file bytes have to be released along with
    // the buffer.
    EXPECT_EQ(g_soundSlots[14].source.fileBytes, nullptr);
  }
  ASSERT_EQ(LoadSound(14, path.c_str(), 0), 1);
  // With the volume at 50, a getter answer of 0 can only mean the failure and not the true level.
  SetSoundVolume(14, 50);
  fake.lastBuffer->getterResult = DSERR_INVALIDCALL;
  shows("DirectSoundBuffer::GetVolume に失敗しました。", [] { return GetSoundVolume(14); });
  shows("DirectSoundBuffer::GetPan に失敗しました。", [] { return GetSoundPan(14); });
  shows("DirectSoundBuffer::GetFrequency に失敗しました。", [] { return GetSoundFrequency(14); });
  FreeSound(-1);
  g_directSound = real;
}
}  // namespace
