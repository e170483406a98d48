// Movie and music playback through DirectShow.
#pragma once

#include <windows.h>

int OpenMedia(const char* path);
int CloseMedia();
int PlayMedia();
int StopMedia();
int PauseMedia(int pause);
int IsMediaPlaying();
int SetMediaRepeat(int repeat);
int SetMediaRect(const RECT* rect);
int SetMediaVolume(int percent);
