// The table of contents of an audio disc, the time encodings of the CD audio device, and
// the rules of the CD player that follow from them: positions, lengths and the track that
// comes after the end of a track. No Windows header: these rules build natively too.
#pragma once

#include <cstdint>

constexpr int CD_MAX_TRACKS = 99;

struct CdToc {
  int32_t track_count;   // 0 when no disc has been read
  int32_t seconds[100];  // by track number 1..99: whole seconds of the track
  uint8_t audio[100];    // by track number: 1 for an audio track, 0 for a data track
};

// A position: byte 0 track, byte 1 minutes, byte 2 seconds, byte 3 frames.
constexpr uint32_t PackTmsf(uint32_t track, uint32_t minutes, uint32_t seconds, uint32_t frames) {
  return (track & 0xFF) | (minutes & 0xFF) << 8 | (seconds & 0xFF) << 16 | (frames & 0xFF) << 24;
}
constexpr int TmsfTrack(uint32_t position) { return static_cast<int>(position & 0xFF); }
// Minutes and seconds of a position as seconds; the frames are dropped.
constexpr int TmsfSeconds(uint32_t position) {
  return static_cast<int>((position >> 8 & 0xFF) * 60 + (position >> 16 & 0xFF));
}
// A length: byte 0 minutes, byte 1 seconds, byte 2 frames.
constexpr int MsfSeconds(uint32_t length) {
  return static_cast<int>((length & 0xFF) * 60 + (length >> 8 & 0xFF));
}
// The position `seconds` into a track, frames 0.
constexpr uint32_t TrackTmsf(int track, uint32_t seconds) {
  return PackTmsf(static_cast<uint32_t>(track), seconds / 60, seconds % 60, 0);
}

// Seconds of cd_getpos: s seconds into the current track, by position type (0 into the
// track, 1 left of the track, 2 into the disc, 3 left of the disc; any other gives s).
// The disc sums leave data tracks out and count every audio track 2 seconds short.
// Never negative.
int CdPositionSeconds(const CdToc& toc, int current, int s, int type);

// Seconds of cd_getlen: track 0 the whole disc (data tracks included), 0 out of range.
int CdLengthSeconds(const CdToc& toc, int track);

// What the end of the current track leads to under a repeat mode (0 off, 1 the same track,
// 2 the next audio track, 3 the next audio track round the disc): the track to play, 0 to
// stop, or -1 for a mode that does nothing.
int CdTrackAfter(const CdToc& toc, int current, int mode);
