// The GUI-thread requests: device calls that script threads hand to the GUI thread as
// private messages to the frame window, and ScriptWndProc, which performs them there.
//
// GUI_REQUEST_TABLE lists every request once. Each row names:
//   n        the message number, WM_USER + n;
//   constant the message's name;
//   form     how its builtin is made: SEND, a handler that sends the message with the
//            wParam and lParam of the row and returns the answer; OWN, a handler written
//            by hand (a choice between messages, or an inactive form); NONE, no builtin;
//   builtin  the builtin's name (for SEND rows);
//   wparam, lparam  the parameters, from the builtin's argument words A(k);
//   call     what the GUI thread does with them: an int expression of w and l.
#pragma once

#include <windows.h>

#include <cstdint>

#define GUI_REQUEST_TABLE(X)                                                                  \
  X(100, WM_CD_PLAY, SEND, cd_play, A(0), A(1), PlayCdWithFade(I(w), 0, I(l)))                \
  X(101, WM_CD_STOP, SEND, cd_stop, 0, A(0), StopCdWithFade(I(l)))                            \
  X(102, WM_CD_PAUSE, SEND, cd_pause, 0, 0, PauseCdAudio(1))                                  \
  X(103, WM_CD_REPLAY, SEND, cd_replay, 0, 0, PauseCdAudio(0))                                \
  X(104, WM_CD_SETVOL, SEND, cd_setvol, 0, A(0), SetCdVolume(I(l)))                           \
  X(105, WM_CD_GETVOL, SEND, cd_getvol, 0, 0, GetCdVolume())                                  \
  X(106, WM_CD_ISPLAY, SEND, cd_isplay, 0, 0, IsCdPlaying())                                  \
  X(107, WM_CD_GETPOS, SEND, cd_getpos, 0, A(0), GetCdPosition(I(l)))                         \
  X(108, WM_CD_GETLEN, SEND, cd_getlen, A(0), 0, GetCdLength(I(w)))                           \
  X(109, WM_CD_REPEAT, SEND, cd_repeat, A(0), 0, SetCdRepeat(I(w)))                           \
  X(110, WM_CD_EJECT, SEND, cd_eject, 0, 0, ToggleCdDoor())                                   \
  X(120, WM_MIDI_LOAD, SEND, midi_load, 0, A(0), LoadMidi(S(l)))                              \
  X(121, WM_MIDI_FREE, SEND, midi_free, 0, 0, FreeMidi())                                     \
  X(122, WM_MIDI_PLAY, SEND, midi_play, 0, A(0), PlayMidi(I(l)))                              \
  X(123, WM_MIDI_STOP, SEND, midi_stop, 0, A(0), StopMidi(I(l)))                              \
  X(124, WM_MIDI_PAUSE, SEND, midi_pause, 0, 0, PauseMidi())                                  \
  X(125, WM_MIDI_REPLAY, SEND, midi_replay, 0, 0, ResumeMidi())                               \
  X(126, WM_MIDI_SETVOL, SEND, midi_setvol, 0, A(0), SetMidiVolume(I(l)))                     \
  X(127, WM_MIDI_GETVOL, SEND, midi_getvol, 0, 0, GetMidiVolume())                            \
  X(128, WM_MIDI_ISPLAY, SEND, midi_isplay, 0, 0, IsMidiPlaying())                            \
  X(129, WM_MIDI_GETPOS, SEND, midi_getpos, 0, 0, GetMidiPosition())                          \
  X(130, WM_MIDI_REPEAT, SEND, midi_repeat, A(0), 0, SetMidiRepeat(I(w)))                     \
  X(140, WM_SND_LOAD, SEND, snd_load, A(0), A(1), LoadSound(I(w), S(l), 0))                   \
  X(141, WM_SND_LOADS, SEND, snd_loads, A(0), A(1), LoadSound(I(w), S(l), 1))                 \
  X(142, WM_SND_FREE, SEND, snd_free, A(0), 0, FreeSound(I(w)))                               \
  X(143, WM_SND_PLAY, SEND, snd_play, A(0), A(1), PlaySoundSlot(I(w), I(l)))                  \
  X(144, WM_SND_STOP, SEND, snd_stop, A(0), 0, StopSound(I(w)))                               \
  X(145, WM_SND_PAUSE, SEND, snd_pause, A(0), 0, PauseSound(I(w)))                            \
  X(146, WM_SND_REPLAY, SEND, snd_replay, A(0), 0, ResumeSound(I(w)))                         \
  X(147, WM_SND_SETPRIMARYVOL, OWN, snd_setvol, 0, 0, SetPrimaryVolume(I(l)))                 \
  X(148, WM_SND_GETPRIMARYVOL, OWN, snd_getvol, 0, 0, GetPrimaryVolume())                     \
  X(149, WM_SND_SETPRIMARYPAN, OWN, snd_setpan, 0, 0, SetPrimaryPan(I(l)))                    \
  X(150, WM_SND_GETPRIMARYPAN, OWN, snd_getpan, 0, 0, GetPrimaryPan())                        \
  X(151, WM_SND_SETVOL, OWN, snd_setvol, 0, 0, SetSoundVolume(I(w), I(l)))                    \
  X(152, WM_SND_GETVOL, OWN, snd_getvol, 0, 0, GetSoundVolume(I(w)))                          \
  X(153, WM_SND_SETPAN, OWN, snd_setpan, 0, 0, SetSoundPan(I(w), I(l)))                       \
  X(154, WM_SND_GETPAN, OWN, snd_getpan, 0, 0, GetSoundPan(I(w)))                             \
  X(155, WM_SND_SETFREQ, SEND, snd_setfreq, A(0), A(1), SetSoundFrequency(I(w), I(l)))        \
  X(156, WM_SND_GETFREQ, SEND, snd_getfreq, A(0), 0, GetSoundFrequency(I(w)))                 \
  X(157, WM_SND_ISPLAY, SEND, snd_isplay, A(0), 0, IsSoundPlaying(I(w)))                      \
  X(158, WM_SND_SETLOOP, SEND, snd_setloop, A(0), A(1), SetSoundLoopPoint(I(w), I(l)))        \
  X(159, WM_SND_SETPOS, SEND, snd_setpos, A(0), A(1), SetSoundPosition(I(w), I(l)))           \
  X(160, WM_SND_GETPOS, SEND, snd_getpos, A(0), 0, GetSoundPosition(I(w)))                    \
  X(161, WM_SND_GETLEN, SEND, snd_getlen, A(0), 0, GetSoundLength(I(w)))                      \
  X(162, WM_SND_GETTEXT, SEND, snd_gettext, A(0), A(1), GetSoundComment(I(w), P<char>(l)))    \
  X(163, WM_SND_SETMARGIN, SEND, snd_setmargin, A(0), 0, SetSoundMargin(I(w)))                \
  X(164, WM_SND_SETCHORUS, SEND, snd_setchorus, A(0), A(1), SetSoundChorus(I(w), P<void>(l))) \
  X(165, WM_SND_SETCOMPRESSOR, SEND, snd_setcompressor, A(0), A(1),                           \
    SetSoundCompressor(I(w), P<void>(l)))                                                     \
  X(166, WM_SND_SETDISTORTION, SEND, snd_setdistortion, A(0), A(1),                           \
    SetSoundDistortion(I(w), P<void>(l)))                                                     \
  X(167, WM_SND_SETECHO, SEND, snd_setecho, A(0), A(1), SetSoundEcho(I(w), P<void>(l)))       \
  X(168, WM_SND_SETFLANGER, SEND, snd_setflanger, A(0), A(1),                                 \
    SetSoundFlanger(I(w), P<void>(l)))                                                        \
  X(169, WM_SND_SETGARGLE, SEND, snd_setgargle, A(0), A(1), SetSoundGargle(I(w), P<void>(l))) \
  X(170, WM_SND_SETPARAMEQ, SEND, snd_setparameq, A(0), A(1),                                 \
    SetSoundParamEq(I(w), P<void>(l)))                                                        \
  X(171, WM_SND_SETREVERB, SEND, snd_setreverb, A(0), A(1), SetSoundReverb(I(w), P<void>(l))) \
  X(180, WM_MEDIA_OPEN, SEND, media_open, A(0), 0, OpenMedia(S(w)))                           \
  X(181, WM_MEDIA_CLOSE, SEND, media_close, 0, 0, CloseMedia())                               \
  X(182, WM_MEDIA_PLAY, SEND, media_play, 0, 0, PlayMedia())                                  \
  X(183, WM_MEDIA_STOP, SEND, media_stop, 0, 0, StopMedia())                                  \
  X(184, WM_MEDIA_PAUSE, SEND, media_pause, 0, 0, PauseMedia(1))                              \
  X(185, WM_MEDIA_REPLAY, SEND, media_replay, 0, 0, PauseMedia(0))                            \
  X(186, WM_MEDIA_ISPLAY, SEND, media_isplay, 0, 0, IsMediaPlaying())                         \
  X(187, WM_MEDIA_REPEAT, SEND, media_repeat, A(0), 0, SetMediaRepeat(I(w)))                  \
  X(188, WM_MEDIA_SIZE, SEND, media_size, A(0), 0, SetMediaRect(P<const RECT>(w)))            \
  X(189, WM_MEDIA_SETVOL, SEND, media_setvol, 0, A(0), SetMediaVolume(I(l)))                  \
  X(190, WM_GETKEY, OWN, getkey, 0, 0, ReadKeyboard(P<uint8_t>(w), I(l)))                     \
  X(191, WM_GETJOY, OWN, getjoy, 0, 0, ReadJoystick(I(w), P<void>(l)))                        \
  X(192, WM_GETMOUSE, OWN, getmouse, 0, 0, ReadMouse(P<MouseState>(l)))                       \
  X(200, WM_SET_FULLSCREEN, NONE, setsystem, 0, 0, SetFullScreen(I(w)))                       \
  X(210, WM_GET_RUNTIME_INFO, NONE, none, 0, 0, FillRuntimeInfo(P<RuntimeInfo>(w)))

