// CD audio: the tracks of the disc in the first CD drive through the MCI CD audio device,
// the repeat modes at the end of a track, nested pauses, and a volume applied to the CD
// controls of every mixer, faded in and out by a timer on the frame window.
#include <windows.h>

#include <dbt.h>

#include <cstring>
#include <vector>

#include "host/frame_window.h"
#include "media/cd_audio.h"
#include "media/cd_player.h"
#include "media/devices.h"

// Shared by the public functions, the window procedure and the fade timer. previous_proc marks the
// frame window as subclassed, window lets the play, stop and pause calls through, and device is
// the one every MCI command goes to.
CdAudioState g_cd;
// Indexed by track number from 1; a track_count of 0 means no readable disc, and PlayCdTrack then
// refuses every track.
CdToc g_cdToc;
// The first g_cdMixerControlCount entries are valid; each keeps the volume found at start, which
// all later levels are scaled from.
CdMixerControl g_cdMixerControls[CD_MAX_MIXER_CONTROLS];
int32_t g_cdMixerControlCount;

namespace {
// ---------------------------------------------------------------- MCI commands
// Each sends one command to the stored device and keeps its result as the last error.
MCIERROR SendCdCommand(UINT message, DWORD flags, void* params) {
  // Nonzero means failure. The next command overwrites last_error, so callers test it straight
  // after the call it belongs to.
  g_cd.last_error = g_cdDevice->SendCommand(g_cd.device, message, flags, reinterpret_cast<DWORD_PTR>(params));
  return g_cd.last_error;
}

int OpenCdDevice() {
  MCI_OPEN_PARMSA open = {};
  // With MCI_OPEN_TYPE_ID this field carries a device type number instead of a string pointer.
  open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(MCI_DEVTYPE_CD_AUDIO));
  open.lpstrElementName = g_cd.drives[0];
  if (SendCdCommand(MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_WAIT, &open)) return 0;
  // Written only on success, so a failed open leaves the previous device id in place.
  g_cd.device = open.wDeviceID;
  return 1;
}

int CloseCdDevice() {
  MCI_GENERIC_PARMS close = {};
  return SendCdCommand(MCI_CLOSE, MCI_WAIT, &close) == 0;
}

// Needed after every open that deals in positions, since the format belongs to the opened device
// and the play ranges are built as track, minute, second and frame.
int SetCdTimeFormat() {
  MCI_SET_PARMS set = {};
  set.dwTimeFormat = MCI_FORMAT_TMSF;
  return SendCdCommand(MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set) == 0;
}

// The reported value, 0 when the command failed.
uint32_t GetCdStatus(DWORD item) {
  // A 0 can be a real value or a failure; last_error tells them apart.
  MCI_STATUS_PARMS status = {};
  status.dwItem = item;
  return SendCdCommand(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status) ? 0 : static_cast<uint32_t>(status.dwReturn);
}

uint32_t GetCdTrackStatus(DWORD item, int track) {
  MCI_STATUS_PARMS status = {};
  status.dwItem = item;
  status.dwTrack = static_cast<DWORD>(track);
  return SendCdCommand(MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, &status)
             ? 0
             : static_cast<uint32_t>(status.dwReturn);
}

// Returns at once; MCI tells the frame window when the range has played.
int PlayCdRange(uint32_t from, uint32_t to) {
  MCI_PLAY_PARMS play = {};
  // The notification arrives as MM_MCINOTIFY at the window that CdWndProc subclasses, which leads
  // to OnTrackEnd.
  play.dwCallback = reinterpret_cast<DWORD_PTR>(g_cd.window);
  play.dwFrom = from;
  play.dwTo = to;
  return SendCdCommand(MCI_PLAY, MCI_FROM | MCI_TO | MCI_NOTIFY, &play) == 0;
}

int StopCdDevice() {
  MCI_GENERIC_PARMS stop = {};
  return SendCdCommand(MCI_STOP, MCI_WAIT, &stop) == 0;
}

