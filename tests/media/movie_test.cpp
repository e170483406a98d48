// The movie and music player on a real DirectShow graph, with short files that ffmpeg
// makes at test time, in a frame window of the test process.
#include <gtest/gtest.h>

#include <windows.h>

#include <dshow.h>

#include <string>
#include <vector>

#include "graphics/planes/presenter.h"
#include "host/error_message.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "media/devices.h"
#include "media/movie.h"
#include "media/movie_state.h"
#include "tests/media/media_test_support.h"

namespace {
// Drives the media calls through open, play, pause, stop, suspend and close, and checks them
// against the DirectShow interfaces kept in the shared g_media. The fixture sets the globals that
// describe the screen, then creates the frame window that a video becomes a child of. Waits during
// playback go through Pump and PumpUntil.
const char kTone[] = "-f lavfi -i sine=frequency=440:duration=0.3";
const char kPicture[] = "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.3";

std::string Wave() { return MakeMedia("tone.wav", kTone); }
std::string Ogg() { return MakeMedia("tone.ogg", std::string(kTone) + " -c:a libvorbis"); }
std::string VideoOnly() { return MakeMedia("picture.avi", std::string(kPicture) + " -c:v mjpeg"); }
std::string AudioAndVideo() {
  return MakeMedia("both.avi", std::string(kPicture) + " " + kTone + " -c:v mjpeg -c:a pcm_s16le -shortest");
}

class MoviePlayer : public ::testing::Test {
 protected:
  // The screen globals are set before the window is created. A 320 x 240 screen in a 640 x 480
  // letterbox gives the factor of 2 that the placement test counts on.
  void SetUp() override {
    CoInitialize(nullptr);
    g_instance = GetModuleHandleA(nullptr);
    g_screenWidth = 320;
    g_screenHeight = 240;
    g_useDirect3D = 1;
    g_fullScreen = 0;
    g_letterboxRect = {10, 20, 640, 480};
    g_windowWidth = g_windowHeight = 0;
    g_confirmation = 0;
    g_errorLevel = 1;
    g_media = {};
    ASSERT_EQ(CreateFrameWindow(g_instance, SW_SHOWNOACTIVATE), 1);
  }
  // The media is closed first, while g_media still refers to the graph and the frame window still
  // exists.
  void TearDown() override {
    CloseMedia();
    g_media = {};
    DestroyWindow(g_frameWindow);
    g_frameWindow = nullptr;
    // Takes leftover messages off the thread's queue without dispatching them, so that the next
    // test does not receive them.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // A class cannot be unregistered while a window of it exists, so this follows DestroyWindow.
    UnregisterClassA("TORVEL_GAMES_FRAME", g_instance);
    g_useDirect3D = 1;
    CoUninitialize();
  }
  static bool Stopped() { return !IsMediaPlaying(); }
  static long Volume() {
    // DirectShow volumes run from -10000 to 0, so a failed read leaves a value that no expectation
    // matches.
    long volume = 1;
    g_media.audio->get_Volume(&volume);
    return volume;
  }
  static REFTIME Position() {
    REFTIME position = -1;
    g_media.position->get_CurrentPosition(&position);
    return position;
  }
  // Finds the first direct child of the frame window, whatever its class or title, so it relies on
  // the video being the only child. Null means that no video window exists.
  static HWND VideoWindow() { return FindWindowExA(g_frameWindow, nullptr, nullptr, nullptr); }
};

TEST_F(MoviePlayer, MusicPlaysToItsEndRepeatsAndPlaysAgainAfterAStop) {
  for (const std::string& file : {Wave(), Ogg()}) {
    SCOPED_TRACE(file);
    SetMediaRepeat(0);
    ASSERT_EQ(SetMediaVolume(50), 1);  // before the open: applies to the file
    ASSERT_EQ(OpenMedia(file.c_str()), 1);
    EXPECT_EQ(g_media.audio_only, 1);
    EXPECT_EQ(VideoWindow(), nullptr);
    EXPECT_EQ(Volume(), -1505);
    // The rectangle is accepted even for music, but placing the window reports 0 because there is
    // none.
    EXPECT_EQ(SetMediaRect(nullptr), 1);
    EXPECT_EQ(PlaceVideoWindow(), 0);

    ASSERT_EQ(PlayMedia(), 1);
    EXPECT_EQ(IsMediaPlaying(), 1);
    EXPECT_TRUE(PumpUntil(Stopped, 5000)) << "the end stops the music";

    SetMediaRepeat(1);
    ASSERT_EQ(PlayMedia(), 1);
    Pump(1000);  // more than three passes
    EXPECT_EQ(IsMediaPlaying(), 1) << "the music repeats";
    // Switching the repeat off during a pass lets that pass run out and then stops.
    SetMediaRepeat(0);
    EXPECT_TRUE(PumpUntil(Stopped, 5000));

    ASSERT_EQ(PlayMedia(), 1);
    Pump(100);
    ASSERT_EQ(StopMedia(), 1);
    EXPECT_EQ(IsMediaPlaying(), 0);
    EXPECT_EQ(Volume(), -1505);
    ASSERT_EQ(PlayMedia(), 1);
    // About 100 ms were played before the stop, so a position below 0.1 s tells a rewind from a
    // resume.
    EXPECT_LT(Position(), 0.1) << "a play after a stop starts from the start";
    EXPECT_EQ(Volume(), -1505);
    SetMediaVolume(100);
    EXPECT_EQ(Volume(), 0);
    ASSERT_EQ(CloseMedia(), 1);
    EXPECT_EQ(g_media.graph, nullptr);
  }
}

TEST_F(MoviePlayer, AVideoIsPlacedOverTheScreenShowsFramesAndRepeats) {
  ASSERT_EQ(OpenMedia(VideoOnly().c_str()), 1);
  EXPECT_EQ(g_media.audio_only, 0);
  HWND video = VideoWindow();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(GetParent(video), g_frameWindow);

  // The screen of 320 x 240 is shown twice as large at (10, 20).
  const RECT target = {40, 30, 200, 130};
  // The left edge is 10 + 40 * 2 = 90 and the top 20 + 30 * 2 = 80; the size is (200 - 40) * 2 =
  // 320 by (130 - 30) * 2 = 200.
  ASSERT_EQ(SetMediaRect(&target), 1);
  RECT placed;
  GetWindowRect(video, &placed);
  // GetWindowRect answers in screen coordinates; mapping both corners makes them relative to the
  // frame window's client area.
  MapWindowPoints(nullptr, g_frameWindow, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 90);
  EXPECT_EQ(placed.top, 80);
  EXPECT_EQ(placed.right - placed.left, 320);
  EXPECT_EQ(placed.bottom - placed.top, 200);
  ASSERT_EQ(SetMediaRect(nullptr), 1);
  GetWindowRect(video, &placed);
  MapWindowPoints(nullptr, g_frameWindow, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.right - placed.left, 640);

  ASSERT_EQ(PlayMedia(), 1);
  Pump(100);
  // The video renderer hands out its current image only while paused.
  ASSERT_EQ(PauseMedia(1), 1);
  // One 4-byte long per pixel holds up to 32 bits per pixel, and the 1024 extra longs leave room
  // for the header.
  std::vector<long> image(64 * 48 + 1024);
  long size = static_cast<long>(image.size() * sizeof(long));
  ASSERT_EQ(g_media.video->GetCurrentImage(&size, image.data()), S_OK);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
  EXPECT_EQ(header->biWidth, 64);
  EXPECT_EQ(header->biHeight, 48);
  const auto* pixels = reinterpret_cast<const uint8_t*>(header + 1);
  int lit = 0;
  // Two bytes per pixel, 6144 in all, stay inside the picture at 16, 24 or 32 bits per pixel.
  for (int i = 0; i < 64 * 48 * 2; ++i) lit += pixels[i] != 0;
  EXPECT_GT(lit, 1000) << "a decoded picture, not black";

  ASSERT_EQ(PauseMedia(0), 1);
  SetMediaRepeat(1);
  Pump(1000);
  EXPECT_EQ(IsMediaPlaying(), 1);
  SetMediaRepeat(0);
  EXPECT_TRUE(PumpUntil(Stopped, 5000));
}

TEST_F(MoviePlayer, AMovieWithSoundPlaysToItsEnd) {
  ASSERT_EQ(OpenMedia(AudioAndVideo().c_str()), 1);
  // Sound beside the picture does not make a file audio only; this flag is 1 just for files
  // without video.
  EXPECT_EQ(g_media.audio_only, 0);
  EXPECT_NE(VideoWindow(), nullptr);
  ASSERT_EQ(PlayMedia(), 1);
  EXPECT_TRUE(PumpUntil(Stopped, 5000));
}

TEST_F(MoviePlayer, RefusedAndFailedOpensLeaveNothingOpen) {
  const std::string wave = Wave();
  ErrorBoxCatcher boxes;
  // The file itself is good, so the refusal comes from the minimised window.
  ShowWindow(g_frameWindow, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(g_frameWindow));
  EXPECT_EQ(OpenMedia(wave.c_str()), 0);
  ShowWindow(g_frameWindow, SW_RESTORE);
  EXPECT_EQ(OpenMedia("http://example.invalid/a.wav"), 0);
  const std::string long_name = wave.substr(0, wave.rfind('\\') + 1) + std::string(300, 'a') + ".wav";
  EXPECT_EQ(OpenMedia(long_name.c_str()), 0);
  EXPECT_EQ(OpenMedia(std::string(259, 'b').c_str()), 0);  // fits, but there is no such file
  Pump(200);
  // Four opens failed, yet the text of only one error box is expected.
  EXPECT_EQ(boxes.texts(), "レンダーファイルのオープンに失敗しました。\n");
  EXPECT_EQ(g_media.graph, nullptr);

  // Without a graph: play and stop fail; pauses count all the same.
  EXPECT_EQ(PlayMedia(), 0);
  EXPECT_EQ(StopMedia(), 0);
  // Only a call that moves the count between 0 and 1 reports the missing graph: 0 to 1 gives 0, 1
  // to 2 and 2 to 1 give 1, and 1 to 0 gives 0. One resume too many gives 1 and leaves the count
  // at 0.
  EXPECT_EQ(PauseMedia(1), 0);
  EXPECT_EQ(PauseMedia(1), 1);
  EXPECT_EQ(PauseMedia(0), 1);
  EXPECT_EQ(PauseMedia(0), 0);
  EXPECT_EQ(PauseMedia(0), 1);
  EXPECT_EQ(g_media.pause_count, 0);
  EXPECT_EQ(SetMediaRepeat(1), 1);
  EXPECT_EQ(SetMediaVolume(10), 1);
  EXPECT_EQ(g_media.volume, -5000);
}

TEST_F(MoviePlayer, ADisplayChangeClosesAndASuspensionComesBackWhereItWas) {
  const std::string video = VideoOnly();
  ASSERT_EQ(OpenMedia(video.c_str()), 1);
  ASSERT_EQ(PlayMedia(), 1);
  // SendMessageA returns after the window procedure has run, so the closed state can be checked at
  // once.
  SendMessageA(g_frameWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_EQ(IsMediaPlaying(), 0);
  EXPECT_EQ(g_media.graph, nullptr);
  EXPECT_EQ(SuspendMedia(0), 0);

  ASSERT_EQ(OpenMedia(video.c_str()), 1);
  ASSERT_EQ(PlayMedia(), 1);
  Pump(100);
  // Paused twice, so that the restored count must be 2 and not merely nonzero.
  ASSERT_EQ(PauseMedia(1), 1);
  ASSERT_EQ(PauseMedia(1), 1);
  const REFTIME position = Position();
  ASSERT_EQ(SuspendMedia(0), 1);
  EXPECT_EQ(g_media.graph, nullptr);
  EXPECT_EQ(VideoWindow(), nullptr);
  ASSERT_EQ(SuspendMedia(1), 1);
  ASSERT_NE(g_media.graph, nullptr);
  // A paused movie still counts as playing.
  EXPECT_EQ(IsMediaPlaying(), 1);
  EXPECT_EQ(g_media.pause_count, 2);
  EXPECT_NEAR(Position(), position, 0.05);
  OAFilterState state = State_Stopped;
  // Waits up to a second for the change of state to finish; the initial State_Stopped cannot pass
  // for the expected pause.
  g_media.control->GetState(1000, &state);
  EXPECT_EQ(state, State_Paused);
  EXPECT_NE(VideoWindow(), nullptr);
  // The suspension was used up by the first resume, so a second has nothing to bring back.
  EXPECT_EQ(SuspendMedia(1), 0);
}
}  // namespace
