/*
 * Turns a sound file held in memory, WAVE or Ogg Vorbis, into one stream of PCM bytes that can be
 * read and sought. An opener checks the format and fills the source; after that, reads and seeks
 * choose their path by the ogg flag. WAVE data is copied from a fixed dataCursor at readPosition,
 * while for Ogg dataCursor is the moving file position behind the decoder's callbacks. The source
 * only borrows the file bytes, which must outlive the decoder. Neither reading nor seeking takes a
 * lock, so callers sharing a source between threads must do so.
 */
#include "media/sound_source.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <algorithm>

namespace {
// A decoder may report a hole (lost or damaged pages) and go on; more than this many in a
// row mean the stream cannot be decoded any further.
constexpr int kMaxHolesInARow = 64;

// Holds only for an Ogg source, where dataSize is the whole file and the end is therefore
// fileBytes plus dataSize. For WAVE the data starts further in.
uint32_t BytesLeft(const SoundSource* source) {
  const uint8_t* end = source->fileBytes + source->dataSize;
  return source->dataCursor < end ? static_cast<uint32_t>(end - source->dataCursor) : 0;
}

uint8_t SilenceOf(const PcmFormat& format) { return format.bitsPerSample == 8 ? 128 : 0; }
}  // namespace

bool IsPlayablePcm(const PcmFormat& format) {
  if (format.formatTag != kPcmFormatTag || format.channels == 0 || format.samplesPerSec == 0)
    return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  // For 16-bit stereo the block is 2 * 2 = 4 bytes, and 44100 Hz must then state 176400 bytes a
  // second. The 64-bit product keeps a wrapped value from matching. A format that passes has a
  // nonzero blockAlign, which later divisions rely on.
  const uint32_t block = format.channels * (format.bitsPerSample / 8u);
  return format.blockAlign == block &&
         format.avgBytesPerSec == static_cast<uint64_t>(format.samplesPerSec) * block;
}

int OpenWaveSource(SoundSource* source, const WaveChunks& chunks) {
  // Both offsets are checked before they are subtracted from the file size, since an unsigned
  // difference would wrap to a huge length.
  if (!source->fileBytes || chunks.fmtOffset > source->fileSize ||
      chunks.dataOffset > source->fileSize)
    return 0;
  // The plain PCM chunk has 16 bytes; only the extended form has the 18th and 19th.
  const uint32_t present = source->fileSize - chunks.fmtOffset;
  const uint32_t copied = std::min({chunks.fmtSize, static_cast<uint32_t>(sizeof(PcmFormat)), present});
  PcmFormat format = {};
  if (copied < 16) return 0;
  std::memcpy(&format, source->fileBytes + chunks.fmtOffset, copied);
  // Extra format bytes are not carried along, so the size field must not announce any.
  format.extraSize = 0;
  if (!IsPlayablePcm(format)) return 0;
  // A truncated file, or a writer that left a placeholder size, claims more data than the
  // file holds: only the whole frames present are played.
  uint32_t size = std::min(chunks.dataSize, source->fileSize - chunks.dataOffset);
  // With 4-byte frames, 10003 bytes become 10000, so that a read to the end stops on a frame
  // boundary.
  size -= size % format.blockAlign;
  source->format = format;
  source->dataCursor = source->fileBytes + chunks.dataOffset;
  source->dataSize = size;
  source->readPosition = 0;
  source->totalBytes = size;
  source->ogg = 0;
  return 1;
}

int OpenOggSource(SoundSource* source) {
  if (!source->fileBytes) return 0;
  source->dataSize = source->fileSize;
  source->dataCursor = source->fileBytes;
  source->bitstream = -1;
  const ov_callbacks callbacks = {ReadSoundMemory, SeekSoundMemory, CloseSoundMemory,
                                  TellSoundMemory};
  // On failure the library has cleared the decoder itself.
  if (ov_open_callbacks(source, &source->decoder, nullptr, 0, callbacks) != 0) return 0;
  const vorbis_info* info = ov_info(&source->decoder, -1);
  const ogg_int64_t total = ov_pcm_total(&source->decoder, -1);
  PcmFormat format = {};
  // At most 255 channels keeps blockAlign at 510 or less, well within its 16 bits.
  if (info && info->channels > 0 && info->channels <= 255 && info->rate > 0) {
    format.formatTag = kPcmFormatTag;
    format.channels = static_cast<uint16_t>(info->channels);
    format.samplesPerSec = static_cast<uint32_t>(info->rate);
    format.blockAlign = static_cast<uint16_t>(2 * info->channels);
    format.bitsPerSample = 16;
    const uint64_t average = static_cast<uint64_t>(format.blockAlign) * format.samplesPerSec;
    // An average too large for the field becomes 0, which IsPlayablePcm then rejects as not
    // matching the product.
    format.avgBytesPerSec = average <= UINT32_MAX ? static_cast<uint32_t>(average) : 0;
  }
  if (!IsPlayablePcm(format)) {
    // The decoder is open but ogg is not set yet, so CloseSoundSource would skip it; it has to be
    // cleared here.
    ov_clear(&source->decoder);
    return 0;
  }
  source->channels = static_cast<int16_t>(info->channels);
  source->rate = static_cast<int32_t>(info->rate);
  // A negative total is the library's error value and is kept as length 0; a very long stream is
  // capped to fit the field.
  source->totalSamples = total < 0 ? 0 : static_cast<int32_t>(std::min<ogg_int64_t>(total, INT32_MAX));
  source->format = format;
  source->ogg = 1;
  const uint64_t bytes = static_cast<uint64_t>(format.blockAlign) * source->totalSamples;
  source->totalBytes = static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
  return 1;
}

