// The CD player's time encodings and the rules over the table of contents.
#include "media/cd_toc.h"

#include <gtest/gtest.h>

namespace {
TEST(CdTime, PositionsAndLengthsPackAsTheDeviceDoes) {
  EXPECT_EQ(PackTmsf(3, 4, 5, 6), 0x06050403u);
  EXPECT_EQ(TrackTmsf(12, 125), 0x0005020Cu);
  EXPECT_EQ(TmsfTrack(0x06050403u), 3);
  EXPECT_EQ(TmsfSeconds(0x06050403u), 4 * 60 + 5);
  EXPECT_EQ(MsfSeconds(0x00221103u), 3 * 60 + 0x11);
  EXPECT_EQ(TmsfSeconds(TrackTmsf(99, 255 * 60 + 59)), 255 * 60 + 59);
}

// Track 1 data (600 s), 2 audio (200 s), 3 audio (300 s), 4 data (50 s), 5 audio (100 s).
CdToc Disc() {
  CdToc toc = {};
  toc.track_count = 5;
  const int seconds[] = {0, 600, 200, 300, 50, 100};
  const int audio[] = {0, 0, 1, 1, 0, 1};
  for (int t = 1; t <= 5; ++t) {
    toc.seconds[t] = seconds[t];
    toc.audio[t] = static_cast<uint8_t>(audio[t]);
  }
  return toc;
}

TEST(CdToc, PositionsOfEveryTypeLeaveDataTracksOut) {
  const CdToc toc = Disc();
  struct Case {
    int current, s, type, expected;
  };
  const Case cases[] = {
      {3, 10, 0, 10},
      {3, 10, 1, 300 - 10 - 2},
      {3, 10, 2, 10 + 198},          // only track 2 before it counts
      {3, 10, 3, 288 + 98},          // track 4 is data
      {5, 40, 3, 100 - 40 - 2},      // the last track: as much as is left of it
      {5, 40, 1, 58},
      {5, 99, 1, 0},                 // the last two seconds read 0, never negative
      {2, 0, 2, 0},
      {3, 10, 7, 10},                // any other type is the track position
      {3, 10, -1, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CdPositionSeconds(toc, c.current, c.s, c.type), c.expected)
        << "track " << c.current << " type " << c.type;
}

TEST(CdToc, LengthsOfTracksAndOfTheDisc) {
  const CdToc toc = Disc();
  EXPECT_EQ(CdLengthSeconds(toc, 0), 1250);  // data tracks included
  EXPECT_EQ(CdLengthSeconds(toc, 1), 600);
  EXPECT_EQ(CdLengthSeconds(toc, 5), 100);
  EXPECT_EQ(CdLengthSeconds(toc, 6), 0);
  EXPECT_EQ(CdLengthSeconds(toc, -1), 0);
  EXPECT_EQ(CdLengthSeconds(CdToc{}, 0), 0);
}

TEST(CdToc, TheTrackAfterTheEndOfATrackByRepeatMode) {
  const CdToc toc = Disc();
  struct Case {
    int current, mode, expected;
  };
  const Case cases[] = {
      {2, 0, 0},  {3, 0, 0},            // off: stop
      {3, 1, 3},  {5, 1, 5},            // the same track again
      {2, 2, 3},  {3, 2, 5},  {5, 2, 0},  // next audio track, stop after the last
      {3, 3, 5},  {5, 3, 2},  {2, 3, 3},  // round the disc past the data tracks
      {3, 4, -1}, {3, -1, -1},          // other modes do nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(CdTrackAfter(toc, c.current, c.mode), c.expected) << "track " << c.current << " mode " << c.mode;

  // A disc with a single audio track: round the disc comes back to it and stops; the
  // next audio track of a disc whose last track is audio is that last track.
  CdToc single = {};
  single.track_count = 3;
  single.audio[2] = 1;
  EXPECT_EQ(CdTrackAfter(single, 2, 3), 0);
  EXPECT_EQ(CdTrackAfter(single, 2, 2), 0);
  single.audio[3] = 1;
  EXPECT_EQ(CdTrackAfter(single, 2, 2), 3);
  CdToc one = {};
  one.track_count = 1;
  one.audio[1] = 1;
  EXPECT_EQ(CdTrackAfter(one, 1, 3), 0);
  EXPECT_EQ(CdTrackAfter(one, 1, 1), 1);
}
}  // namespace
