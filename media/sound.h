// The 64 DirectSound sound slots.
#pragma once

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
