// The CD player with a stand-in drive (a disc, a position and a door; it posts the end of
// a range to the frame window as MCI does) and stand-in mixers that record every write.
// The frame window, the window procedures and the fade timer are real.
#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/frame_window.h"
#include "media/cd_audio.h"
#include "media/cd_player.h"
#include "media/devices.h"
#include "script/builtins/gui_requests.h"
#include "tests/media/media_test_support.h"

namespace {
struct Track {
  int seconds;
  bool audio;
};

// Takes the place of the MCI calls. It logs the commands a listener would notice and keeps the set
// of open device ids, so a test can check both what was sent and that each device was closed
// again.
class FakeDrive final : public CdDevice {
 public:
  std::vector<Track> disc;  // tracks 1..n; empty: no disc
  int reported_tracks = -1;  // when not -1, the track count the drive reports
  bool drive = true;
  bool play_fails = false;
  bool door_open = false;
  std::vector<std::string> commands;  // play, stop, pause and door commands
  std::set<MCIDEVICEID> open;
  // Ids count up and are not reused, which lets the door test tell the playing device from the
  // ones opened only for the door.
  MCIDEVICEID next_id = 7;
  // Set by a play that succeeds; a later stop or pause has to name this same device.
  MCIDEVICEID play_device = 0;
  HWND notify = nullptr;
  // Both are in TMSF form: track in the lowest byte, then minutes, seconds and frames.
  uint32_t position = 0, end = 0;

  // The range has played to its end.
  void Finish() {
    // The end notice is posted, not sent, so the player sees it only once the test pumps messages
    // or the queue is otherwise read.
    position = end;
    PostMessageA(notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, play_device);
  }