enum GuiRequest : UINT {
#define GUI_REQUEST_CONSTANT(n, constant, form, builtin, wparam, lparam, call) constant = WM_USER + n,
  GUI_REQUEST_TABLE(GUI_REQUEST_CONSTANT)
#undef GUI_REQUEST_CONSTANT
};

// The frame procedure that ScriptWndProc passes everything else to; null while the frame
// window is not subclassed.
extern WNDPROC g_prevFrameProc;

// Puts ScriptWndProc in front of the frame window's procedure (once; the script
// runtime's start).
void InstallScriptWndProc();
// Puts the previous frame procedure back (the script runtime's stop).
void RemoveScriptWndProc();

LRESULT CALLBACK ScriptWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Sends one request to the frame window from a builtin (under the builtin lock) and
// returns the GUI thread's answer.
int32_t SendGuiRequest(UINT message, WPARAM wparam, LPARAM lparam);
// On the GUI thread: true once for the request that SendGuiRequest is sending right now,
// false for every other message (also the same one sent again by anyone else).
bool TakePendingRequest(UINT message, WPARAM wparam, LPARAM lparam);

// Performs one request on the GUI thread: the call of its row; 0 for a number that is not
// a request. Tests put a recorder of their own here.
extern int32_t (*g_performGuiRequest)(UINT message, WPARAM wparam, LPARAM lparam);
int32_t PerformGuiRequest(UINT message, WPARAM wparam, LPARAM lparam);
