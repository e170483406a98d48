// The DirectSound object, its cooperative level and the primary buffer.
#include "host/error_message.h"
#include "host/frame_window.h"
#include "media/devices.h"
#include "media/sound.h"
#include "media/sound_slots.h"
#include "media/sound_units.h"

IDirectSound8* g_directSound;
// Null when the primary buffer could not be made or was not wanted; the volume and pan functions
// below then answer 0.
IDirectSoundBuffer* g_primaryBuffer;
// 7 means stereo, 16-bit and 11025 x 2 = 22050 Hz. A negative value means no primary buffer and
// the normal cooperative level.
int32_t g_primaryFormat = 7;

namespace {
// The primary buffer's format from the format word: bit 0 stereo, bit 1 16-bit, bits 2-3
// the rate 11025 x (n + 1).
WAVEFORMATEX PrimaryFormat(int32_t word) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>((word & 1) + 1);
  format.wBitsPerSample = (word & 2) ? 16 : 8;
  format.nSamplesPerSec = 11025 * (((word >> 2) & 3) + 1);
  // For the word 7 a block is 2 x 16 / 8 = 4 bytes, which makes 22050 x 4 = 88200 bytes per
  // second.
  format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

// Takes the priority level and makes the primary buffer in the word's format. 1 when the
// primary buffer exists (even when its format could not be set), else 0.
int SetUpPrimaryBuffer() {
  // DirectSound lets a program set the primary buffer's format only from the priority level up, so
  // this comes first.
  if (FAILED(g_directSound->SetCooperativeLevel(g_frameWindow, DSSCL_PRIORITY))) {
    ShowErrorMessage(1, "DirectSound の優先協調レベルの変更に失敗しました。");
    return 0;
  }
  // The size and format members stay zero, as DirectSound requires for a primary buffer; the
  // format is set separately below.
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
  if (FAILED(g_directSound->CreateSoundBuffer(&desc, &g_primaryBuffer, nullptr))) {
    g_primaryBuffer = nullptr;
    ShowErrorMessage(1, "プライマリサウンドバッファの作成に失敗しました。");
    return 0;
  }
  const WAVEFORMATEX format = PrimaryFormat(g_primaryFormat);
  if (FAILED(g_primaryBuffer->SetFormat(&format)))
    ShowErrorMessage(1, "プライマリサウンドバッファの再生フォーマット設定に失敗しました。");
  return 1;
}
}  // namespace

int InitDirectSound() {
  IDirectSound8* sound = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DirectSound8, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound8,
                              reinterpret_cast<void**>(&sound))))
    return 0;
  // An object made by CoCreateInstance must be initialized before use; null picks the default
  // sound device.
  if (FAILED(sound->Initialize(nullptr))) {
    sound->Release();
    ShowErrorMessage(1, "DirectSound の初期化に失敗しました。\n現在の環境ではサウンドは再生されません。");
    return 0;
  }
  // Published before the set-up, because SetUpPrimaryBuffer works on the global.
  g_directSound = sound;
  if (g_primaryFormat >= 0) {
    if (SetUpPrimaryBuffer()) return 1;
    // Records the fallback: sound goes on at the normal level without a primary buffer, and a
    // later start with this value doesn't try for one again.
    g_primaryFormat = -1;
  }
  if (FAILED(g_directSound->SetCooperativeLevel(g_frameWindow, DSSCL_NORMAL))) {
    // Null tells the rest of the program that there is no sound, so the object must not stay
    // published after this failure.
    g_directSound->Release();
    g_directSound = nullptr;
    ShowErrorMessage(1, "DirectSound の協調レベルの設定に失敗しました。");
    return 0;
  }
  return 1;
}

// Releases in reverse order of creation: the slots' sounds, the primary buffer, then the object
// they came from. Calling it again, or without DirectSound running, succeeds and does nothing.
int ReleaseDirectSound() {
  if (!g_directSound) return 1;
  FreeSound(SOUND_ALL_SLOTS);
  if (g_primaryBuffer) {
    g_primaryBuffer->Release();
    g_primaryBuffer = nullptr;
  }
  g_directSound->SetCooperativeLevel(g_frameWindow, DSSCL_NORMAL);
  g_directSound->Release();
  g_directSound = nullptr;
  return 1;
}

int SetPrimaryVolume(int percent) {
  if (!g_primaryBuffer) return 0;
  // Answers DirectSound's own result, where 0 is success, so a caller can't tell it from the 0 for
  // no buffer.
  return g_primaryBuffer->SetVolume(PercentToSoundVolume(percent));
}

int GetPrimaryVolume() {
  LONG volume = 0;
  if (!g_primaryBuffer) return 0;
  // A failed query shows a message and answers 0, the same number as a missing buffer does
  // silently.
  if (FAILED(g_primaryBuffer->GetVolume(&volume))) {
    ShowErrorMessage(1, "DirectSoundBuffer::GetVolume に失敗しました。");
    return 0;
  }
  return SoundVolumeToPercent(volume);
}

int SetPrimaryPan(int pan) {
  if (!g_primaryBuffer) return 0;
  return g_primaryBuffer->SetPan(PercentToSoundPan(pan));
}

int GetPrimaryPan() {
  LONG pan = 0;
  if (!g_primaryBuffer) return 0;
  if (FAILED(g_primaryBuffer->GetPan(&pan))) {
    ShowErrorMessage(1, "DirectSoundBuffer::GetPan に失敗しました。");
    return 0;
  }
  // Converts back from DirectSound's units to the scale SetPrimaryPan takes.
  return SoundPanToPercent(pan);
}
