// The refill of streamed sounds natively: a buffer of two halves in memory, a play cursor
// that moves on between the stream thread's polls, and what the cursor passes over, which
// is what would be heard. Positions are checked against the bytes actually played.
#include "media/sound_refill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"

namespace {
// 16-bit mono at 1000 Hz: 2000 bytes a second, a buffer of 4000 bytes.
constexpr uint32_t kRate = 1000;
constexpr uint32_t kBuffer = 4000;
constexpr uint32_t kHalf = kBuffer / 2;

// Data bytes that never repeat within a sound and are never silence.
std::string Pattern(size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>(1 + i % 251);
  return data;
}

class PlayedStream {
 public:
  PlayedStream(const std::string& data, bool loop, uint32_t loopPoint = 0, uint32_t start = 0)
      : data_(data), ring_(kBuffer, 'x'), start_(start) {
    WaveFields fields;
    fields.rate = kRate;
    fields.data = data;
    file_ = WaveFile(fields);
    source_.fileBytes = reinterpret_cast<uint8_t*>(&file_[0]);
    source_.fileSize = static_cast<uint32_t>(file_.size());
    WaveChunks chunks = {20, 16, 44, static_cast<uint32_t>(data.size())};
    EXPECT_EQ(OpenWaveSource(&source_, chunks), 1);
    ResetStreamState(&state_);
    state_.loopPoint = loopPoint;
    // A play: from the start offset, the first half filled before the buffer plays.
    RestartStreamState(&state_, loop);
    SeekSoundSource(&source_, start_);
    FillHalf(0);
  }

  // Plays until the buffer stops or limit bytes have passed, step bytes between polls,
  // checking the position at each poll against expected(bytes played).
  template <typename Expected>
  void Play(uint32_t step, uint32_t limit, Expected expected) {
    Poll();
    while (playing_ && played_.size() < limit) {
      for (uint32_t i = 0; i < step && playing_; ++i) {
        played_ += ring_[cursor_];
        cursor_ = (cursor_ + 1) % kBuffer;
      }
      Poll();
      if (!playing_) break;
      const uint64_t position =
          StreamPositionBytes(state_, cursor_, kBuffer, start_, source_.totalBytes);
      ASSERT_EQ(position, expected(played_.size())) << "after " << played_.size() << " bytes";
    }
  }

  const std::string& played() const { return played_; }
  bool playing() const { return playing_; }
  const StreamState& state() const { return state_; }

 private:
  void FillHalf(int half) {
    if (state_.ended) playing_ = false;
    FillStreamRegions(&state_, &source_, reinterpret_cast<uint8_t*>(&ring_[half * kHalf]), kHalf,
                      nullptr, 0);
  }
  void Poll() {
    const int half = StreamHalfDue(cursor_, kBuffer, next_);
    if (half >= 0) {
      FillHalf(half);
      next_ = 1 - half;
    }
  }

