// The sound slots: loading files, static buffers with their silence margin, play, stop,
// pause and resume, volume, pan, frequency, position, length and the comment text.
#include "media/sound_slots.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "host/error_message.h"
#include "host/files/exp_file.h"
#include "host/settings.h"
#include "media/sound.h"
#include "media/sound_units.h"

// Static storage starts zeroed, so before the first load each slot has a null buffer and counts as
// free.
SoundSlot g_soundSlots[SOUND_SLOT_COUNT];
// Read when a static buffer is created, so a new value affects later loads and not the buffers
// that already exist.
int32_t g_soundMarginMs;

namespace {
// The locks live outside SoundSlot because ClearSoundSlot overwrites the whole record with zeros,
// which would destroy a critical section inside it. The constructor prepares them during static
// initialization.
struct SlotLocks {
  CRITICAL_SECTION lock[SOUND_SLOT_COUNT];
  SlotLocks() {
    for (CRITICAL_SECTION& section : lock) InitializeCriticalSection(&section);
  }
} g_slotLocks;

// Runs the operation on one slot, or with -1 on every slot in order: 1 when every slot
// succeeded. The walk never stops early, so that one failing slot cannot keep the later
// ones playing or loaded.
int ForSlots(int slot, int (*operation)(int)) {
  if (slot == SOUND_ALL_SLOTS) {
    int result = 1;
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i)
      if (!operation(i)) result = 0;
    return result;
  }
  // The operations index g_soundSlots without a check of their own, so a number out of range has
  // to stop here.
  return SoundSlotAt(slot) ? operation(slot) : 0;
}

// The slot's buffer, or null for a slot number out of range or a free slot.
IDirectSoundBuffer8* BufferOf(int slot) {
  SoundSlot* s = SoundSlotAt(slot);
  return s ? s->buffer : nullptr;
}

// Finds "fmt " and "data" inside the RIFF form "WAVE" with the multimedia file functions
// over the bytes in memory. 1/0.
int FindWaveChunks(uint8_t* bytes, uint32_t size, WaveChunks* chunks) {
  // FOURCC_MEM with a caller's buffer makes the functions read these bytes in place. The chunk
  // offsets therefore count from the start of the file bytes, which is how OpenWaveSource uses
  // them.
  MMIOINFO info = {};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<HPSTR>(bytes);
  info.cchBuffer = static_cast<LONG>(size);
  HMMIO file = mmioOpenA(nullptr, &info, MMIO_READ);
  if (!file) return 0;
  int found = 0;
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
    MMCKINFO format = {};
    format.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file, &format, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
      chunks->fmtOffset = format.dwDataOffset;
      chunks->fmtSize = format.cksize;
      // Leaves the format chunk so that the next search starts at the chunk after it. The data
      // chunk is thus looked for behind the format chunk, within the RIFF form.
      mmioAscend(file, &format, 0);
      MMCKINFO data = {};
      data.ckid = mmioFOURCC('d', 'a', 't', 'a');
      if (mmioDescend(file, &data, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
        chunks->dataOffset = data.dwDataOffset;
        chunks->dataSize = data.cksize;
        found = 1;
      }
    }
  }
  mmioClose(file, 0);
  return found;
}

int CreateStaticSound(int slot, const char* name);

// Releases a lost static buffer and loads the sound again from its file. The reload's
// result; 0 when the buffer was not lost.
int RestoreLostSound(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  DWORD status = 0;
  if (FAILED(s->buffer->GetStatus(&status)) || !(status & DSBSTATUS_BUFFERLOST)) return 0;
  // CreateStaticSound clears the record, file name included, so the name must be copied out before
  // it is passed on.
  char name[sizeof s->fileName];
  std::memcpy(name, s->fileName, sizeof name);
  // The release has to come before the reload, because ClearSoundSlot would zero the pointer
  // without giving back the reference.
  s->buffer->Release();
  s->buffer = nullptr;
  return CreateStaticSound(slot, name);
}

