// The CD player's production drive and mixers: MCI, the drive functions and the mixer API.
#include "media/cd_player.h"

namespace {
// The mixer calls take one handle type for several kinds of object; the cast only changes the
// type, and the flag added in the calls below tells winmm what it holds.
HMIXEROBJ Object(HMIXER mixer) { return reinterpret_cast<HMIXEROBJ>(mixer); }

class SystemCdDevice final : public CdDevice {
 public:
  MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) override {
    return mciSendCommandA(device, message, flags, params);
  }
  DWORD LogicalDriveStrings(DWORD size, char* buffer) override { return GetLogicalDriveStringsA(size, buffer); }
  UINT DriveType(const char* root) override { return GetDriveTypeA(root); }
};

class SystemMixers final : public MixerPort {
 public:
  UINT NumDevs() override { return mixerGetNumDevs(); }
  // The zeros ask for no callback window, so changes made in other programs are not reported.
  MMRESULT Open(HMIXER* mixer, UINT id) override { return mixerOpen(mixer, id, 0, 0, 0); }
  MMRESULT GetDevCaps(HMIXER mixer, MIXERCAPSA* caps) override {
    // winmm accepts an open handle here where a device index is also allowed.
    return mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(mixer), caps, sizeof *caps);
  }
  MMRESULT GetLineInfo(HMIXER mixer, MIXERLINEA* line, DWORD flags) override {
    // MIXER_OBJECTF_HMIXER is added here so that callers pass only their query flags; without it
    // winmm would read the handle as a device index.
    return mixerGetLineInfoA(Object(mixer), line, flags | MIXER_OBJECTF_HMIXER);
  }
  MMRESULT GetLineControls(HMIXER mixer, MIXERLINECONTROLSA* controls, DWORD flags) override {
    return mixerGetLineControlsA(Object(mixer), controls, flags | MIXER_OBJECTF_HMIXER);
  }
  MMRESULT GetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
    return mixerGetControlDetailsA(Object(mixer), details, flags | MIXER_OBJECTF_HMIXER);
  }
  MMRESULT SetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
    return mixerSetControlDetails(Object(mixer), details, flags | MIXER_OBJECTF_HMIXER);
  }
  MMRESULT Close(HMIXER mixer) override { return mixerClose(mixer); }
};

SystemCdDevice g_systemCdDevice;
SystemMixers g_systemMixers;
}  // namespace

// Both pointers hold addresses of static objects, so they are set before any dynamic initializer
// runs.
CdDevice* g_cdDevice = &g_systemCdDevice;
MixerPort* g_mixerPort = &g_systemMixers;