int PauseCdDevice() {
  MCI_GENERIC_PARMS pause = {};
  return SendCdCommand(MCI_PAUSE, MCI_WAIT, &pause) == 0;
}

int SetCdDoor(int open) {
  MCI_SET_PARMS set = {};
  return SendCdCommand(MCI_SET, (open ? MCI_SET_DOOR_OPEN : MCI_SET_DOOR_CLOSED) | MCI_WAIT, &set) == 0;
}

// ---------------------------------------------------------------- drives and disc
int ListCdDrives() {
  g_cd.drive_count = 0;
  char roots[128] = {};
  if (!g_cdDevice->LogicalDriveStrings(sizeof roots, roots)) return 0;
  // Each root takes four bytes, such as "D:\" with its terminator, so entry i starts at i * 4 and
  // a zero there ends the list.
  for (int i = 0; i < CD_MAX_DRIVES && roots[i * 4]; ++i) {
    const char* root = roots + i * 4;
    if (g_cdDevice->DriveType(root) != DRIVE_CDROM) continue;
    char* name = g_cd.drives[g_cd.drive_count++];
    name[0] = root[0];
    name[1] = root[1];
    // Stored as "D:" without the backslash, the form used to open the device and to compare in
    // OnDeviceChange.
    name[2] = 0;
  }
  return g_cd.drive_count;
}

void EmptyToc() {
  g_cdToc.track_count = 0;
  std::memset(g_cdToc.seconds, 0, sizeof g_cdToc.seconds);
}

// Uses a device of its own just for the reading. The table is filled completely or left empty: any
// failing query closes the device and discards the tracks read so far.
int ReadCdToc() {
  EmptyToc();
  if (!OpenCdDevice()) return 0;
  auto fail = [] {
    CloseCdDevice();
    EmptyToc();
    return 0;
  };
  if (!SetCdTimeFormat()) return fail();
  // The length itself is not used; the query shows whether the disc can be read at all.
  GetCdStatus(MCI_STATUS_LENGTH);
  if (g_cd.last_error) return fail();
  uint32_t count = GetCdStatus(MCI_STATUS_NUMBER_OF_TRACKS);
  if (g_cd.last_error) return fail();
  // The table holds tracks 1 to 99, whatever the driver reports.
  if (count > CD_MAX_TRACKS) count = CD_MAX_TRACKS;
  g_cdToc.track_count = static_cast<int32_t>(count);
  for (int t = 1; t <= g_cdToc.track_count; ++t) {
    const uint32_t length = GetCdTrackStatus(MCI_STATUS_LENGTH, t);
    if (g_cd.last_error) return fail();
    // A track's length is decoded as minute, second and frame, without the track number that
    // positions carry.
    g_cdToc.seconds[t] = MsfSeconds(length);
    const uint32_t type = GetCdTrackStatus(MCI_CDA_STATUS_TYPE_TRACK, t);
    if (g_cd.last_error) return fail();
    g_cdToc.audio[t] = type == MCI_CDA_TRACK_AUDIO;
  }
  return CloseCdDevice();
}

int TrackSeconds(int track) {
  return track >= 1 && track <= CD_MAX_TRACKS ? g_cdToc.seconds[track] : 0;
}

// The end is expressed inside the same track: for track 3 lasting 215 seconds, second 215 of track
// 3.
uint32_t TrackEnd(int track) { return TrackTmsf(track, static_cast<uint32_t>(TrackSeconds(track))); }

// ---------------------------------------------------------------- mixers
static_assert(sizeof(MIXERLINEA) == 168, "MIXERLINEA is 168 bytes");
static_assert(sizeof(MIXERCONTROLA) == 148, "MIXERCONTROLA is 148 bytes");
// This structure holds a handle and a pointer, so 24 bytes is true only with 4-byte pointers; a
// 64-bit build stops here.
static_assert(sizeof(MIXERCONTROLDETAILS) == 24, "MIXERCONTROLDETAILS is 24 bytes");

