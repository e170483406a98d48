// Streamed sounds under Wine on the ALSA null device, which plays faster than real time:
// streams end, loop and report positions; the thread ends before play and free return;
// positions are set only while stopped; and stop, position and play in quick turns while
// the thread refills.
#include <string>

#include <gtest/gtest.h>

#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/media/sound_fixtures.h"
#include "tests/media/sound_test_support.h"

namespace {
class SoundStreams : public SoundTest {
 protected:
  static std::string Tone(const char* name, uint32_t ms, uint32_t rate = 22050) {
    WaveFields fields;
    fields.rate = rate;
    fields.data = SampleBytes(SineSamples(rate * ms / 1000, 1, rate, 440, 5000));
    return Write(name, WaveFile(fields));
  }
  static std::string OggTone(const char* name, uint32_t ms) {
    return Write(name, OggFile(SineSamples(22050 * ms / 1000, 2, 22050, 330, 5000), 2, 22050));
  }
  // Whether the slot's stream thread has ended, seen through a handle of our own.
  static HANDLE ThreadOf(int slot) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), g_soundSlots[slot].streamThread, GetCurrentProcess(),
                    &copy, SYNCHRONIZE, FALSE, 0);
    return copy;
  }
  static bool Ended(HANDLE thread) {
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
  }
};

TEST_F(SoundStreams, StreamsThatDoNotLoopStopByThemselves) {
  for (const std::string& path : {Tone("short.wav", 300), Tone("half.wav", 1000), OggTone("ogg.ogg", 2500)}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(LoadSound(20, path.c_str(), 1), 1);
    ASSERT_EQ(PlaySoundSlot(20, 0), 1);
    EXPECT_EQ(IsSoundPlaying(20), 1);
    int last = 0;
    // The end takes the length, up to two seconds of silence and the polling.
    EXPECT_TRUE(WaitFor([&] {
      const int position = GetSoundPosition(20);
      if (position) {
        EXPECT_GE(position, last);
        EXPECT_LE(position, GetSoundLength(20));
        last = position;
      }
      return IsSoundPlaying(20) == 0;
    }, GetSoundLength(20) + 2000 + 500));
    // Ended, the thread keeps polling until the next play or free.
    EXPECT_NE(g_soundSlots[20].streamThread, nullptr);
  }
}

TEST_F(SoundStreams, LoopingStreamsWrapToTheLoopPoint) {
  const std::string path = Tone("loop.wav", 600);
  ASSERT_EQ(LoadSound(21, path.c_str(), 1), 1);
  EXPECT_EQ(SetSoundLoopPoint(21, 400), 1);
  EXPECT_EQ(g_soundSlots[21].stream.loopPoint, 22050u * 2 * 400 / 1000);
  EXPECT_EQ(SetSoundLoopPoint(21, 600), 1);  // at the end: ignored
  EXPECT_EQ(SetSoundLoopPoint(21, 5000), 1);
  EXPECT_EQ(g_soundSlots[21].stream.loopPoint, 22050u * 2 * 400 / 1000);
  ASSERT_EQ(PlaySoundSlot(21, 1), 1);
  // Well past the length it plays on: once the position has come back from the end, it
  // stays between the loop point and the end.
  bool wrapped = false;
  int last = 0;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1500) {
    const int position = GetSoundPosition(21);
    ASSERT_LE(position, 600);
    if (position < last) wrapped = true;
    if (wrapped) EXPECT_GE(position, 400);
    last = position;
    Sleep(10);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(IsSoundPlaying(21), 1);
  // The loop point of a static sound cannot be set.
  ASSERT_EQ(LoadSound(22, path.c_str(), 0), 1);
  EXPECT_EQ(SetSoundLoopPoint(22, 100), 0);
}

