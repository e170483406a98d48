// Device start and stop, activation and window hooks of the sound, music, movie, CD audio
// and input devices. Everything here runs on the GUI thread.
#pragma once

#include <windows.h>

int InitDirectSound();
int InitDirectMusic();
int InitDirectInput();
int InitWinmmJoysticks();
int InitCdAudio();

int ShutdownCdAudio();
int ReleaseDirectInput();
int ReleaseDirectMusic();
int ReleaseDirectSound();

int AcquireDirectInput(int acquire);
int PlaceVideoWindow();
void HandleMediaEvents(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void ReleaseDirectMedia();
int SuspendMedia(int resume);
