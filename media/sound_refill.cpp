#include "media/sound_refill.h"

#include <algorithm>

namespace {
// Fills one region; returns the bytes of real PCM in it.
uint32_t FillRegion(StreamState* stream, SoundSource* source, uint8_t* region, uint32_t size) {
  uint32_t filled = 0;
  bool seeked = false;
  while (filled < size) {
    uint32_t got = 0;
    ReadSoundPcm(source, region + filled, size - filled, &got);
    if (got == size - filled) return filled + got;
    // The data ran out; the read has written silence over the rest.
    if (!stream->loop) {
      if (got == 0) stream->ended = 1;
      return filled + got;
    }
    if (got == 0 && seeked) {
      // Nothing follows the loop point either: an empty or undecodable sound.
      stream->ended = 1;
      return filled;
    }
    filled += got;
    SeekSoundSource(source, stream->loopPoint);
    seeked = true;
  }
  return filled;
}
}  // namespace

void ResetStreamState(StreamState* stream) {
  stream->stop = 0;
  stream->loopPoint = 0;
  RestartStreamState(stream, 0);
}

void RestartStreamState(StreamState* stream, int32_t loop) {
  stream->ended = 0;
  stream->loop = loop;
  stream->bytesStreamed = 0;
  stream->ringBytes = 0;
}

int StreamHalfDue(uint32_t cursor, uint32_t bufferBytes, int next) {
  const bool firstHalf = cursor < bufferBytes / 2;
  if (firstHalf && next == 1) return 1;
  if (!firstHalf && next == 0) return 0;
  return -1;
}

void FillStreamRegions(StreamState* stream, SoundSource* source, uint8_t* first,
                       uint32_t firstBytes, uint8_t* second, uint32_t secondBytes) {
  uint32_t real = first ? FillRegion(stream, source, first, firstBytes) : 0;
  if (second) real += FillRegion(stream, source, second, secondBytes);
  // The real bytes first: a reader that sees the new ring count sees them too.
  stream->bytesStreamed += real;
  stream->ringBytes += (first ? firstBytes : 0) + (second ? secondBytes : 0);
}

uint64_t StreamPositionBytes(const StreamState& stream, uint32_t cursor, uint32_t bufferBytes,
                             uint32_t startOffset, uint32_t totalBytes) {
  if (bufferBytes == 0) return startOffset;
  const uint64_t ring = stream.ringBytes;
  const uint64_t real = stream.bytesStreamed;
  // The bytes written ahead of the cursor, in (0, bufferBytes].
  int64_t ahead = static_cast<int64_t>(ring % bufferBytes) - cursor;
  if (ahead <= 0) ahead += bufferBytes;
  const int64_t played = std::max<int64_t>(static_cast<int64_t>(ring) - ahead, 0);
  uint64_t position = startOffset + std::min<uint64_t>(static_cast<uint64_t>(played), real);
  const uint32_t loopPoint = stream.loopPoint;
  if (stream.loop && position >= totalBytes && totalBytes > loopPoint)
    position = loopPoint + (position - loopPoint) % (totalBytes - loopPoint);
  return position;
}
