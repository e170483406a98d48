// The state of the CD player, and the system calls it makes behind two small interfaces:
// the CD drive (its MCI commands and the drive functions) and the mixers, so that tests
// can stand in for a drive and a mixer.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "media/cd_toc.h"

constexpr UINT_PTR CD_FADE_TIMER_ID = 300;
constexpr int CD_MAX_MIXER_CONTROLS = 64;
constexpr int CD_MAX_DRIVES = 32;

struct CdAudioState {
  HWND window;             // the subclassed frame; null while CD audio is not started
  WNDPROC previous_proc;   // the frame's procedure before CdWndProc
  MCIDEVICEID device;      // of the last successful open
  uint32_t last_error;     // of the last MCI command, 0 = success
  int32_t playing;         // from a successful play until the stop; stays 1 while paused
  int32_t door_open;
  int32_t pause_count;
  int32_t current_track;   // 0 when stopped
  int32_t repeat_mode;     // CdRepeatMode
  int32_t volume;          // percent
  int32_t fade_level;      // 0..CD_FADE_FULL
  int32_t fade_step;       // +CD_FADE_STEP fading in, -CD_FADE_STEP fading out, 0
  int32_t stop_after_fade;
  char drives[CD_MAX_DRIVES][3];  // "D:" ...; the first is the CD drive
  int32_t drive_count;
};
extern CdAudioState g_cd;
extern CdToc g_cdToc;

// A CD volume control of a mixer, with its value when CD audio started.
struct CdMixerControl {
  uint32_t mixer;  // device index
  MIXERCONTROLDETAILS details;
  uint32_t startup_value;
};
extern CdMixerControl g_cdMixerControls[CD_MAX_MIXER_CONTROLS];
extern int32_t g_cdMixerControlCount;

class CdDevice {
 public:
  virtual MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) = 0;
  virtual DWORD LogicalDriveStrings(DWORD size, char* buffer) = 0;
  virtual UINT DriveType(const char* root) = 0;

 protected:
  ~CdDevice() = default;
};

class MixerPort {
 public:
  virtual UINT NumDevs() = 0;
  virtual MMRESULT Open(HMIXER* mixer, UINT id) = 0;
  virtual MMRESULT GetDevCaps(HMIXER mixer, MIXERCAPSA* caps) = 0;
  virtual MMRESULT GetLineInfo(HMIXER mixer, MIXERLINEA* line, DWORD flags) = 0;
  virtual MMRESULT GetLineControls(HMIXER mixer, MIXERLINECONTROLSA* controls, DWORD flags) = 0;
  virtual MMRESULT GetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) = 0;
  virtual MMRESULT SetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) = 0;
  virtual MMRESULT Close(HMIXER mixer) = 0;

 protected:
  ~MixerPort() = default;
};

// The system's drive and mixers unless a test put its own here.
extern CdDevice* g_cdDevice;
extern MixerPort* g_mixerPort;

LRESULT CALLBACK CdWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void CALLBACK CdFadeTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD time);