  std::string data_;
  std::string file_;
  std::string ring_;
  std::string played_;
  SoundSource source_ = {};
  StreamState state_;
  uint32_t start_;
  uint32_t cursor_ = 0;
  int next_ = 1;
  bool playing_ = true;
};

std::string Silence(size_t bytes) { return std::string(bytes, '\0'); }

TEST(StreamRefill, StreamsThatEndPlayTheirDataThenSilenceThenStop) {
  struct Case {
    const char* name;
    uint32_t bytes;
    uint32_t stopsBy;  // the buffer has stopped once the cursor passed this many bytes
  };
  // The fill that meets the end writes the last data, the next one finds nothing and
  // marks the end, the one after stops the buffer.
  const Case cases[] = {{"shorter than half the buffer", 1000, kHalf + 40},
                        {"exactly one half", kHalf, kHalf + 40},
                        {"one and a half buffers", 6000, 6000 + 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = Pattern(c.bytes);
    PlayedStream stream(data, false);
    stream.Play(30, 100000, [&](size_t played) { return std::min<uint64_t>(played, c.bytes); });
    EXPECT_FALSE(stream.playing());
    EXPECT_LE(stream.played().size(), c.stopsBy);
    EXPECT_EQ(stream.played().substr(0, c.bytes), data);
    EXPECT_EQ(stream.played().substr(c.bytes), Silence(stream.played().size() - c.bytes));
    EXPECT_EQ(stream.state().bytesStreamed, c.bytes);
  }
}

TEST(StreamRefill, LoopingContinuesAtTheLoopPoint) {
  const std::string data = Pattern(9000);
  for (uint32_t loopPoint : {0u, 3000u}) {
    SCOPED_TRACE(loopPoint);
    PlayedStream stream(data, true, loopPoint);
    stream.Play(30, 40000, [&](size_t played) -> uint64_t {
      if (played < 9000) return played;
      return loopPoint + (played - loopPoint) % (9000 - loopPoint);
    });
    EXPECT_TRUE(stream.playing());
    std::string heard = data;
    while (heard.size() < stream.played().size()) heard += data.substr(loopPoint);
    EXPECT_EQ(stream.played(), heard.substr(0, stream.played().size()));
  }
}

TEST(StreamRefill, LoopingAShortSoundFillsEveryHalfWithItsRepeats) {
  // Each half needs several passes over 700 bytes from the loop point 200.
  const std::string data = Pattern(700);
  PlayedStream stream(data, true, 200);
  stream.Play(30, 9000, [](size_t played) -> uint64_t {
    return played < 700 ? played : 200 + (played - 200) % 500;
  });
  std::string heard = data;
  while (heard.size() < stream.played().size()) heard += data.substr(200);
  EXPECT_EQ(stream.played(), heard.substr(0, stream.played().size()));
}

TEST(StreamRefill, AnEmptySoundEndsEvenWhenItLoops) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    PlayedStream stream("", loop);
    EXPECT_EQ(stream.state().ended, 1);
    stream.Play(30, 100000, [](size_t) { return 0u; });
    EXPECT_FALSE(stream.playing());
    EXPECT_EQ(stream.played(), Silence(stream.played().size()));
  }
}

TEST(StreamRefill, PlaysFromTheStartOffsetAndCountsFromThere) {
  const std::string data = Pattern(7000);
  PlayedStream stream(data, false, 0, 4000);
  stream.Play(30, 100000, [](size_t played) { return 4000 + std::min<uint64_t>(played, 3000); });
  EXPECT_EQ(stream.played().substr(0, 3000), data.substr(4000));
}

TEST(StreamRefill, PositionWithNothingWrittenYet) {
  StreamState state;
  ResetStreamState(&state);
  EXPECT_EQ(StreamPositionBytes(state, 0, kBuffer, 0, 0), 0u);
  EXPECT_EQ(StreamPositionBytes(state, 123, kBuffer, 500, 9000), 500u);
  state.loop = 1;  // a looping sound of no bytes: no division by its length
  EXPECT_EQ(StreamPositionBytes(state, 123, kBuffer, 0, 0), 0u);
  EXPECT_EQ(StreamPositionBytes(state, 123, 0, 7, 0), 7u);
}

TEST(StreamRefill, TwoRegionsOfOneHalfAreFilledInOrder) {
  const std::string data = Pattern(300);
  WaveFields fields;
  fields.rate = kRate;
  fields.data = data;
  std::string file = WaveFile(fields);
  SoundSource source = {};
  source.fileBytes = reinterpret_cast<uint8_t*>(&file[0]);
  source.fileSize = static_cast<uint32_t>(file.size());
  ASSERT_EQ(OpenWaveSource(&source, {20, 16, 44, 300}), 1);
  StreamState state;
  ResetStreamState(&state);
  RestartStreamState(&state, 1);
  std::string first(200, 'x'), second(200, 'x');
  FillStreamRegions(&state, &source, reinterpret_cast<uint8_t*>(&first[0]), 200,
                    reinterpret_cast<uint8_t*>(&second[0]), 200);
  EXPECT_EQ(first + second, data + data.substr(0, 100));
  EXPECT_EQ(state.bytesStreamed, 400u);
  EXPECT_EQ(state.ringBytes, 400u);
}
}  // namespace
