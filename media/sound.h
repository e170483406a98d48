// The 64 DirectSound sound slots: the operations behind the snd_ requests, each on the GUI
// thread. Slot numbers are 0 to 63; -1 means every slot where an operation allows it.
// Results are 1 for success and 0 for failure, except the volume, pan and frequency
// setters, which answer DirectSound's result (0 for success, and 0 without a buffer).
#pragma once

struct IDirectSound8;

// The DirectSound object: null while DirectSound is not running. MIDI plays through it too.
extern IDirectSound8* g_directSound;

int LoadSound(int slot, const char* path, int streamed);
int FreeSound(int slot);
int PlaySoundSlot(int slot, int loop);
int StopSound(int slot);
int PauseSound(int slot);
int ResumeSound(int slot);
int SetPrimaryVolume(int percent);
int GetPrimaryVolume();
int SetPrimaryPan(int pan);
int GetPrimaryPan();
int SetSoundVolume(int slot, int percent);
int GetSoundVolume(int slot);
int SetSoundPan(int slot, int pan);
int GetSoundPan(int slot);
int SetSoundFrequency(int slot, int hz);
int GetSoundFrequency(int slot);
int IsSoundPlaying(int slot);
int SetSoundLoopPoint(int slot, int ms);
int SetSoundPosition(int slot, int ms);
int GetSoundPosition(int slot);
int GetSoundLength(int slot);
int GetSoundComment(int slot, char* buffer);
int SetSoundMargin(int ms);
int SetSoundChorus(int slot, const void* params);
int SetSoundCompressor(int slot, const void* params);
int SetSoundDistortion(int slot, const void* params);
int SetSoundEcho(int slot, const void* params);
int SetSoundFlanger(int slot, const void* params);
int SetSoundGargle(int slot, const void* params);
int SetSoundParamEq(int slot, const void* params);
int SetSoundReverb(int slot, const void* params);