void CloseSoundSource(SoundSource* source) {
  // The flag tells whether a decoder is open, so closing twice, or closing a WAVE source, does
  // nothing.
  if (source->ogg) ov_clear(&source->decoder);
  source->ogg = 0;
}

// The whole destination is written whenever the call returns 1, with silence after the real data.
// Running out is not a failure: callers recognize it by a read count below length.
int ReadSoundPcm(SoundSource* source, uint8_t* destination, uint32_t length, uint32_t* read) {
  if (!source || !destination) return 0;
  uint32_t done = 0;
  if (source->ogg) {
    int holes = 0;
    while (done < length) {
      const int ask = static_cast<int>(std::min<uint32_t>(length - done, INT_MAX));
      // Asks for little-endian, signed 16-bit samples. The library may return fewer bytes than
      // requested, hence the loop.
      const long got = ov_read(&source->decoder, reinterpret_cast<char*>(destination + done), ask,
                               0, 2, 1, &source->bitstream);
      if (got > 0) {
        done += static_cast<uint32_t>(got);
        // Only holes in a row count, so the first decoded bytes after a gap restore the full
        // allowance.
        holes = 0;
      } else if (got == OV_HOLE && ++holes <= kMaxHolesInARow) {
        continue;
      } else {
        break;  // the end of the stream, or data that cannot be decoded
      }
    }
  } else if (source->format.formatTag == kPcmFormatTag && source->readPosition < source->dataSize) {
    done = std::min(source->dataSize - source->readPosition, length);
    std::memcpy(destination, source->dataCursor + source->readPosition, done);
    source->readPosition += done;
  }
  std::memset(destination + done, SilenceOf(source->format), length - done);
  if (read) *read = done;
  return 1;
}

void SeekSoundSource(SoundSource* source, uint32_t offset) {
  if (source->ogg) {
    // The decoder seeks by sample frame: byte 4000 with 4-byte frames is frame 1000. A WAVE offset
    // is used as given, capped at the end of the data, where the next read finds nothing.
    ov_pcm_seek(&source->decoder, offset / source->format.blockAlign);
  } else {
    source->readPosition = std::min(offset, source->dataSize);
  }
}

int ReadSoundComment(SoundSource* source, char* buffer) {
  static const char kPrefix[] = "COMMENT=";
  constexpr int kPrefixLength = sizeof(kPrefix) - 1;
  buffer[0] = '\0';
  if (!source->ogg) return 0;
  const vorbis_comment* comments = ov_comment(&source->decoder, -1);
  if (!comments) return 0;
  for (int i = 0; i < comments->comments; ++i) {
    const char* text = comments->user_comments[i];
    const int length = comments->comment_lengths[i];
    // The stored length is used instead of a terminator, and the prefix must match in upper case.
    // The first match is returned.
    if (!text || length < kPrefixLength || std::memcmp(text, kPrefix, kPrefixLength) != 0) continue;
    const int copied = std::min(length - kPrefixLength, 255);
    std::memcpy(buffer, text + kPrefixLength, copied);
    buffer[copied] = '\0';
    return 1;
  }
  return 0;
}

// Follows fread: the result counts whole items, and a short count tells the library that the data
// has ended.
size_t ReadSoundMemory(void* destination, size_t size, size_t count, void* data) {
  auto* source = static_cast<SoundSource*>(data);
  if (!source->fileBytes || size == 0) return 0;
  const uint64_t wanted = static_cast<uint64_t>(size) * count;
  const uint32_t copied = static_cast<uint32_t>(std::min<uint64_t>(wanted, BytesLeft(source)));
  std::memcpy(destination, source->dataCursor, copied);
  source->dataCursor += copied;
  return copied / size;
}

int SeekSoundMemory(void* data, ogg_int64_t offset, int whence) {
  auto* source = static_cast<SoundSource*>(data);
  if (!source->fileBytes) return -1;
  const ogg_int64_t size = source->dataSize;
  ogg_int64_t base;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = source->dataCursor - source->fileBytes; break;
    case SEEK_END: base = size; break;
    default: return 0;
  }
  // The new place lies within [0, size]; checked before adding, so no offset can overflow.
  if (offset < -base || offset > size - base) return -1;
  source->dataCursor = source->fileBytes + (base + offset);
  return 0;
}

// Frees nothing, because the bytes belong to the slot and FreeSoundFile releases them after the
// decoder is cleared.
int CloseSoundMemory(void* data) {
  return static_cast<SoundSource*>(data)->fileBytes ? 0 : -1;
}

long TellSoundMemory(void* data) {
  auto* source = static_cast<SoundSource*>(data);
  if (!source->fileBytes) return -1;
  return static_cast<long>(source->dataCursor - source->fileBytes);
}
