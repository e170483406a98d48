// Ogg Vorbis opened and decoded through the memory callbacks over any file bytes: the
// open, the whole decode (which must end: a damaged stream is not read for ever), a seek
// back into the middle, and the comment search.
#include <cstring>
#include <memory>

#include "media/sound_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A few tiny packets may legitimately decode to a lot of PCM: enough is read to cover
  // every packet of these small inputs.
  constexpr size_t kMostPcm = 64u << 20;
  std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
  std::memcpy(file.get(), data, size);
  SoundSource source = {};
  source.fileBytes = file.get();
  source.fileSize = static_cast<uint32_t>(size);
  if (!OpenOggSource(&source)) return 0;
  static uint8_t pcm[1 << 16];
  size_t total = 0;
  uint32_t read = 0;
  do {
    ReadSoundPcm(&source, pcm, sizeof pcm, &read);
    total += read;
  } while (read == sizeof pcm && total < kMostPcm);
  SeekSoundSource(&source, source.totalBytes / 2 / source.format.blockAlign * source.format.blockAlign);
  ReadSoundPcm(&source, pcm, 4096, &read);
  char comment[256];
  ReadSoundComment(&source, comment);
  CloseSoundSource(&source);
  return 0;
}