// Creates the static buffer, fills it with the whole sound and its margin of silence, and
// frees the file. 1/0.
int CreateStaticSound(int slot, const char* name) {
  if (!g_directSound || !name || !name[0]) return 0;
  // This clears and does not release: a buffer or file bytes still held by the slot would leak, so
  // callers free the slot first.
  ClearSoundSlot(slot);
  if (!LoadSoundFile(name, slot)) return 0;
  SoundSlot* s = &g_soundSlots[slot];
  const PcmFormat& format = s->source.format;
  const uint64_t total = s->source.totalBytes;
  const uint64_t size = total + SoundMarginBytes(format, g_soundMarginMs);
  DWORD flags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  if (g_globalSound) flags |= DSBCAPS_GLOBALFOCUS;
  // The flag ends up in creationFlags, where ApplySoundFx looks for it; a buffer made without it
  // plays without effects.
  if (SoundBufferTakesEffects(size, format)) flags |= DSBCAPS_CTRLFX;
  // The size is compared in 64 bits before it is narrowed to a DWORD. CreateSlotBuffer reports its
  // own failures, so only the size case shows a message here.
  if (size > DSBSIZE_MAX || !CreateSlotBuffer(slot, static_cast<DWORD>(size), flags)) {
    if (size > DSBSIZE_MAX) ShowErrorMessage(1, "DirectSound::CreateSoundBuffer に失敗しました。");
    FreeSoundFile(slot);
    return 0;
  }
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  bool filled = false;
  if (FAILED(LockSlotBuffer(s->buffer, 0, static_cast<DWORD>(size), &first, &firstBytes, &second,
                            &secondBytes))) {
    ShowErrorMessage(1, "DirectSoundBuffer::Lock に失敗しました。");
  } else {
    // Only what Lock handed out is written: the sound, then silence.
    const uint8_t silence = format.bitsPerSample == 8 ? 128 : 0;
    // With a sound of 1000 bytes and a first region of 1500, 1000 bytes are read and the last 500
    // become silence.
    const DWORD sound = static_cast<DWORD>(std::min<uint64_t>(total, firstBytes));
    ReadSoundPcm(&s->source, static_cast<uint8_t*>(first), sound, nullptr);
    std::memset(static_cast<uint8_t*>(first) + sound, silence, firstBytes - sound);
    if (second) std::memset(second, silence, secondBytes);
    if (FAILED(s->buffer->Unlock(first, firstBytes, second, secondBytes)))
      ShowErrorMessage(1, "DirectSoundBuffer::Unlock に失敗しました。");
    else
      filled = true;
  }
  // The buffer now holds the samples, so the file goes on success and failure alike. The format
  // and totalBytes stay in the record, and GetSoundLength works from them.
  FreeSoundFile(slot);
  if (!filled) {
    s->buffer->Release();
    s->buffer = nullptr;
    return 0;
  }
  // The record was cleared above, so the last byte is already zero and ends a name that was cut to
  // 259 characters.
  std::strncpy(s->fileName, name, sizeof s->fileName - 1);
  s->streamed = 0;
  return 1;
}

// A free slot counts as success, so freeing all slots does not fail on the empty ones. The record
// is cleared only after the release, as it holds the only pointer to the buffer; the result tells
// whether that was the last reference.
int FreeStaticSlot(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  if (!s->buffer) return 1;
  if (IsSlotPlaying(slot)) s->buffer->Stop();
  const ULONG left = s->buffer->Release();
  ClearSoundSlot(slot);
  return left == 0;
}

// A cleared slot has streamed 0 and so takes the static path, which returns 1 for it.
int FreeSlot(int slot) {
  return g_soundSlots[slot].streamed ? FreeStreamSlot(slot) : FreeStaticSlot(slot);
}

// Passes on the HRESULT as an int. A free slot gives 0, which FAILED in SetSoundFrequency does not
// take for an error.
int SetFrequencyOf(int slot, uint32_t hz) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  return buffer ? buffer->SetFrequency(hz) : 0;
}
}  // namespace

SoundSlot* SoundSlotAt(int slot) {
  return static_cast<unsigned>(slot) < SOUND_SLOT_COUNT ? &g_soundSlots[slot] : nullptr;
}

// The number is not checked here; callers validate it first. A critical section can be entered
// again by the thread that owns it, and each entry needs its own UnlockSoundSlot.
void LockSoundSlot(int slot) { EnterCriticalSection(&g_slotLocks.lock[slot]); }
void UnlockSoundSlot(int slot) { LeaveCriticalSection(&g_slotLocks.lock[slot]); }

// Nothing is released: buffer, file bytes and decoder must be gone already. The stream state is
// set up again after the zeroing, through its own reset.
void ClearSoundSlot(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  ResetStreamState(&s->stream);
}

