// The 64 sound slots and what the static, streamed and effect parts of the sound share:
// the slot record, the DirectSound object and primary buffer, and the per-slot steps.
// Everything here runs on the GUI thread, except where a stream thread is named.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <cstdint>

#include "media/sound_fx_list.h"
#include "media/sound_refill.h"
#include "media/sound_source.h"

constexpr int SOUND_SLOT_COUNT = 64;
constexpr int SOUND_ALL_SLOTS = -1;

struct SoundSlot {
  char fileName[260];      // what the sound was loaded from; empty in a free slot
  int32_t loop;            // static: the loop argument of the last play; streamed: 1 while it plays
  int32_t pauseCount;      // nesting depth of pauses
  IDirectSoundBuffer8* buffer;  // null in a free slot
  DWORD creationFlags;     // the DSBCAPS flags the buffer was made with
  HANDLE streamThread;
  uint32_t streamBufferBytes;  // two seconds of PCM
  int32_t streamed;        // 1 streamed, 0 static
  StreamState stream;      // shared with the stream thread
  SoundSource source;      // the file bytes and the decoder; a static slot frees them once filled
  uint32_t startOffset;    // bytes: where a stream starts playing, added to its positions
  uint32_t fxMask;         // SOUND_FX_* bits of the effects put on at play
  SoundFxBlocks fx;        // the effects' parameters
};

extern SoundSlot g_soundSlots[SOUND_SLOT_COUNT];
extern IDirectSoundBuffer* g_primaryBuffer;
extern int32_t g_primaryFormat;  // bit 0 stereo, bit 1 16-bit, bits 2-3 rate; -1 without
extern int32_t g_soundMarginMs;

// The slot of a number, or null for 64 and above (compared unsigned, so -1 too).
SoundSlot* SoundSlotAt(int slot);

// The slot's lock, held around every use of its source while a stream thread may read it.
void LockSoundSlot(int slot);
void UnlockSoundSlot(int slot);

// Clears the whole record (the lock stays).
void ClearSoundSlot(int slot);
// Reads the file whole into the slot's file bytes and opens it as Ogg Vorbis or WAVE. 1,
// or 0 with nothing kept.
int LoadSoundFile(const char* name, int slot);
// Closes the decoder and frees the file bytes.
void FreeSoundFile(int slot);
// The buffer description for the slot's format: size, flags, and the format itself.
DSBUFFERDESC SoundBufferDesc(SoundSlot* s, DWORD bytes, DWORD flags);
// Creates the slot's secondary buffer (the IDirectSoundBuffer8 interface) with the flags
// kept; shows the failure's message. 1/0.
int CreateSlotBuffer(int slot, DWORD bytes, DWORD flags);
// Locks bytes at offset, restoring a lost buffer once. The DirectSound result.
HRESULT LockSlotBuffer(IDirectSoundBuffer8* buffer, DWORD offset, DWORD bytes, void** first,
                       DWORD* firstBytes, void** second, DWORD* secondBytes);

int IsSlotPlaying(int slot);
int StopSlot(int slot);
int PauseSlot(int slot);
int ResumeSlot(int slot);

// Effects (sound_fx.cpp): puts the slot's effect chain on its stopped buffer. 1/0.
int ApplySoundFx(int slot);

// Streams (sound_stream.cpp).
int CreateStreamSound(int slot, const char* name);
int PlayStreamSound(int slot, int loop);
int FreeStreamSlot(int slot);
int FillStreamHalf(int slot, int half);
