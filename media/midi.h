// MIDI playback through DirectMusic.
#pragma once

int LoadMidi(const char* path);
int FreeMidi();
int PlayMidi(int ignored);
int StopMidi(int ignored);
// Pauses nest: a second PauseMidi needs a second ResumeMidi before the music goes on.
int PauseMidi();
int ResumeMidi();
int SetMidiVolume(int percent);
int GetMidiVolume();
int IsMidiPlaying();
int GetMidiPosition();
int SetMidiRepeat(int repeat);
