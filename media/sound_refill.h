// The refill of a streamed sound: a looping buffer of two halves, one of which is filled
// from the sound's source while the other plays; the loop point; the end of a stream that
// does not loop; and the play position derived from what was written. Shared by the
// stream thread and the GUI thread; no Windows header.
#pragma once

#include <atomic>
#include <cstdint>

#include "media/sound_source.h"

struct StreamState {
  std::atomic<int32_t> stop;        // asks the stream thread to end
  std::atomic<int32_t> ended;       // the data ran out: the next refill stops the buffer
  int32_t loop;                     // continue at the loop point when the data runs out
  std::atomic<uint32_t> loopPoint;  // bytes from the start, a whole frame
  std::atomic<uint64_t> bytesStreamed;  // real PCM bytes written since the last play
  std::atomic<uint64_t> ringBytes;      // every byte written since the last play, silence too
};

// Sets every field to the state of a stream before its first play, loop point 0.
void ResetStreamState(StreamState* stream);
// Clears what one play counts: the end flag and the written bytes.
void RestartStreamState(StreamState* stream, int32_t loop);

// The half that is due for refilling with the play cursor at cursor in a buffer of
// bufferBytes, when next is the half the stream thread fills next: 1 once the cursor is
// in the first half, 0 once it is in the second, else -1.
int StreamHalfDue(uint32_t cursor, uint32_t bufferBytes, int next);

// Fills the (one or two) locked regions of one half from the source: real PCM, continued
// from the loop point when a looping stream runs out, and silence after the data of a
// stream that does not loop. Counts the bytes, and sets the end flag when a read finds
// nothing: at the end of a stream that does not loop, or right after the loop point of an
// empty or undecodable one.
void FillStreamRegions(StreamState* stream, SoundSource* source, uint8_t* first,
                       uint32_t firstBytes, uint8_t* second, uint32_t secondBytes);

// The play position of a playing stream in PCM bytes from the sound's start, from what was
// written into the buffer and the play cursor: startOffset plus the real bytes played;
// past the end of a looping sound it wraps back to the loop point, and once a stream that
// does not loop has played all its data it stays at that data's end.
uint64_t StreamPositionBytes(const StreamState& stream, uint32_t cursor, uint32_t bufferBytes,
                             uint32_t startOffset, uint32_t totalBytes);
