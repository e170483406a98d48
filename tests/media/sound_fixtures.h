// Sound files made by the tests: RIFF WAVE files with every field and chunk size chosen,
// and Ogg Vorbis files encoded from chosen samples with chosen user comments. Builds both
// natively and for Windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WaveFields {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  // 0: computed from the fields above.
  uint16_t blockAlign = 0;
  uint32_t avgBytesPerSec = 0;
  uint32_t fmtSize = 16;      // 16 (PCMWAVEFORMAT) or 18 (WAVEFORMATEX)
  std::string data;           // the sample bytes written
  int64_t dataSize = -1;      // the size the "data" header claims; -1: the bytes written
  bool dataFirst = false;     // "data" before "fmt "
  bool fmtLast = false;       // "fmt " as the last chunk, after "data"
  size_t cutTo = 0;           // nonzero: the file ends after this many bytes
};

// The file bytes of a WAVE file.
std::string WaveFile(const WaveFields& fields);

// 16-bit samples, channels interleaved: a sine of the frequency at the amplitude, the same
// on every channel, or silence at amplitude 0.
std::vector<int16_t> SineSamples(uint32_t frames, int channels, uint32_t rate, double hz,
                                 double amplitude);
// The bytes of 16-bit samples, little-endian.
std::string SampleBytes(const std::vector<int16_t>& samples);

// An Ogg Vorbis file of the interleaved samples, with the user comments ("KEY=value").
std::string OggFile(const std::vector<int16_t>& samples, int channels, uint32_t rate,
                    const std::vector<std::string>& comments = {}, float quality = 0.1f);

// The same file with a damaged setup header: the codebook of that index claims a
// dimension of 0, and the rest of the header still reads as the encoder wrote it. The
// codebook's lookup type (0 a plain book, 1 or 2 a book of vectors) goes to *lookup. An
// empty string when the header has fewer books.
std::string OggFileWithFlatCodebook(const std::vector<int16_t>& samples, int channels,
                                    uint32_t rate, int book, int* lookup);
