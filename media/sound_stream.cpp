// Streamed sounds: a looping buffer of two seconds whose halves a thread of the slot
// refills from the file bytes while the other half plays.
#include <algorithm>
#include <cstring>

#include "host/error_message.h"
#include "host/settings.h"
#include "media/sound.h"
#include "media/sound_slots.h"
#include "media/sound_units.h"

namespace {
constexpr DWORD kStreamPollMs = 10;

// Asks the slot's stream thread to end and waits for it. The slot's lock is not held, so
// that a refill in progress can finish.
void EndStreamThread(SoundSlot* s) {
  if (!s->streamThread) return;
  s->stream.stop = 1;
  WaitForSingleObject(s->streamThread, INFINITE);
  CloseHandle(s->streamThread);
  s->streamThread = nullptr;
  s->stream.stop = 0;
}

// Refills each half once, right after the play cursor has left it, until asked to end.
DWORD WINAPI SoundStreamThread(void* parameter) {
  const int slot = static_cast<int>(reinterpret_cast<intptr_t>(parameter));
  SoundSlot* s = &g_soundSlots[slot];
  int next = 1;
  while (!s->stream.stop) {
    DWORD cursor = 0, write = 0;
    if (SUCCEEDED(s->buffer->GetCurrentPosition(&cursor, &write))) {
      const int half = StreamHalfDue(cursor, s->streamBufferBytes, next);
      if (half >= 0) {
        FillStreamHalf(slot, half);
        next = 1 - half;
      }
    }
    Sleep(kStreamPollMs);
  }
  return 0;
}
}  // namespace

int CreateStreamSound(int slot, const char* name) {
  if (!g_directSound || !name || !name[0]) return 0;
  ClearSoundSlot(slot);
  if (!LoadSoundFile(name, slot)) return 0;
  SoundSlot* s = &g_soundSlots[slot];
  DWORD flags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLFX | DSBCAPS_CTRLVOLUME |
                DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  if (g_globalSound) flags |= DSBCAPS_GLOBALFOCUS;
  if (s->streamBufferBytes > DSBSIZE_MAX) {
    ShowErrorMessage(1, "DirectSound::CreateSoundBuffer に失敗しました。");
    FreeSoundFile(slot);
    return 0;
  }
  if (!CreateSlotBuffer(slot, s->streamBufferBytes, flags)) {
    FreeSoundFile(slot);
    return 0;
  }
  std::strncpy(s->fileName, name, sizeof s->fileName - 1);
  s->streamed = 1;
  return 1;
}

int PlayStreamSound(int slot, int loop) {
  SoundSlot* s = &g_soundSlots[slot];
  if (!s->buffer || !s->source.fileBytes) return 0;
  s->pauseCount = 0;
  s->buffer->Stop();
  EndStreamThread(s);
  s->buffer->SetCurrentPosition(0);
  ApplySoundFx(slot);
  s->loop = 1;
  RestartStreamState(&s->stream, loop);
  // Every play starts where the last position set put the stream, the start by default.
  SeekSoundSource(&s->source, s->startOffset);
  s->streamThread = CreateThread(nullptr, 0, SoundStreamThread,
                                 reinterpret_cast<void*>(static_cast<intptr_t>(slot)),
                                 CREATE_SUSPENDED, nullptr);
  if (!s->streamThread) return 0;
  FillStreamHalf(slot, 0);
  s->buffer->Play(0, 0, DSBPLAY_LOOPING);
  ResumeThread(s->streamThread);
  return 1;
}

int FillStreamHalf(int slot, int half) {
  SoundSlot* s = &g_soundSlots[slot];
  if (s->stream.ended) s->buffer->Stop();
  const DWORD halfBytes = s->streamBufferBytes / 2;
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  if (FAILED(LockSlotBuffer(s->buffer, half * halfBytes, halfBytes, &first, &firstBytes, &second,
                            &secondBytes)))
    return 0;
  LockSoundSlot(slot);
  FillStreamRegions(&s->stream, &s->source, static_cast<uint8_t*>(first), firstBytes,
                    static_cast<uint8_t*>(second), secondBytes);
  UnlockSoundSlot(slot);
  s->buffer->Unlock(first, firstBytes, second, secondBytes);
  return 1;
}

int SetSoundLoopPoint(int slot, int ms) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !s->streamed || !s->buffer || !s->source.fileBytes) return 0;
  const PcmFormat& format = s->source.format;
  const uint64_t offset = SoundFrameOffset(format.samplesPerSec, format.blockAlign, ms);
  // A point at or past the end is ignored.
  if (offset < s->source.totalBytes) s->stream.loopPoint = static_cast<uint32_t>(offset);
  return 1;
}

int FreeStreamSlot(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  if (s->buffer) {
    s->buffer->Stop();
    s->buffer->SetVolume(kSoundVolumeMin);
  }
  if (s->streamThread) {
    s->pauseCount = 0;
    EndStreamThread(s);
  }
  if (s->buffer) s->buffer->Release();
  FreeSoundFile(slot);
  ClearSoundSlot(slot);
  return 1;
}
