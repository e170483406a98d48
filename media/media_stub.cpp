// The devices are not built yet: every start fails, nothing loads and nothing plays.
// Each body returns the result its operation gives without a device.
#include "media/devices.h"
#include "media/sound.h"

namespace {
constexpr int kNoDevice = static_cast<int>(0x80004005);  // E_FAIL
}

int InitDirectSound() { return 0; }
int ReleaseDirectSound() { return 1; }

int LoadSound(int, const char*, int) { return 0; }
int FreeSound(int) { return 1; }
int PlaySoundSlot(int, int) { return 0; }
int StopSound(int) { return 0; }
int PauseSound(int) { return 0; }
int ResumeSound(int) { return 0; }
int SetPrimaryVolume(int) { return kNoDevice; }
int GetPrimaryVolume() { return 0; }
int SetPrimaryPan(int) { return kNoDevice; }
int GetPrimaryPan() { return 0; }
int SetSoundVolume(int, int) { return 0; }
int GetSoundVolume(int) { return 0; }
int SetSoundPan(int, int) { return 0; }
int GetSoundPan(int) { return 0; }
int SetSoundFrequency(int, int) { return 0; }
int GetSoundFrequency(int) { return 0; }
int IsSoundPlaying(int) { return 0; }
int SetSoundLoopPoint(int, int) { return 0; }
int SetSoundPosition(int, int) { return 0; }
int GetSoundPosition(int) { return 0; }
int GetSoundLength(int) { return 0; }
int GetSoundComment(int, char*) { return 0; }
int SetSoundMargin(int) { return 0; }
int SetSoundChorus(int, const void*) { return 0; }
int SetSoundCompressor(int, const void*) { return 0; }
int SetSoundDistortion(int, const void*) { return 0; }
int SetSoundEcho(int, const void*) { return 0; }
int SetSoundFlanger(int, const void*) { return 0; }
int SetSoundGargle(int, const void*) { return 0; }
int SetSoundParamEq(int, const void*) { return 0; }
int SetSoundReverb(int, const void*) { return 0; }

// Temporary until the DirectSound device lands: the MIDI player initialises DirectMusic
// with this object, and there is none yet.
struct IDirectSound8;
IDirectSound8* g_directSound;