// The slot's source must hold no file, because fileBytes is overwritten. The format is chosen by
// the first bytes and not by the file's extension.
int LoadSoundFile(const char* name, int slot) {
  SoundSource* source = &g_soundSlots[slot].source;
  ExpFile* file = OpenExpFile(name);
  if (!file) return 0;
  const int32_t size = GetExpFileSize(file);
  uint8_t* bytes = nullptr;
  uint32_t read = 0;
  // A file shorter than a RIFF header or an Ogg page is refused before its bytes are read.
  if (size >= static_cast<int32_t>(kSoundFileMinSize))
    bytes = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size)));
  // A short read counts as a failure, so the openers see either the complete file or none of it.
  const bool whole = bytes && ReadExpFile(file, bytes, size, &read) && read == static_cast<uint32_t>(size);
  CloseExpFile(file);
  if (!whole) {
    if (bytes) GlobalFree(bytes);
    return 0;
  }
  // The openers read through the source, so it takes the bytes before they run; from here on
  // FreeSoundFile is what frees them.
  source->fileBytes = bytes;
  source->fileSize = static_cast<uint32_t>(size);
  int opened;
  if (std::memcmp(bytes, "OggS", 4) == 0) {
    opened = OpenOggSource(source);
  } else {
    WaveChunks chunks = {};
    opened = FindWaveChunks(bytes, source->fileSize, &chunks) && OpenWaveSource(source, chunks);
  }
  if (!opened) {
    // The openers set ogg only on success, so this frees the bytes without clearing a decoder that
    // was not kept.
    FreeSoundFile(slot);
    return 0;
  }
  // At 44100 Hz, 16-bit stereo, 176400 bytes a second give a buffer of 352800. The product is
  // formed in 64 bits so that a high rate cannot wrap it.
  const uint64_t stream = 2ull * source->format.avgBytesPerSec;
  g_soundSlots[slot].streamBufferBytes = static_cast<uint32_t>(std::min<uint64_t>(stream, UINT32_MAX));
  return 1;
}

// The decoder is closed first because it reads the file bytes through its callbacks. The format
// and totalBytes are left as they are; a second call finds null bytes and frees nothing.
void FreeSoundFile(int slot) {
  SoundSource* source = &g_soundSlots[slot].source;
  CloseSoundSource(source);
  if (source->fileBytes) {
    GlobalUnlock(source->fileBytes);
    GlobalFree(source->fileBytes);
  }
  source->fileBytes = nullptr;
  source->fileSize = 0;
  source->dataCursor = nullptr;
  source->dataSize = 0;
  source->readPosition = 0;
}

DSBUFFERDESC SoundBufferDesc(SoundSlot* s, DWORD bytes, DWORD flags) {
  static_assert(sizeof(WAVEFORMATEX) == sizeof(PcmFormat), "one layout of the PCM format");
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = flags;
  desc.dwBufferBytes = bytes;
  // The description points into the slot instead of holding a copy, so the record must stay in
  // place and unchanged while the description is used. The size assertion above backs the cast.
  desc.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(&s->source.format);
  return desc;
}

int CreateSlotBuffer(int slot, DWORD bytes, DWORD flags) {
  SoundSlot* s = &g_soundSlots[slot];
  DSBUFFERDESC desc = SoundBufferDesc(s, bytes, flags);
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(g_directSound->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    ShowErrorMessage(1, "DirectSound::CreateSoundBuffer に失敗しました。");
    return 0;
  }
  s->creationFlags = flags;
  // The query adds a reference of its own, so the first interface is released at once. One
  // reference remains, and the Release in FreeStaticSlot can then reach zero.
  const HRESULT result = buffer->QueryInterface(IID_IDirectSoundBuffer8,
                                                reinterpret_cast<void**>(&s->buffer));
  buffer->Release();
  if (FAILED(result)) {
    s->buffer = nullptr;
    ShowErrorMessage(1, "DirectSoundBuffer8 の取得に失敗しました。");
    return 0;
  }
  return 1;
}

HRESULT LockSlotBuffer(IDirectSoundBuffer8* buffer, DWORD offset, DWORD bytes, void** first,
                       DWORD* firstBytes, void** second, DWORD* secondBytes) {
  HRESULT result = buffer->Lock(offset, bytes, first, firstBytes, second, secondBytes, 0);
  // Restore brings back the memory but not the samples, so the caller has to write the locked
  // region again. Its own result is not needed: if it fails, the second Lock reports the error.
  if (result == DSERR_BUFFERLOST) {
    buffer->Restore();
    result = buffer->Lock(offset, bytes, first, firstBytes, second, secondBytes, 0);
  }
  return result;
}

