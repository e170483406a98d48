// Loading a three-minute 44.1 kHz stereo Ogg Vorbis file as a static sound: the decode
// part (reading the file into the slot, opening the decoder on it through the memory
// callbacks, decoding the whole PCM into memory) beside a bare ov_read loop of the same
// library over the same bytes. Rates are MB/s of decoded PCM. Then the whole load of a
// static sound on DirectSound, which blocks the GUI thread for as long as it takes.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "bench/bench.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "media/devices.h"
#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/media/sound_fixtures.h"

namespace {
struct Memory {
  const std::string* bytes;
  size_t at;
};
size_t ReadMemory(void* out, size_t size, size_t count, void* data) {
  auto* m = static_cast<Memory*>(data);
  const size_t n = std::min(size * count, m->bytes->size() - m->at);
  std::memcpy(out, m->bytes->data() + m->at, n);
  m->at += n;
  return size ? n / size : 0;
}
int SeekMemory(void* data, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(data);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->bytes->size();
  if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
  m->at = static_cast<size_t>(base + offset);
  return 0;
}
long TellMemory(void* data) { return static_cast<long>(static_cast<Memory*>(data)->at); }

// The bare library: open on the bytes, ov_read until the end.
size_t DecodeBare(const std::string& file, std::vector<char>* pcm) {
  Memory memory = {&file, 0};
  OggVorbis_File decoder;
  const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&memory, &decoder, nullptr, 0, callbacks) != 0) return 0;
  size_t done = 0;
  int bitstream = -1;
  for (;;) {
    const long got = ov_read(&decoder, pcm->data() + done, static_cast<int>(pcm->size() - done),
                             0, 2, 1, &bitstream);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ov_clear(&decoder);
  return done;
}

// The slot's way: the file read into the slot, the decoder opened, the PCM decoded.
size_t DecodeAsSlot(const char* path, std::vector<char>* pcm) {
  if (!LoadSoundFile(path, 0)) return 0;
  const uint32_t total = g_soundSlots[0].source.totalBytes;
  uint32_t read = 0;
  ReadSoundPcm(&g_soundSlots[0].source, reinterpret_cast<uint8_t*>(pcm->data()), total, &read);
  FreeSoundFile(0);
  return read;
}
}  // namespace

int main() {
  constexpr uint32_t kRate = 44100, kSeconds = 180;
  std::printf("encoding %u s of 44.1 kHz stereo...\n", kSeconds);
  std::fflush(stdout);
  // A chord that moves, so that the encoder has something to code.
  std::vector<int16_t> samples = SineSamples(kRate * kSeconds, 2, kRate, 220, 4000);
  const std::vector<int16_t> upper = SineSamples(kRate * kSeconds, 2, kRate, 331, 3000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(samples[i] + ((i / 2) % 88200 < 44100 ? upper[i] : 0));
  const std::string file = OggFile(samples, 2, kRate, {}, 0.3f);
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  std::strcat(path, "sound_bench.ogg");
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  CloseHandle(handle);
  g_fileSystem = 3;

  std::vector<char> pcm(static_cast<size_t>(kRate) * kSeconds * 4 + 65536);
  size_t bare = 0, slot = 0;
  const double bareSeconds = bench::BestSeconds([&] { bare = DecodeBare(file, &pcm); }, 3);
  const double slotSeconds = bench::BestSeconds([&] { slot = DecodeAsSlot(path, &pcm); }, 3);
  if (bare != slot || bare != kRate * kSeconds * 4u) {
    std::printf("decoded %zu and %zu bytes, not %u\n", slot, bare, kRate * kSeconds * 4);
    return 1;
  }
  bench::Report("Ogg load as a static sound", bare / slotSeconds / 1e6, "bare ov_read loop",
                bare / bareSeconds / 1e6, "MB/s");

  // The whole load on DirectSound, as the GUI thread does it for snd_load.
  CoInitialize(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SoundBenchFrame";
  RegisterClassA(&wc);
  g_frameWindow = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                  wc.hInstance, nullptr);
  if (InitDirectSound()) {
    int loaded = 0;
    const double load = bench::BestSeconds([&] { loaded = LoadSound(1, path, 0); }, 3);
    std::printf("snd_load of the %u s Ogg blocks the GUI thread for %.0f ms (loaded %d)\n",
                kSeconds, load * 1000, loaded);
    ReleaseDirectSound();
  } else {
    std::printf("no DirectSound: the whole load is not measured\n");
  }
  DeleteFileA(path);
  return 0;
}
