// CD audio through MCI, with fades.
#pragma once

enum CdPositionType { CD_POS_TRACK = 0, CD_POS_TRACK_LEFT = 1, CD_POS_DISC = 2, CD_POS_DISC_LEFT = 3 };
enum CdRepeatMode { CD_REPEAT_OFF = 0, CD_REPEAT_TRACK = 1, CD_REPEAT_NEXT = 2, CD_REPEAT_ALL = 3 };
// Full level takes 32 steps: 31 of them make 9703 and the 32nd reaches 10016, so a fade passes its
// end by 16 and needs a clamp to stay within range.
constexpr int CD_FADE_STEP = 313;
constexpr int CD_FADE_FULL = 10000;

int PlayCdWithFade(int track, int start_second, int fade_ms);
int StopCdWithFade(int fade_ms);
int PauseCdAudio(int pause);
int SetCdVolume(int percent);
int GetCdVolume();
int IsCdPlaying();
int GetCdPosition(int type);
int GetCdLength(int track);
int SetCdRepeat(int mode);
int ToggleCdDoor();