// BufferOf checks the range, so numbers from outside may be passed in directly. A paused slot
// reads as not playing, because a pause stops the buffer.
int IsSlotPlaying(int slot) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  DWORD status = 0;
  return buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

int StopSlot(int slot) {
  if (!IsSlotPlaying(slot)) return 1;
  IDirectSoundBuffer8* buffer = g_soundSlots[slot].buffer;
  // Stop leaves the play cursor where it is, so the rewind is a separate step; PauseSlot omits it
  // to be able to continue.
  return SUCCEEDED(buffer->Stop()) && SUCCEEDED(buffer->SetCurrentPosition(0));
}

// Pauses nest: after two pauses of a playing sound the count is 2, the first resume lowers it to 1
// in silence, and the second reaches 0 and plays. A slot that is not playing is not counted, so a
// later resume does not start it.
int PauseSlot(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  if (s->pauseCount > 0) {
    ++s->pauseCount;
    return 1;
  }
  if (!IsSlotPlaying(slot)) return 1;
  s->pauseCount = 1;
  return SUCCEEDED(s->buffer->Stop());
}

int ResumeSlot(int slot) {
  SoundSlot* s = &g_soundSlots[slot];
  if (s->pauseCount == 0) return 1;
  // The count goes down even when the slot has no buffer. Playback restarts only at zero, from the
  // kept cursor and with the loop mode stored in the slot.
  if (--s->pauseCount > 0 || !s->buffer) return 1;
  return SUCCEEDED(s->buffer->Play(0, 0, s->loop ? DSBPLAY_LOOPING : 0));
}

int LoadSound(int slot, const char* path, int streamed) {
  // SOUND_ALL_SLOTS is refused here too, as SoundSlotAt gives null for it; otherwise FreeSound
  // would empty all slots.
  if (!SoundSlotAt(slot)) return 0;
  FreeSound(slot);
  return streamed ? CreateStreamSound(slot, path) : CreateStaticSound(slot, path);
}

int FreeSound(int slot) { return ForSlots(slot, FreeSlot); }

int PlaySoundSlot(int slot, int loop) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s) return 0;
  // A new play cancels nested pauses, and the loop mode is stored for ResumeSlot.
  s->pauseCount = 0;
  s->loop = loop;
  if (!s->buffer) return 0;
  if (s->streamed) return PlayStreamSound(slot, loop);
  // The order matters: SetFX needs a stopped buffer, so the effects go on between Stop and Play.
  // The result of ApplySoundFx is ignored, and a sound without effects plays all the same.
  s->buffer->Stop();
  s->buffer->SetCurrentPosition(0);
  ApplySoundFx(slot);
  if (s->buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0) == DSERR_BUFFERLOST)
    return RestoreLostSound(slot);
  return 1;
}

int StopSound(int slot) { return ForSlots(slot, StopSlot); }
int PauseSound(int slot) { return ForSlots(slot, PauseSlot); }
int ResumeSound(int slot) { return ForSlots(slot, ResumeSlot); }

int SetSoundVolume(int slot, int percent) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  return buffer ? buffer->SetVolume(PercentToSoundVolume(percent)) : 0;
}

int GetSoundVolume(int slot) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  LONG volume = 0;
  if (!buffer) return 0;
  if (FAILED(buffer->GetVolume(&volume))) {
    ShowErrorMessage(1, "DirectSoundBuffer::GetVolume に失敗しました。");
    return 0;
  }
  return SoundVolumeToPercent(volume);
}

int SetSoundPan(int slot, int pan) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  return buffer ? buffer->SetPan(PercentToSoundPan(pan)) : 0;
}

int GetSoundPan(int slot) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  LONG pan = 0;
  if (!buffer) return 0;
  if (FAILED(buffer->GetPan(&pan))) {
    ShowErrorMessage(1, "DirectSoundBuffer::GetPan に失敗しました。");
    return 0;
  }
  return SoundPanToPercent(pan);
}

int SetSoundFrequency(int slot, int hz) {
  const uint32_t frequency = ClampSoundFrequency(hz);
  if (slot != SOUND_ALL_SLOTS) return SetFrequencyOf(slot, frequency);
  // Every slot is set, an empty one counting as success; 1 when every call succeeded.
  int result = 1;
  for (int i = 0; i < SOUND_SLOT_COUNT; ++i)
    if (FAILED(SetFrequencyOf(i, frequency))) result = 0;
  return result;
}