bool IsCdLine(const MIXERLINEA& line) {
  // The two names catch source lines that do not report the compact disc type. They must match
  // exactly, including case.
  return (line.fdwLine & MIXERLINE_LINEF_SOURCE) &&
         (line.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC ||
          std::strcmp(line.szName, "CD(ﾃﾞｼﾞﾀﾙ)") == 0 || std::strcmp(line.szName, "CD Digital") == 0);
}

// Records the line's first volume control with its present value.
void RecordVolumeControl(HMIXER mixer, UINT id, const MIXERLINEA& source) {
  MIXERLINEA line = {};
  line.cbStruct = sizeof line;
  line.dwLineID = source.dwLineID;
  // Lines without controls are dropped here, before a list of zero entries is requested.
  if (g_mixerPort->GetLineInfo(mixer, &line, MIXER_GETLINEINFOF_LINEID) != MMSYSERR_NOERROR || !line.cControls)
    return;
  std::vector<MIXERCONTROLA> controls(line.cControls);
  MIXERLINECONTROLSA list = {};
  list.cbStruct = sizeof list;
  list.dwLineID = line.dwLineID;
  list.cControls = line.cControls;
  list.cbmxctrl = sizeof(MIXERCONTROLA);
  list.pamxctrl = controls.data();
  if (g_mixerPort->GetLineControls(mixer, &list, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) return;
  for (const MIXERCONTROLA& control : controls) {
    if (control.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) continue;
    // The entry is filled in place but counts only once its value has been read; until then the
    // next line found reuses it. FindCdMixerControls stops at the full table, which keeps this
    // index in range.
    CdMixerControl& entry = g_cdMixerControls[g_cdMixerControlCount];
    entry.mixer = id;
    entry.details = {};
    entry.details.cbStruct = sizeof entry.details;
    entry.details.dwControlID = control.dwControlID;
    // One channel means a single value that applies to all channels of the line.
    entry.details.cChannels = 1;
    entry.details.cMultipleItems = control.cMultipleItems;
    entry.details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    // Points into the global table, so the present volume lands directly in startup_value.
    entry.details.paDetails = &entry.startup_value;
    if (g_mixerPort->GetControlDetails(mixer, &entry.details, MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR)
      ++g_cdMixerControlCount;
    return;
  }
}

void FindCdMixerControls() {
  g_cdMixerControlCount = 0;
  const UINT mixers = g_mixerPort->NumDevs();
  // Mixers are open only while being examined. The entries keep the id, and WriteCdMixers opens
  // the mixer again for each write.
  for (UINT id = 0; id < mixers; ++id) {
    HMIXER mixer = nullptr;
    if (g_mixerPort->Open(&mixer, id) != MMSYSERR_NOERROR) continue;
    MIXERCAPSA caps = {};
    if (g_mixerPort->GetDevCaps(mixer, &caps) != MMSYSERR_NOERROR) {
      g_mixerPort->Close(mixer);
      continue;
    }
    for (DWORD d = 0; d < caps.cDestinations; ++d) {
      MIXERLINEA destination = {};
      destination.cbStruct = sizeof destination;
      destination.dwDestination = d;
      if (g_mixerPort->GetLineInfo(mixer, &destination, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR)
        continue;
      for (DWORD s = 0; s < destination.cConnections; ++s) {
        MIXERLINEA source = {};
        source.cbStruct = sizeof source;
        source.dwDestination = d;
        source.dwSource = s;
        if (g_mixerPort->GetLineInfo(mixer, &source, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) continue;
        if (IsCdLine(source)) RecordVolumeControl(mixer, id, source);
        // The table is full: the open mixer is closed before the whole search ends.
        if (g_cdMixerControlCount == CD_MAX_MIXER_CONTROLS) {
          g_mixerPort->Close(mixer);
          return;
        }
      }
    }
    g_mixerPort->Close(mixer);
  }
}

// Writes a value to every recorded control; the value function gets the entry.
template <typename Value>
void WriteCdMixers(Value value_of) {
  for (int i = 0; i < g_cdMixerControlCount; ++i) {
    const CdMixerControl& entry = g_cdMixerControls[i];
    HMIXER mixer = nullptr;
    if (g_mixerPort->Open(&mixer, entry.mixer) != MMSYSERR_NOERROR) continue;
    uint32_t value = value_of(entry);
    MIXERCONTROLDETAILS details = entry.details;
    // The copy points at a local value; writing through the entry's own pointer would go by
    // startup_value instead.
    details.paDetails = &value;
    g_mixerPort->SetControlDetails(mixer, &details, MIXER_SETCONTROLDETAILSF_VALUE);
    g_mixerPort->Close(mixer);
  }
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

void SetCdMixerVolume(int32_t level) {
  g_cd.fade_level = Clamp(level, 0, CD_FADE_FULL);
  const uint32_t fade = static_cast<uint32_t>(g_cd.fade_level);
  const uint32_t volume = static_cast<uint32_t>(g_cd.volume);
  // Multiplying before dividing keeps the precision: a startup value of 65535 at fade 5000 and
  // volume 50 gives 32767, then 16383. Even 65535 * 10000 fits in 32 bits.
  WriteCdMixers([=](const CdMixerControl& entry) { return entry.startup_value * fade / 10000 * volume / 100; });
}

void RestoreCdMixer() {
  WriteCdMixers([](const CdMixerControl& entry) { return entry.startup_value; });
}

// ---------------------------------------------------------------- playing
int PlayCdTrack(int track, int start_second) {
  // A playing track is not replaced; a caller that wants another one stops first, as
  // PlayCdWithFade does.
  if (g_cd.playing) return 1;
  if (track < 1 || track > g_cdToc.track_count) return 0;
  if (!OpenCdDevice()) return 0;
  if (!SetCdTimeFormat()) {
    CloseCdDevice();
    return 0;
  }
  // The device stays open while the track plays, and StopCd closes it. The failure paths close it
  // themselves.
  if (!PlayCdRange(TrackTmsf(track, static_cast<uint32_t>(start_second)), TrackEnd(track))) {
    CloseCdDevice();
    return 0;
  }
  g_cd.playing = 1;
  g_cd.pause_count = 0;
  g_cd.current_track = track;
  return 1;
}

int StopCd() {
  if (!g_cd.playing) return 1;
  // Cleared before the commands, so a notification handled afterwards finds nothing playing and
  // starts no further track.
  g_cd.playing = 0;
  g_cd.pause_count = 0;
  g_cd.current_track = 0;
  StopCdDevice();
  return CloseCdDevice();
}

// Only the first pause reaches the device; later ones just count, and it takes as many resumes to
// play again. Without a playing track the count stays 0.
int PauseCd() {
  if (g_cd.pause_count > 0) {
    ++g_cd.pause_count;
    return 1;
  }
  if (!g_cd.playing) return 1;
  g_cd.pause_count = 1;
  return PauseCdDevice();
}

int ResumeCd() {
  if (g_cd.pause_count == 0) return 1;
  if (--g_cd.pause_count > 0 || !g_cd.playing) return 1;
  // Resuming plays a new range from the present position to the track's end, which also requests a
  // new end notification.
  const uint32_t position = GetCdStatus(MCI_STATUS_POSITION);
  if (g_cd.last_error) return 0;
  return PlayCdRange(position, TrackEnd(g_cd.current_track));
}

// An interval of fade_ms / 32 means 3200 ms ticks every 100 ms. Windows raises intervals below 10
// ms to 10, so very short fades take longer than asked.
void StartFadeTimer(int fade_ms) { SetTimer(g_cd.window, CD_FADE_TIMER_ID, static_cast<UINT>(fade_ms / 32), CdFadeTimerProc); }

// The end of a track: what the repeat mode says comes next. 0, or -1 when the next play
// failed (the player then stays in the playing state).
LRESULT OnTrackEnd() {
  // A negative answer leaves the state untouched, 0 stops the player, and a track number goes on
  // with that track on the device already open.
  const int next = CdTrackAfter(g_cdToc, g_cd.current_track, g_cd.repeat_mode);
  if (next < 0) return 0;
  if (next == 0) {
    StopCd();
    return 0;
  }
  g_cd.current_track = next;
  return PlayCdRange(TrackTmsf(next, 0), TrackEnd(next)) ? 0 : -1;
}

void OnDeviceChange(WPARAM event, LPARAM data) {
  if ((event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) || !data) return;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  // The type is checked before the cast, because only volume messages have the fields read below.
  if (header->dbch_devicetype != DBT_DEVTYP_VOLUME) return;
  const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(data);
  // A disc, not a drive; and a mask without a drive names none.
  if (volume->dbcv_flags != DBTF_MEDIA || volume->dbcv_unitmask == 0) return;
  // Finds the lowest set bit: mask 8 gives bit 3, which is drive D. The zero test above guarantees
  // that the loop ends.
  int bit = 0;
  while (!(volume->dbcv_unitmask >> bit & 1)) ++bit;
  char root[8];
  wsprintfA(root, "%c:\\", 'A' + bit);
  if (g_cdDevice->DriveType(root) != DRIVE_CDROM) return;
  root[2] = 0;
  if (lstrcmpiA(root, g_cd.drives[0]) != 0) return;
  if (event == DBT_DEVICEARRIVAL) {
    ReadCdToc();
    g_cd.door_open = 0;
  } else {
    // The device is closed before the table is emptied; from then on no track can be started until
    // a disc is read.
    StopCd();
    EmptyToc();
    g_cd.door_open = 1;
  }
}
}  // namespace

int InitCdAudio() {
  // A second subclassing would store CdWndProc as its own predecessor, and unhandled messages
  // would then call it without end.
  if (g_cd.previous_proc) return 1;
  g_cd.window = g_frameWindow;
  g_cd.previous_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(g_cd.window, GWLP_WNDPROC));
  SetWindowLongPtrA(g_cd.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CdWndProc));
  // Has to come before any volume write, because it records the startup values that
  // ShutdownCdAudio puts back.
  FindCdMixerControls();
  g_cd.fade_level = CD_FADE_FULL;
  g_cd.volume = 100;
  ListCdDrives();
  ReadCdToc();
  return 1;
}

int ShutdownCdAudio() {
  if (!g_cd.previous_proc) return 1;
  StopCd();
  RestoreCdMixer();
  SetWindowLongPtrA(g_cd.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_cd.previous_proc));
  // With window null, the play, stop and pause calls return 0 without touching the device.
  g_cd.window = nullptr;
  g_cd.previous_proc = nullptr;
  return 1;
}

LRESULT CALLBACK CdWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case MM_MCINOTIFY:
      // Only a range played to its end moves on; aborted, superseded or failed ones are ignored.
      // MCI notifications are not passed to the previous procedure.
      return g_cd.playing && wparam == MCI_NOTIFY_SUCCESSFUL ? OnTrackEnd() : 0;
    case WM_DEVICECHANGE:
      OnDeviceChange(wparam, lparam);
      return TRUE;
  }
  return CallWindowProcA(g_cd.previous_proc, window, message, wparam, lparam);
}