  MCIERROR SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) override {
    if (message == MCI_OPEN) {
      auto* p = reinterpret_cast<MCI_OPEN_PARMSA*>(params);
      EXPECT_EQ(flags, static_cast<DWORD_PTR>(MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | 0x200 | MCI_WAIT));
      // With MCI_OPEN_TYPE_ID the type field holds a number instead of a string pointer, so it is
      // compared as an integer.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p->lpstrDeviceType), static_cast<uintptr_t>(MCI_DEVTYPE_CD_AUDIO));
      // Only D: can be opened, although E: is reported as a CD drive too. A missing disc does not
      // fail here; it fails later, in Status.
      if (!drive || std::string(p->lpstrElementName) != "D:") return MCIERR_DEVICE_NOT_READY;
      p->wDeviceID = next_id;
      open.insert(next_id++);
      return 0;
    }
    // From here on the id must come from an open that has not been closed, so a command to a stale
    // device fails as an invalid id.
    if (!open.count(device)) return MCIERR_INVALID_DEVICE_ID;
    switch (message) {
      case MCI_CLOSE:
        EXPECT_EQ(flags, static_cast<DWORD_PTR>(MCI_WAIT));
        open.erase(device);
        return 0;
      case MCI_SET: {
        auto* p = reinterpret_cast<MCI_SET_PARMS*>(params);
        // Only TMSF is accepted because the play range and the position of this drive are in that
        // form.
        if (flags == (MCI_SET_TIME_FORMAT | MCI_WAIT)) return p->dwTimeFormat == MCI_FORMAT_TMSF ? 0 : MCIERR_BAD_TIME_FORMAT;
        if (flags == (MCI_SET_DOOR_OPEN | MCI_WAIT) || flags == (MCI_SET_DOOR_CLOSED | MCI_WAIT)) {
          door_open = flags & MCI_SET_DOOR_OPEN;
          commands.push_back(door_open ? "door open" : "door closed");
          return 0;
        }
        ADD_FAILURE() << "set flags " << flags;
        return MCIERR_UNRECOGNIZED_COMMAND;
      }
      case MCI_STATUS:
        return Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(params));
      case MCI_PLAY: {
        auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(params);
        EXPECT_EQ(flags, static_cast<DWORD_PTR>(MCI_FROM | MCI_TO | MCI_NOTIFY));
        commands.push_back("play " + Tmsf(p->dwFrom) + " to " + Tmsf(p->dwTo));
        // The command is already in the log at this point, but a failing play leaves the notify
        // window, the device and the range of the earlier play unchanged.
        if (play_fails) return MCIERR_HARDWARE;
        notify = reinterpret_cast<HWND>(p->dwCallback);
        play_device = device;
        position = p->dwFrom;
        end = p->dwTo;
        return 0;
      }
      case MCI_STOP:
      case MCI_PAUSE:
        EXPECT_EQ(flags, static_cast<DWORD_PTR>(MCI_WAIT));
        // Catches a stop or pause that goes to a device opened for the door or for reading the
        // disc.
        EXPECT_EQ(device, play_device);
        commands.push_back(message == MCI_STOP ? "stop" : "pause");
        // MCI reports a cut-off play as aborted. The player must not take this for the end of a
        // track, or a stop would start the next one. The position stays where it was, so a pause
        // can be resumed from it.
        PostMessageA(notify, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, device);
        return 0;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  DWORD LogicalDriveStrings(DWORD size, char* buffer) override {
    // The literal's own terminator supplies the second zero that ends the list. The 13 bytes are
    // copied, but the returned length is 12, since Windows does not count that last zero.
    static const char roots[] = "C:\\\0D:\\\0E:\\\0";
    EXPECT_EQ(size, 128u);
    std::memcpy(buffer, roots, sizeof roots);
    return sizeof roots - 1;
  }
  UINT DriveType(const char* root) override {
    const std::string r = root;
    // Two CD drives and one fixed disk: the player has to list D: and E: and leave C: out.
    return r == "D:\\" || r == "E:\\" ? DRIVE_CDROM : r == "C:\\" ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
  }

  // Spells a TMSF value as track:minutes:seconds:frames without padding, for example 3 | 1 << 8 |
  // 5 << 16 becomes "3:1:5:0".
  static std::string Tmsf(uint32_t p) {
    return std::to_string(p & 0xFF) + ":" + std::to_string(p >> 8 & 0xFF) + ":" + std::to_string(p >> 16 & 0xFF) +
           ":" + std::to_string(p >> 24);
  }

 private:
  // Answers the status queries; without a disc every one of them fails, which is how the player
  // finds an empty drive.
  MCIERROR Status(DWORD_PTR flags, MCI_STATUS_PARMS* p) {
    if (disc.empty()) return MCIERR_HARDWARE;
    const bool track = flags & MCI_TRACK;
    EXPECT_EQ(flags & ~static_cast<DWORD_PTR>(MCI_TRACK), static_cast<DWORD_PTR>(MCI_STATUS_ITEM | MCI_WAIT));
    // Track numbers start at 1, so 0 has to be refused before the disc is indexed with dwTrack -
    // 1.
    if (track && (p->dwTrack < 1 || p->dwTrack > disc.size())) return MCIERR_OUTOFRANGE;
    // Lengths are in MSF form with minutes lowest: 200 seconds give 3 minutes, 20 seconds and 17
    // frames. The tests expect whole seconds, so the player has to drop the frames.
    auto msf = [](int seconds) { return static_cast<DWORD_PTR>(seconds / 60 | (seconds % 60) << 8 | 17 << 16); };
    switch (p->dwItem) {
      case MCI_STATUS_LENGTH: {
        int total = 0;
        for (const Track& t : disc) total += t.seconds;
        p->dwReturn = msf(track ? disc[p->dwTrack - 1].seconds : total);
        return 0;
      }
      case MCI_STATUS_NUMBER_OF_TRACKS:
        p->dwReturn = reported_tracks >= 0 ? reported_tracks : disc.size();
        return 0;
      case MCI_CDA_STATUS_TYPE_TRACK:
        p->dwReturn = disc[p->dwTrack - 1].audio ? MCI_CDA_TRACK_AUDIO : MCI_CDA_TRACK_OTHER;
        return 0;
      case MCI_STATUS_POSITION:
        p->dwReturn = position;
        return 0;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
};

// Mixer 0: a line input, the CD line (a mute and a volume control) and the digital CD
// line by its Japanese name; mixer 1: "CD Digital"; mixer 2 cannot be opened.
struct FakeLine {
  const char* name;
  DWORD component;
  std::vector<std::pair<DWORD, DWORD>> controls;  // id, type
};

// Takes the place of the Windows mixer calls. A write is only recorded and does not change the
// values map, so reading a control again still gives its value from before the player started.
class FakeMixers final : public MixerPort {
 public:
  std::map<DWORD, uint32_t> values = {{1, 5}, {10, 0}, {11, 40000}, {12, 20000}, {21, 65535}};
  std::vector<std::pair<DWORD, uint32_t>> writes;  // control id, value
  // Handles opened and not yet closed; it must be back at 0 after the player has looked for its
  // controls.
  int open = 0;

  std::vector<std::vector<FakeLine>> mixers = {
      {{"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE, {{1, MIXERCONTROL_CONTROLTYPE_VOLUME}}},
       {"CD Audio", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
        {{10, MIXERCONTROL_CONTROLTYPE_MUTE}, {11, MIXERCONTROL_CONTROLTYPE_VOLUME}}},
       {"CD(ﾃﾞｼﾞﾀﾙ)", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL, {{12, MIXERCONTROL_CONTROLTYPE_VOLUME}}},
       {"cd digital", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL, {{13, MIXERCONTROL_CONTROLTYPE_VOLUME}}}},
      {{"CD Digital", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL, {{21, MIXERCONTROL_CONTROLTYPE_VOLUME}}}},
      {}};

  // One more than can be opened, so the search must cope with a mixer that refuses.
  UINT NumDevs() override { return 3; }
  MMRESULT Open(HMIXER* mixer, UINT id) override {
    if (id >= 2) return MMSYSERR_BADDEVICEID;
    *mixer = reinterpret_cast<HMIXER>(static_cast<uintptr_t>(id + 1));
    ++open;
    return MMSYSERR_NOERROR;
  }
  MMRESULT GetDevCaps(HMIXER, MIXERCAPSA* caps) override {
    caps->cDestinations = 1;
    return MMSYSERR_NOERROR;
  }
  // Answers three kinds of query: the destination with its number of sources, a source by index,
  // and a line by its id. The last two share one path, so the same line is described however it is
  // asked for.
  MMRESULT GetLineInfo(HMIXER mixer, MIXERLINEA* line, DWORD flags) override {
    EXPECT_EQ(line->cbStruct, sizeof(MIXERLINEA));
    const auto& lines = mixers[Id(mixer)];
    if (flags == MIXER_GETLINEINFOF_DESTINATION) {
      line->cConnections = static_cast<DWORD>(lines.size());
      return line->dwDestination == 0 ? MMSYSERR_NOERROR : MIXERR_INVALLINE;
    }
    // A line id is 0x100 plus the source index, so the low byte gives the index back: 0x101 is
    // source 1.
    const size_t source = flags == MIXER_GETLINEINFOF_SOURCE ? line->dwSource : line->dwLineID & 0xFF;
    if (source >= lines.size()) return MIXERR_INVALLINE;
    const FakeLine& l = lines[source];
    line->dwLineID = 0x100 | static_cast<DWORD>(source);
    line->fdwLine = MIXERLINE_LINEF_SOURCE;
    line->dwComponentType = l.component;
    line->cControls = static_cast<DWORD>(l.controls.size());
    lstrcpynA(line->szName, l.name, sizeof line->szName);
    return MMSYSERR_NOERROR;
  }
  // Fills one entry for each control of the line, so the caller's array must hold as many as
  // GetLineInfo reported in cControls.
  MMRESULT GetLineControls(HMIXER mixer, MIXERLINECONTROLSA* list, DWORD flags) override {
    EXPECT_EQ(flags, static_cast<DWORD>(MIXER_GETLINECONTROLSF_ALL));
    EXPECT_EQ(list->cbmxctrl, sizeof(MIXERCONTROLA));
    const FakeLine& l = mixers[Id(mixer)][list->dwLineID & 0xFF];
    for (size_t i = 0; i < l.controls.size(); ++i) {
      list->pamxctrl[i] = {};
      list->pamxctrl[i].dwControlID = l.controls[i].first;
      list->pamxctrl[i].dwControlType = l.controls[i].second;
    }
    return MMSYSERR_NOERROR;
  }
  MMRESULT GetControlDetails(HMIXER, MIXERCONTROLDETAILS* details, DWORD flags) override {
    EXPECT_EQ(flags, static_cast<DWORD>(MIXER_GETCONTROLDETAILSF_VALUE));
    *static_cast<uint32_t*>(details->paDetails) = values[details->dwControlID];
    return MMSYSERR_NOERROR;
  }
  MMRESULT SetControlDetails(HMIXER, MIXERCONTROLDETAILS* details, DWORD flags) override {
    EXPECT_EQ(flags, static_cast<DWORD>(MIXER_SETCONTROLDETAILSF_VALUE));
    // 24 bytes is the size of the structure with 4-byte pointers and handles, so this holds in a
    // 32-bit build.
    EXPECT_EQ(details->cbStruct, 24u);
    // With a single channel and one 4-byte value the mixer sets all channels of the line alike.
    EXPECT_EQ(details->cChannels, 1u);
    EXPECT_EQ(details->cbDetails, 4u);
    writes.push_back({details->dwControlID, *static_cast<uint32_t*>(details->paDetails)});
    return MMSYSERR_NOERROR;
  }
  MMRESULT Close(HMIXER) override {
    --open;
    return MMSYSERR_NOERROR;
  }
  // The values written to one control, in order.
  std::vector<uint32_t> WritesTo(DWORD control) const {
    std::vector<uint32_t> result;
    for (const auto& w : writes)
      if (w.first == control) result.push_back(w.second);
    return result;
  }

 private:
  // Open hands out the mixer number plus 1, so that mixer 0 does not get a null handle; this takes
  // the 1 off again.
  static size_t Id(HMIXER mixer) { return reinterpret_cast<uintptr_t>(mixer) - 1; }
};

UINT g_lastFrameMessage;
LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages below WM_USER are not recorded, so the system's own traffic does not overwrite the
  // value a test looks for.
  if (message >= WM_USER) g_lastFrameMessage = message;
  return DefWindowProcA(window, message, wparam, lparam);
}

class CdPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_cd = {};
    g_cdToc = {};
    g_cdMixerControlCount = 0;
    g_cdDevice = &drive_;
    g_mixerPort = &mixers_;
    // Tracks 1 and 4 are data; 2, 3 and 5 are audio. The expected positions and next tracks below
    // all follow from this layout.
    drive_.disc = {{600, false}, {200, true}, {300, true}, {50, false}, {100, true}};
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = TestFrameProc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "CdPlayerTestFrame";
    RegisterClassA(&window_class);
    g_frameWindow = CreateWindowA("CdPlayerTestFrame", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                  window_class.hInstance, nullptr);
  }
  void TearDown() override {
    ShutdownCdAudio();
    DestroyWindow(g_frameWindow);
    g_frameWindow = nullptr;
    UnregisterClassA("CdPlayerTestFrame", GetModuleHandleA(nullptr));
    g_cdDevice = saved_device_;
    g_mixerPort = saved_mixers_;
    g_cd = {};
  }
  // Clears the recorded writes after the start, so a test counts only those its own calls cause.
  void Start() {
    ASSERT_EQ(InitCdAudio(), 1);
    mixers_.writes.clear();
  }
  // Hands over the log and leaves it empty, so each check sees only the commands since the last
  // one.
  std::vector<std::string> TakeCommands() {
    std::vector<std::string> commands;
    commands.swap(drive_.commands);
    return commands;
  }
  static void Tick(int times = 1) {
    // Calls the timer procedure directly, so a test can step a fade without waiting for the real
    // timer.
    for (int i = 0; i < times; ++i) CdFadeTimerProc(g_frameWindow, WM_TIMER, CD_FADE_TIMER_ID, 0);
  }
  // Bit n of the mask stands for drive letter n, with A: as 0, so 1 << 3 is D:. DBTF_MEDIA says
  // that the disc changed and not the drive itself. The message is sent, so the player's answer
  // comes back at once.
  static LRESULT DeviceChange(WPARAM event, DWORD mask, WORD flags = DBTF_MEDIA) {
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = mask;
    volume.dbcv_flags = flags;
    return SendMessageA(g_frameWindow, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
  }
  FakeDrive drive_;
  FakeMixers mixers_;
  // Member initializers run before SetUp, so these hold the real pointers that TearDown puts back.
  CdDevice* saved_device_ = g_cdDevice;
  MixerPort* saved_mixers_ = g_mixerPort;
};

using Strings = std::vector<std::string>;

TEST_F(CdPlayer, StartsOnceWithTheDrivesTheDiscAndTheCdMixerControls) {
  Start();
  EXPECT_EQ(g_cd.drive_count, 2);
  EXPECT_STREQ(g_cd.drives[0], "D:");
  EXPECT_STREQ(g_cd.drives[1], "E:");
  ASSERT_EQ(g_cdToc.track_count, 5);
  // The table is indexed by track number, from 1.
  EXPECT_EQ(g_cdToc.seconds[1], 600);
  EXPECT_EQ(g_cdToc.seconds[5], 100);
  EXPECT_EQ(g_cdToc.audio[1], 0);
  EXPECT_EQ(g_cdToc.audio[2], 1);
  // The device opened to read the disc is closed again; only a playing disc keeps one open.
  EXPECT_TRUE(drive_.open.empty());
  // The CD line's volume (not its mute), the Japanese digital line, "CD Digital" of the
  // second mixer; the lower-case name does not count. Nothing is written at the start.
  ASSERT_EQ(g_cdMixerControlCount, 3);
  EXPECT_EQ(g_cdMixerControls[0].mixer, 0u);
  EXPECT_EQ(g_cdMixerControls[0].details.dwControlID, 11u);
  EXPECT_EQ(g_cdMixerControls[0].startup_value, 40000u);
  EXPECT_EQ(g_cdMixerControls[1].details.dwControlID, 12u);
  EXPECT_EQ(g_cdMixerControls[2].mixer, 1u);
  EXPECT_EQ(g_cdMixerControls[2].startup_value, 65535u);
  EXPECT_EQ(mixers_.open, 0);
  EXPECT_EQ(GetCdVolume(), 100);
  // A second start succeeds but does not add the same three controls again.
  EXPECT_EQ(InitCdAudio(), 1);
  EXPECT_EQ(g_cdMixerControlCount, 3);
}

TEST_F(CdPlayer, PositionsLengthsAndNestedPausesOnADiscWithDataTracks) {
  Start();
  ASSERT_EQ(PlayCdWithFade(3, 0, 0), 1);
  // The range ends at the track's length of 300 seconds, 5:00, within the same track.
  EXPECT_EQ(TakeCommands(), Strings{"play 3:0:0:0 to 3:5:0:0"});
  drive_.position = 3 | 1 << 8 | 5 << 16;  // 1:05 into track 3
  EXPECT_EQ(GetCdPosition(CD_POS_TRACK), 65);
  // The time left is counted to 2 seconds before the track's listed length: 300 - 65 - 2 = 233.
  EXPECT_EQ(GetCdPosition(CD_POS_TRACK_LEFT), 300 - 65 - 2);
  // The audio tracks before this one count with 2 seconds off each: track 2 gives 200 - 2 = 198.
  // The data track 1 adds nothing.
  EXPECT_EQ(GetCdPosition(CD_POS_DISC), 65 + 198);
  // Likewise only track 5 follows, with 100 - 2 = 98; the data track 4 is left out.
  EXPECT_EQ(GetCdPosition(CD_POS_DISC_LEFT), 233 + 98);
  // The length of the disc does include the data tracks: 600 + 200 + 300 + 50 + 100.
  EXPECT_EQ(GetCdLength(0), 1250);
  EXPECT_EQ(GetCdLength(3), 300);
  drive_.position = 2 | 1 << 8;  // another track than the one played
  EXPECT_EQ(GetCdPosition(CD_POS_TRACK), 0);
  drive_.position = 3 | 1 << 8 | 5 << 16;

  // Pauses are counted: only the first one reaches the drive, and playing goes on only after as
  // many resumes.
  EXPECT_EQ(PauseCdAudio(1), 1);
  EXPECT_EQ(PauseCdAudio(1), 1);
  EXPECT_EQ(IsCdPlaying(), 0);
  EXPECT_EQ(GetCdPosition(CD_POS_TRACK), 65);
  EXPECT_EQ(PauseCdAudio(0), 1);
  EXPECT_EQ(TakeCommands(), Strings{"pause"});
  EXPECT_EQ(IsCdPlaying(), 0);
  EXPECT_EQ(PauseCdAudio(0), 1);
  // The last resume is a new play from the paused position to the old end, not an MCI resume.
  EXPECT_EQ(TakeCommands(), Strings{"play 3:1:5:0 to 3:5:0:0"});
  EXPECT_EQ(IsCdPlaying(), 1);
  // A resume with no pause left succeeds without a command and without taking the count below 0.
  EXPECT_EQ(PauseCdAudio(0), 1);
  EXPECT_EQ(TakeCommands(), Strings{});

  // A play of a track that does not exist stops the one that played.
  EXPECT_EQ(PlayCdWithFade(0, 0, 0), 0);
  EXPECT_EQ(TakeCommands(), Strings{"stop"});
  EXPECT_TRUE(drive_.open.empty());
  EXPECT_EQ(PlayCdWithFade(6, 0, 0), 0);
  EXPECT_EQ(GetCdPosition(CD_POS_TRACK), 0);
  // A pause while nothing plays does not count.
  EXPECT_EQ(PauseCdAudio(1), 1);
  EXPECT_EQ(g_cd.pause_count, 0);
  EXPECT_EQ(StopCdWithFade(0), 1);
}

TEST_F(CdPlayer, TheRepeatModeDecidesWhatFollowsTheEndOfATrack) {
  // An empty next_play means that no command is sent and the player still counts as playing; null
  // means that it stops.
  struct Case {
    int mode, track;
    const char* next_play;  // null: the player stops
    int next_track;
  };
  const Case cases[] = {
      {CD_REPEAT_OFF, 2, nullptr, 0},
      {CD_REPEAT_TRACK, 3, "play 3:0:0:0 to 3:5:0:0", 3},
      {CD_REPEAT_NEXT, 3, "play 5:0:0:0 to 5:1:40:0", 5},  // past the data track
      {CD_REPEAT_NEXT, 5, nullptr, 0},
      {CD_REPEAT_ALL, 5, "play 2:0:0:0 to 2:3:20:0", 2},
      {7, 2, "", 2},  // any other mode: nothing happens, the player keeps playing
  };
  Start();
  // SetCdRepeat returns the mode it replaces; a cleared player starts with repeat off.
  EXPECT_EQ(SetCdRepeat(CD_REPEAT_TRACK), CD_REPEAT_OFF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetCdRepeat(c.mode);
    ASSERT_EQ(PlayCdWithFade(c.track, 0, 0), 1);
    // Lets notices from the previous steps arrive before the log is emptied and this track ends.
    Pump(20);
    TakeCommands();
    drive_.Finish();
    Pump(20);
    if (c.next_play) {
      EXPECT_EQ(TakeCommands(), *c.next_play ? Strings{c.next_play} : Strings{});
      EXPECT_EQ(IsCdPlaying(), 1);
      EXPECT_EQ(g_cd.current_track, c.next_track);
    } else {
      EXPECT_EQ(TakeCommands(), Strings{"stop"});
      EXPECT_EQ(IsCdPlaying(), 0);
    }
    // Needed for the cases that go on playing; the pump then takes the aborted notice, so it does
    // not reach the next case.
    StopCdWithFade(0);
    Pump(20);
  }
  EXPECT_EQ(g_lastFrameMessage, 0u) << "notices are not passed on";

  // On a disc with a single audio track, round the disc ends after it.
  drive_.disc = {{100, false}, {200, true}};
  // The arrival makes the player read the new, shorter disc; the old track table would still have
  // five entries.
  DeviceChange(DBT_DEVICEARRIVAL, 1 << 3);
  ASSERT_EQ(g_cdToc.track_count, 2);
  SetCdRepeat(CD_REPEAT_ALL);
  ASSERT_EQ(PlayCdWithFade(2, 0, 0), 1);
  drive_.Finish();
  Pump(20);
  EXPECT_EQ(IsCdPlaying(), 0);

  // A next play that fails answers -1 and leaves the player playing.
  SetCdRepeat(CD_REPEAT_TRACK);
  ASSERT_EQ(PlayCdWithFade(2, 0, 0), 1);
  drive_.play_fails = true;
  // Sent and not posted as Finish does, because only a sent message gives back the procedure's
  // answer.
  EXPECT_EQ(SendMessageA(g_frameWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0), -1);
  EXPECT_EQ(IsCdPlaying(), 1);
  EXPECT_EQ(SendMessageA(g_frameWindow, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, 0), 0);
}

TEST_F(CdPlayer, FadesStepTheMixerControlsFromTheirStartUpValues) {
  Start();
  ASSERT_EQ(PlayCdWithFade(2, 0, 32000), 1);  // the real timer ticks once a second
  EXPECT_EQ(mixers_.WritesTo(11), std::vector<uint32_t>{0});
  Tick(3);
  // A fade runs in 32 steps of 313 out of 10000, so three ticks give 939 and control 11 gets 40000
  // * 939 / 10000 = 3756.
  EXPECT_EQ(g_cd.fade_level, 939);
  EXPECT_EQ(mixers_.WritesTo(11).back(), 40000u * 939 / 10000);
  // The new volume is written at once at the current fade level: 3756 becomes 1878.
  ASSERT_EQ(SetCdVolume(50), 1);  // halves this and every later step
  EXPECT_EQ(mixers_.WritesTo(11).back(), 40000u * 939 / 10000 * 50 / 100);
  Tick(28);
  EXPECT_EQ(g_cd.fade_level, 9703);
  EXPECT_EQ(mixers_.WritesTo(12).back(), 20000u * 9703 / 10000 * 50 / 100);
  Tick();
  // The 32nd step would reach 10016 and is held at 10000; a step of 0 marks that no fade is
  // running.
  EXPECT_EQ(g_cd.fade_level, 10000);
  EXPECT_EQ(g_cd.fade_step, 0);
  EXPECT_EQ(mixers_.WritesTo(21).back(), 65535u * 50 / 100);
  const size_t writes = mixers_.writes.size();
  Tick();
  CdFadeTimerProc(g_frameWindow, WM_TIMER, 301, 0);
  // The three writes are one for each control, from the first tick; the call with timer id 301
  // adds none.
  EXPECT_EQ(mixers_.writes.size(), writes + 3) << "a tick after the end writes the same level";

  // A fade-out plays on until the level is 0, then stops and the mixers are full again.
  ASSERT_EQ(StopCdWithFade(32000), 1);
  EXPECT_EQ(IsCdPlaying(), 1);
  Tick(31);
  EXPECT_EQ(IsCdPlaying(), 1);
  // 297 is left, less than one step, so the next tick ends at 0 and not below it.
  EXPECT_EQ(g_cd.fade_level, 10000 - 31 * 313);
  Tick();
  EXPECT_EQ(IsCdPlaying(), 0);
  const std::vector<uint32_t> last = mixers_.WritesTo(11);
  ASSERT_GE(last.size(), 2u);
  // The last two writes show the order: silence first, then, with the disc stopped, the full fade
  // level. That is 20000 and not 40000, since the volume of 50 still applies.
  EXPECT_EQ(last[last.size() - 2], 0u);
  EXPECT_EQ(last.back(), 20000u);
  EXPECT_EQ(g_cd.fade_level, 10000);

  // A play without a fade cancels a running fade at the full level.
  ASSERT_EQ(PlayCdWithFade(2, 0, 32000), 1);
  Tick(2);
  ASSERT_EQ(PlayCdWithFade(3, 0, 0), 1);
  EXPECT_EQ(g_cd.fade_step, 0);
  EXPECT_EQ(mixers_.WritesTo(11).back(), 20000u);
  EXPECT_EQ(StopCdWithFade(0), 1);
  EXPECT_EQ(StopCdWithFade(0), 1);
}

TEST_F(CdPlayer, ARealFadeTakesThirtyTwoTicksOfTheTimer) {
  Start();
  const DWORD start = GetTickCount();
  ASSERT_EQ(PlayCdWithFade(2, 0, 640), 1);  // 20 ms a tick
  ASSERT_TRUE(PumpUntil([] { return g_cd.fade_step == 0; }, 5000));
  // 31 intervals of 20 ms, less 40 ms of slack for the coarse steps of the timer and of
  // GetTickCount.
  EXPECT_GE(GetTickCount() - start, 31u * 20 - 40);
  const std::vector<uint32_t> values = mixers_.WritesTo(11);
  // One write of 0 when the play starts and one for each of the 32 ticks.
  ASSERT_EQ(values.size(), 33u);
  // The first tick gives 40000 * 313 / 10000 = 1252. The loop stops before the 32nd, whose level
  // is capped and so does not follow the formula.
  for (size_t i = 1; i < 32; ++i) EXPECT_EQ(values[i], 40000u * (313 * i) / 10000) << i;
  EXPECT_EQ(values[32], 40000u);
}

TEST_F(CdPlayer, DiscsComingAndGoingInTheCdDriveOnly) {
  Start();
  ASSERT_EQ(PlayCdWithFade(2, 0, 0), 1);
  EXPECT_EQ(DeviceChange(DBT_DEVICEREMOVECOMPLETE, 1 << 4), TRUE);  // E: is another drive
  EXPECT_EQ(DeviceChange(DBT_DEVICEREMOVECOMPLETE, 1 << 2), TRUE);  // C: is no CD drive
  EXPECT_EQ(DeviceChange(DBT_DEVICEREMOVECOMPLETE, 1 << 3, 0), TRUE);  // the drive, not a disc
  EXPECT_EQ(DeviceChange(DBT_DEVICEREMOVECOMPLETE, 0), TRUE);  // no drive at all
  EXPECT_EQ(IsCdPlaying(), 1);
  // The mask may name several drives; it is enough that D: is among them.
  EXPECT_EQ(DeviceChange(DBT_DEVICEREMOVECOMPLETE, 1 << 3 | 1 << 5), TRUE);
  EXPECT_EQ(IsCdPlaying(), 0);
  EXPECT_EQ(GetCdLength(0), 0);
  // A disc that goes away is taken to mean an open door, which decides what the next toggle does.
  EXPECT_EQ(g_cd.door_open, 1);
  // This event comes with no volume data, so the player must look at the event before it reads
  // lparam.
  EXPECT_EQ(SendMessageA(g_frameWindow, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), TRUE);
  EXPECT_EQ(g_lastFrameMessage, 0u);

  drive_.disc = std::vector<Track>(120, Track{30, true});  // a driver that reports too many
  EXPECT_EQ(DeviceChange(DBT_DEVICEARRIVAL, 1 << 3), TRUE);
  // The count is capped at 99, the highest track number a CD can have, and the length adds up only
  // those 99.
  EXPECT_EQ(g_cdToc.track_count, 99);
  EXPECT_EQ(g_cd.door_open, 0);
  EXPECT_EQ(GetCdLength(0), 99 * 30);

  drive_.disc.clear();
  drive_.Finish();
  EXPECT_EQ(DeviceChange(DBT_DEVICEARRIVAL, 1 << 3), TRUE);
  // The drive still opens, but the status queries fail; the table stays empty and the device is
  // closed all the same.
  EXPECT_EQ(g_cdToc.track_count, 0);
  EXPECT_TRUE(drive_.open.empty());
}

TEST_F(CdPlayer, TheDoorTogglesOnADeviceOfItsOwn) {
  Start();
  ASSERT_EQ(PlayCdWithFade(2, 0, 0), 1);
  const MCIDEVICEID playing = drive_.play_device;
  TakeCommands();
  EXPECT_EQ(ToggleCdDoor(), 1);
  EXPECT_EQ(ToggleCdDoor(), 1);
  EXPECT_EQ(TakeCommands(), (Strings{"door open", "door closed"}));
  // The devices opened for the two toggles are gone, and the one that plays was left open.
  EXPECT_EQ(drive_.open, std::set<MCIDEVICEID>{playing});
  EXPECT_EQ(PauseCdAudio(1), 1);
  EXPECT_EQ(StopCdWithFade(0), 1);
  // Both commands still go to the playing device, which the drive checks; the stop then closes it.
  EXPECT_EQ(TakeCommands(), (Strings{"pause", "stop"}));
  EXPECT_TRUE(drive_.open.empty());

  // After the disc was taken out the next toggle closes the door.
  DeviceChange(DBT_DEVICEREMOVECOMPLETE, 1 << 3);
  EXPECT_EQ(ToggleCdDoor(), 1);
  EXPECT_EQ(TakeCommands(), Strings{"door closed"});
  drive_.drive = false;
  // Without a drive the open fails, and both the door and a play report it with 0.
  EXPECT_EQ(ToggleCdDoor(), 0);
  EXPECT_EQ(PlayCdWithFade(2, 0, 0), 0);
}

TEST_F(CdPlayer, BeforeTheStartNothingPlaysAndTheVolumeIsKept) {
  EXPECT_EQ(PlayCdWithFade(2, 0, 0), 0);
  EXPECT_EQ(StopCdWithFade(0), 0);
  EXPECT_EQ(PauseCdAudio(1), 0);
  EXPECT_EQ(PauseCdAudio(0), 0);
  // The volume of a cleared player is 0; the start sets it to 100.
  EXPECT_EQ(GetCdVolume(), 0);
  // Values outside 0 to 100 are brought to the nearer end and still count as success.
  EXPECT_EQ(SetCdVolume(150), 1);
  EXPECT_EQ(GetCdVolume(), 100);
  EXPECT_EQ(SetCdVolume(-5), 1);
  EXPECT_EQ(GetCdVolume(), 0);
  // Shutting down a player that was not started succeeds, which TearDown relies on after this
  // test.
  EXPECT_EQ(ShutdownCdAudio(), 1);
}

TEST_F(CdPlayer, TheProcedureChainUnwindsInOrderAndTheMixersAreRestored) {
  // Kept to show at the end that the window has its first procedure back.
  const LONG_PTR frame = GetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC);
  Start();
  EXPECT_EQ(GetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(CdWndProc));
  InstallScriptWndProc();
  // Each procedure remembers the one it replaced, so a message goes from the script's to the CD
  // player's and then to the frame's.
  EXPECT_EQ(g_prevFrameProc, CdWndProc);
  SendMessageA(g_frameWindow, WM_USER + 7, 0, 0);
  EXPECT_EQ(g_lastFrameMessage, WM_USER + 7u) << "other messages reach the frame";
  ASSERT_EQ(PlayCdWithFade(2, 0, 0), 1);
  // Brings the mixers to 30 percent, 12000 for control 11, so the values restored below cannot be
  // left over from the play.
  SetCdVolume(30);
  // The procedure installed last has to go first; only then is CdWndProc on top, where the
  // shutdown can put the frame's own back.
  RemoveScriptWndProc();
  EXPECT_EQ(GetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(CdWndProc));
  mixers_.writes.clear();
  ASSERT_EQ(ShutdownCdAudio(), 1);
  EXPECT_EQ(GetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC), frame);
  EXPECT_TRUE(drive_.open.empty());
  // Each control gets its value from before the start exactly once, with neither the volume nor a
  // fade applied.
  EXPECT_EQ(mixers_.writes, (std::vector<std::pair<DWORD, uint32_t>>{{11, 40000}, {12, 20000}, {21, 65535}}));
  EXPECT_EQ(PlayCdWithFade(2, 0, 0), 0);
}
}  // namespace