int GetSoundFrequency(int slot) {
  IDirectSoundBuffer8* buffer = BufferOf(slot);
  DWORD frequency = 0;
  if (!buffer) return 0;
  if (FAILED(buffer->GetFrequency(&frequency))) {
    ShowErrorMessage(1, "DirectSoundBuffer::GetFrequency に失敗しました。");
    return 0;
  }
  return static_cast<int>(frequency);
}

int IsSoundPlaying(int slot) { return IsSlotPlaying(slot); }

int SetSoundPosition(int slot, int ms) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !s->buffer) return 0;
  // A static sound is moved by its buffer cursor, playing or not. A stream is moved in its source
  // instead, because its buffer holds only a short window of the sound.
  if (!s->streamed) {
    WAVEFORMATEX format = {};
    s->buffer->GetFormat(&format, sizeof format, nullptr);
    s->buffer->SetCurrentPosition(static_cast<DWORD>(
        SoundCursorOfMs(format.nSamplesPerSec, format.wBitsPerSample, format.nChannels, ms)));
    return 1;
  }
  // A playing stream is refused, since the thread is filling the buffer from the current place.
  if (IsSlotPlaying(slot) || !s->source.fileBytes) return 0;
  const PcmFormat& pcm = s->source.format;
  uint64_t offset;
  if (s->source.ogg) {
    const uint64_t sample = SoundSampleOfMs(s->source.rate, ms);
    // A time at or past the end is accepted but moves nothing. Otherwise the sample number becomes
    // a byte offset: sample 1000 of 16-bit stereo is byte 4000.
    if (sample >= static_cast<uint64_t>(s->source.totalSamples)) return 1;
    offset = sample * pcm.blockAlign;
  } else {
    offset = SoundFrameOffset(pcm.samplesPerSec, pcm.blockAlign, ms);
    if (offset >= s->source.dataSize) return 1;
  }
  // The stream thread may still be refilling from the same source.
  LockSoundSlot(slot);
  // StreamPositionBytes adds this offset, so that positions count from the start of the sound and
  // not from where the play began.
  s->startOffset = static_cast<uint32_t>(offset);
  SeekSoundSource(&s->source, s->startOffset);
  UnlockSoundSlot(slot);
  return 1;
}

int GetSoundPosition(int slot) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !IsSlotPlaying(slot)) return 0;
  WAVEFORMATEX format = {};
  DWORD cursor = 0, write = 0;
  s->buffer->GetFormat(&format, sizeof format, nullptr);
  s->buffer->GetCurrentPosition(&cursor, &write);
  uint64_t position = cursor;
  // A stream's cursor is only a place in the ring. With a ring of 1000 bytes, 1500 written, cursor
  // 700 and startOffset 200, 800 bytes lie ahead and 700 are played, so the position is 900.
  if (s->streamed)
    position = StreamPositionBytes(s->stream, cursor, s->streamBufferBytes, s->startOffset,
                                   s->source.totalBytes);
  return SoundBytesToMs(position, format.wBitsPerSample, format.nChannels, format.nSamplesPerSec);
}

int GetSoundLength(int slot) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !s->buffer) return 0;
  // A static slot has dropped its decoder, and ogg with it, so a sound loaded from Ogg is measured
  // by its PCM bytes there.
  if (s->source.ogg) return OggLengthMs(s->source.totalSamples, s->source.rate);
  return PcmLengthMs(s->source.totalBytes, s->source.format);
}

int GetSoundComment(int slot, char* buffer) {
  SoundSlot* s = SoundSlotAt(slot);
  // A static slot has freed its file bytes, so this returns 0 for it and leaves the caller's
  // buffer untouched.
  if (!buffer || !s || !s->buffer || !s->source.fileBytes) return 0;
  buffer[0] = '\0';
  if (!s->source.ogg) return 0;
  // The comment is read from the decoder that the stream thread may be using. The caller's buffer
  // needs 256 bytes, for up to 255 characters and the terminator.
  LockSoundSlot(slot);
  const int found = ReadSoundComment(&s->source, buffer);
  UnlockSoundSlot(slot);
  return found;
}

int SetSoundMargin(int ms) {
  g_soundMarginMs = ms;
  return 1;
}