void CALLBACK CdFadeTimerProc(HWND window, UINT, UINT_PTR timer, DWORD) {
  if (timer != CD_FADE_TIMER_ID) return;
  // The clamp makes the level land exactly on an end of the range, which the next test relies on
  // to finish the fade.
  SetCdMixerVolume(Clamp(g_cd.fade_level + g_cd.fade_step, 0, CD_FADE_FULL));
  if (g_cd.fade_level != 0 && g_cd.fade_level != CD_FADE_FULL) return;
  g_cd.fade_step = 0;
  KillTimer(window, CD_FADE_TIMER_ID);
  if (g_cd.stop_after_fade) {
    // Stopping comes first: raising the level while the track still plays would make it audible at
    // full volume again.
    StopCd();
    SetCdMixerVolume(CD_FADE_FULL);
  }
}

int PlayCdWithFade(int track, int start_second, int fade_ms) {
  if (!g_cd.window) return 0;
  StopCd();
  // A nonzero step means that the fade timer is running.
  const bool fading = g_cd.fade_step != 0;
  if (fading) KillTimer(g_cd.window, CD_FADE_TIMER_ID);
  if (fade_ms <= 0) {
    if (fading) {
      g_cd.fade_step = 0;
      // The interrupted fade left the level part way, so it is set to full before the new track.
      SetCdMixerVolume(CD_FADE_FULL);
    }
    return PlayCdTrack(track, start_second);
  }
  // Silenced before playing starts, so the track is not heard at full volume before the first
  // tick.
  SetCdMixerVolume(0);
  const int result = PlayCdTrack(track, start_second);
  // A fade-out cut short by this call must not stop the new track when the fade-in ends.
  g_cd.stop_after_fade = 0;
  g_cd.fade_step = CD_FADE_STEP;
  StartFadeTimer(fade_ms);
  return result;
}

