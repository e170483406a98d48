// The bytes of one sound file and the PCM they hold: an Ogg Vorbis decoder reading the
// bytes in memory, or the "data" chunk of a RIFF WAVE file, with one read point that
// loading, refilling streams, seeking and loop points share. No Windows header: the cores
// here also build natively for tests and fuzzing.
#pragma once

#include <cstdint>

#include <vorbis/vorbisfile.h>

// A PCM format as a WAVE "fmt " chunk stores it (the 18 bytes of WAVEFORMATEX).
#pragma pack(push, 1)
struct PcmFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(PcmFormat) == 18, "the layout of WAVEFORMATEX");

constexpr uint16_t kPcmFormatTag = 1;
// Files shorter than this hold neither an Ogg page nor a RIFF header.
constexpr uint32_t kSoundFileMinSize = 12;

struct SoundSource {
  uint8_t* fileBytes;  // the whole file; null when there is none (owned by the caller)
  uint32_t fileSize;
  int32_t ogg;         // 1 while a Vorbis decoder is open on the bytes
  OggVorbis_File decoder;
  int16_t channels;    // Ogg: from the stream's info
  int32_t rate;
  int32_t totalSamples;  // Ogg: the whole stream's length in sample frames, 0 when unknown
  int32_t bitstream;     // Ogg: the logical bitstream ov_read reports, -1 at open
  PcmFormat format;      // the PCM the reads produce
  const uint8_t* dataCursor;  // WAV: the first byte of "data"; Ogg: the read cursor
  uint32_t dataSize;          // WAV: the bytes of "data" present; Ogg: the file size
  uint32_t readPosition;      // WAV: the bytes of "data" already read
  uint32_t totalBytes;        // PCM bytes of the whole sound
};

// Whether the format is plain PCM that buffers can play and positions can divide by:
// 1 to 65535 channels of 8 or 16 bits at a nonzero rate, with the block alignment and
// byte rate that those give.
bool IsPlayablePcm(const PcmFormat& format);

// Where the walk over the RIFF chunks found "fmt " and "data": offsets of their contents
// from the file's first byte and the sizes their headers claim.
struct WaveChunks {
  uint32_t fmtOffset;
  uint32_t fmtSize;
  uint32_t dataOffset;
  uint32_t dataSize;
};

// Takes the format and data of a WAVE file whose chunks were found at the given places in
// source->fileBytes: the format from at most 18 bytes of "fmt " (cbSize 0 for PCM), the
// data clamped to the bytes the file holds. 1, or 0 when the format is not playable PCM
// or the chunk lies outside the file.
int OpenWaveSource(SoundSource* source, const WaveChunks& chunks);

// Opens a Vorbis decoder on source->fileBytes through the memory callbacks and takes its
// format (16-bit, the stream's channels and rate) and length. 1, or 0 when the bytes are
// not a Vorbis stream or its format cannot be played.
int OpenOggSource(SoundSource* source);

// Closes the decoder, if any. The file bytes stay with the caller.
void CloseSoundSource(SoundSource* source);

// Fills length bytes at destination from the read point: the real PCM, then silence (0,
// or 128 for 8-bit samples) for whatever the sound no longer holds. *read receives the
// bytes of real PCM. A corrupt Ogg stream ends where it can no longer be decoded. 1, or 0
// for a null source or destination.
int ReadSoundPcm(SoundSource* source, uint8_t* destination, uint32_t length, uint32_t* read);

// Moves the read point to a PCM byte offset (a multiple of the block alignment).
void SeekSoundSource(SoundSource* source, uint32_t offset);

// The decoder's user comment that starts with "COMMENT=", copied after that prefix with at
// most 255 bytes and a terminating zero into a 256-byte buffer. 1 when found, else 0
// (the buffer then holds an empty string).
int ReadSoundComment(SoundSource* source, char* buffer);

// The libvorbisfile callbacks over the file bytes in memory; the data source is the
// SoundSource.
size_t ReadSoundMemory(void* destination, size_t size, size_t count, void* source);
int SeekSoundMemory(void* source, ogg_int64_t offset, int whence);
int CloseSoundMemory(void* source);
long TellSoundMemory(void* source);
