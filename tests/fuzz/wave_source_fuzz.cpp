// The checks of WAVE chunks over any file bytes and any places that a walk over the RIFF
// chunks might report: the first 16 bytes of the input are the "fmt " and "data" offsets
// and sizes, the rest is the file. Whatever is accepted is read and seeked whole; nothing
// may be read outside the file's bytes.
#include <cstring>
#include <memory>

#include "media/sound_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(WaveChunks)) return 0;
  WaveChunks chunks;
  std::memcpy(&chunks, data, sizeof chunks);
  const size_t fileSize = size - sizeof chunks;
  std::unique_ptr<uint8_t[]> file(new uint8_t[fileSize + 1]);
  std::memcpy(file.get(), data + sizeof chunks, fileSize);
  SoundSource source = {};
  source.fileBytes = file.get();
  source.fileSize = static_cast<uint32_t>(fileSize);
  if (!OpenWaveSource(&source, chunks)) return 0;
  uint8_t pcm[1024];
  uint32_t read = 0;
  do {
    ReadSoundPcm(&source, pcm, sizeof pcm, &read);
  } while (read == sizeof pcm);
  SeekSoundSource(&source, source.totalBytes / 2);
  ReadSoundPcm(&source, pcm, sizeof pcm, &read);
  return 0;
}