int StopCdWithFade(int fade_ms) {
  if (!g_cd.window) return 0;
  if (!g_cd.playing) return 1;
  const bool fading = g_cd.fade_step != 0;
  if (fading) KillTimer(g_cd.window, CD_FADE_TIMER_ID);
  if (fade_ms > 0) {
    // The call returns while the track still plays, and CdFadeTimerProc stops it at level 0. The
    // fade starts from the present level, so one that interrupts a fade-in is shorter.
    g_cd.stop_after_fade = 1;
    g_cd.fade_step = -CD_FADE_STEP;
    StartFadeTimer(fade_ms);
    return 1;
  }
  const int result = StopCd();
  if (fading) {
    g_cd.fade_step = 0;
    SetCdMixerVolume(CD_FADE_FULL);
  }
  return result;
}

int PauseCdAudio(int pause) {
  if (!g_cd.window) return 0;
  if (pause)
    PauseCd();
  else
    ResumeCd();
  return 1;
}

int SetCdVolume(int percent) {
  g_cd.volume = Clamp(percent, 0, 100);
  // Applying the present fade level again makes the new volume heard at once without disturbing a
  // running fade.
  SetCdMixerVolume(g_cd.fade_level);
  return 1;
}

int GetCdVolume() { return g_cd.volume; }