TEST_F(SoundStreams, PositionIsSetOnlyWhileStoppedAndEveryPlayStartsThere) {
  for (const std::string& path : {Tone("pos.wav", 3000), OggTone("pos.ogg", 3000)}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(LoadSound(23, path.c_str(), 1), 1);
    EXPECT_EQ(SetSoundPosition(23, 2000), 1);
    EXPECT_EQ(g_soundSlots[23].startOffset, path.back() == 'g' ? 22050u * 4 * 2 : 22050u * 2 * 2);
    ASSERT_EQ(PlaySoundSlot(23, 0), 1);
    int position = GetSoundPosition(23);
    EXPECT_GE(position, 2000);
    EXPECT_LT(position, 2400);
    EXPECT_EQ(SetSoundPosition(23, 100), 0);  // while it plays
    EXPECT_TRUE(WaitFor([] { return IsSoundPlaying(23) == 0; }, 5000));
    // A stream that ended plays again from the position last set.
    ASSERT_EQ(PlaySoundSlot(23, 0), 1);
    position = GetSoundPosition(23);
    EXPECT_GE(position, 2000);
    EXPECT_LT(position, 2400);
    StopSound(23);
    // At or past the end nothing changes.
    EXPECT_EQ(SetSoundPosition(23, 3000), 1);
    EXPECT_EQ(SetSoundPosition(23, -1), 1);
    EXPECT_EQ(SetSoundPosition(23, 0), 1);
    ASSERT_EQ(PlaySoundSlot(23, 0), 1);
    EXPECT_LT(GetSoundPosition(23), 400);
  }
}

TEST_F(SoundStreams, PlayAndFreeEndTheThreadFirst) {
  ASSERT_EQ(LoadSound(24, Tone("thread.wav", 4000).c_str(), 1), 1);
  ASSERT_EQ(PlaySoundSlot(24, 1), 1);
  HANDLE first = ThreadOf(24);
  ASSERT_EQ(PlaySoundSlot(24, 1), 1);
  EXPECT_TRUE(Ended(first));
  HANDLE second = ThreadOf(24);
  EXPECT_EQ(FreeSound(24), 1);
  EXPECT_TRUE(Ended(second));
  EXPECT_EQ(g_soundSlots[24].buffer, nullptr);
  EXPECT_EQ(g_soundSlots[24].source.fileBytes, nullptr);
  // A load over a playing stream frees it the same way.
  ASSERT_EQ(LoadSound(24, Tone("thread.wav", 4000).c_str(), 1), 1);
  ASSERT_EQ(PlaySoundSlot(24, 1), 1);
  HANDLE third = ThreadOf(24);
  ASSERT_EQ(LoadSound(24, OggTone("other.ogg", 500).c_str(), 1), 1);
  EXPECT_TRUE(Ended(third));
}

TEST_F(SoundStreams, StopPositionAndPlayInQuickTurnsWhileTheThreadRefills) {
  const std::string wav = Tone("turns.wav", 5000, 44100);
  const std::string ogg = OggTone("turns.ogg", 5000);
  ASSERT_EQ(LoadSound(25, wav.c_str(), 1), 1);
  ASSERT_EQ(LoadSound(26, ogg.c_str(), 1), 1);
  char text[256];
  uint32_t x = 12345;
  for (int turn = 0; turn < 150; ++turn) {
    for (int slot : {25, 26}) {
      x = x * 1103515245 + 12345;
      const int ms = static_cast<int>((x >> 8) % 4900);
      if (turn % 3 == 0) PauseSound(slot); else StopSound(slot);
      EXPECT_EQ(SetSoundPosition(slot, ms), 1);
      GetSoundComment(slot, text);
      ASSERT_EQ(PlaySoundSlot(slot, turn % 2), 1);
      const int position = GetSoundPosition(slot);
      EXPECT_GE(position, ms - 1);  // set to a whole frame
      EXPECT_LE(position, 5000);
    }
    Sleep(turn % 4);
  }
  EXPECT_EQ(IsSoundPlaying(25), 1);
  EXPECT_EQ(IsSoundPlaying(26), 1);
}

TEST_F(SoundStreams, PauseAndResumeKeepTheStreamGoing) {
  ASSERT_EQ(LoadSound(27, Tone("pause.wav", 3000).c_str(), 1), 1);
  ASSERT_EQ(PlaySoundSlot(27, 1), 1);
  Sleep(100);
  EXPECT_EQ(PauseSound(27), 1);
  EXPECT_EQ(IsSoundPlaying(27), 0);
  EXPECT_EQ(GetSoundPosition(27), 0);
  Sleep(50);
  EXPECT_EQ(ResumeSound(27), 1);
  EXPECT_EQ(IsSoundPlaying(27), 1);
  EXPECT_GT(GetSoundPosition(27), 0);
}
}  // namespace