int IsCdPlaying() { return g_cd.playing && g_cd.pause_count == 0 ? 1 : 0; }

int GetCdPosition(int type) {
  if (!g_cd.playing) return 0;
  const uint32_t position = GetCdStatus(MCI_STATUS_POSITION);
  // Around a track change the device can already be in another track than the recorded one; the
  // position then counts as 0.
  if (g_cd.last_error || TmsfTrack(position) != g_cd.current_track) return 0;
  return CdPositionSeconds(g_cdToc, g_cd.current_track, TmsfSeconds(position), type);
}

int GetCdLength(int track) { return CdLengthSeconds(g_cdToc, track); }

int SetCdRepeat(int mode) {
  const int previous = g_cd.repeat_mode;
  // Stored unchecked, and first consulted at the next track end.
  g_cd.repeat_mode = mode;
  return previous;
}

// The door command opens a device of its own: a playing track keeps its device.
int ToggleCdDoor() {
  // Opening replaces g_cd.device and closing works on it, so the playing track's id is kept aside
  // and put back after the door command.
  const MCIDEVICEID playing_device = g_cd.device;
  if (!OpenCdDevice()) return 0;
  g_cd.door_open = !g_cd.door_open;
  const int door = SetCdDoor(g_cd.door_open);
  const int closed = CloseCdDevice();
  g_cd.device = playing_device;
  return door && closed ? 1 : 0;
}
