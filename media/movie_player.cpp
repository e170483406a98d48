// Movie and music playback through a DirectShow filter graph: one file at a time, its
// video in DirectShow's window made a child of the frame and placed over the game screen.
#include <windows.h>

#include <dshow.h>

#include <cstring>

#include "graphics/planes/presenter.h"
#include "host/error_message.h"
#include "host/frame_window.h"
#include "host/messages.h"
#include "host/settings.h"
#include "host/startup.h"
#include "media/devices.h"
#include "media/movie.h"
#include "media/movie_rules.h"
#include "media/movie_state.h"

MediaState g_media;

namespace {
// The lowest volume DirectShow takes, -100 dB in hundredths of a decibel.
constexpr long kSilence = -10000;

// Clearing the pointer makes a second release harmless, so ReleaseDirectMedia can run on a graph
// that is only partly built or already closed.
template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

template <typename T>
bool Query(REFIID iid, T** out) {
  return SUCCEEDED(g_media.graph->QueryInterface(iid, reinterpret_cast<void**>(out)));
}

// Names the player refuses: longer than the name store, or a network address, which
// the graph would otherwise fetch.
bool AcceptableName(const char* name) {
  // The strict comparison leaves room for the terminating null: with a 260-byte store the longest
  // name is 259 bytes.
  return name && std::strlen(name) < sizeof g_media.name && !std::strstr(name, "://");
}

// Builds the graph for the file, cues its first frame and keeps its start and stop.
int InitDirectMedia(const char* name) {
  // Nothing is built while the frame is minimized; the caller gets 0 without a message.
  if (IsIconic(g_frameWindow)) return 0;
  // Compares addresses, not text: SuspendMedia passes the stored name itself, which needs no copy.
  if (g_media.name != name) lstrcpynA(g_media.name, name, sizeof g_media.name);
  const char* failure = nullptr;
  WCHAR wide_name[260];
  // The chain stops at its first failure, so a single message is shown and the later steps can
  // rely on the earlier interfaces.
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&g_media.graph))))
    failure = "GraphBuilder の作成に失敗しました。";
  else if (!MultiByteToWideChar(CP_ACP, 0, g_media.name, -1, wide_name, 260) ||
           FAILED(g_media.graph->RenderFile(wide_name, nullptr)))
    failure = "レンダーファイルのオープンに失敗しました。";
  else if (!Query(IID_IMediaControl, &g_media.control))
    failure = "MediaControl の作成に失敗しました。";
  else if (!Query(IID_IMediaEventEx, &g_media.events))
    failure = "MediaEventEx の作成に失敗しました。";
  else if (!Query(IID_IMediaPosition, &g_media.position))
    failure = "InitDirectMedia - IMediaPosition の作成に失敗しました。";
  else if (!Query(IID_IVideoWindow, &g_media.window))
    failure = "VideoWindow の作成に失敗しました。";
  if (!failure) {
    // Keeps the video window from popping up on its own while the graph is cued below; AutoShow is
    // turned on again once the window has its owner and place.
    g_media.window->put_AutoShow(OAFALSE);
    g_media.window->put_Visible(OAFALSE);
    if (!Query(IID_IBasicVideo, &g_media.video))
      failure = "BasicVideo の作成に失敗しました。";
    else if (!Query(IID_IBasicAudio, &g_media.audio))
      failure = "BasicAudio の作成に失敗しました。";
  }
  if (failure) {
    // Comes before the message, so no half-built graph is left while the message is shown.
    ReleaseDirectMedia();
    ShowErrorMessage(1, failure);
    return 0;
  }

  // Without a video renderer the window answers E_NOINTERFACE.
  long visible = 0;
  g_media.audio_only = g_media.window->get_Visible(&visible) == E_NOINTERFACE;
  // The graph posts WM_MEDIA_EVENT to the frame when events are waiting; HandleMediaEvents then
  // fetches them.
  g_media.events->SetNotifyWindow(reinterpret_cast<OAHWND>(g_frameWindow), WM_MEDIA_EVENT, 0);
  // Applies the volume kept from earlier, which may have been set with no file open.
  g_media.audio->put_Volume(g_media.volume);
  if (!g_media.audio_only) {
    g_media.window->put_Owner(reinterpret_cast<OAHWND>(g_frameWindow));
    g_media.window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    PlaceVideoWindow();
    // Mouse and keyboard messages of the video window go to the frame, so input over the movie
    // still reaches the game.
    g_media.window->put_MessageDrain(reinterpret_cast<OAHWND>(g_frameWindow));
  }
  g_media.position->put_Rate(1.0);
  g_media.control->Run();
  g_media.control->StopWhenReady();
  // Rewind returns to these two values for each play and repeat.
  g_media.position->get_CurrentPosition(&g_media.start_position);
  g_media.position->get_StopTime(&g_media.stop_time);
  if (!g_media.audio_only) g_media.window->put_AutoShow(OATRUE);
  return 1;
}

void Rewind() {
  if (!g_media.position) return;
  g_media.position->put_CurrentPosition(g_media.start_position);
  g_media.position->put_StopTime(g_media.stop_time);
}
}  // namespace

// The previous file is closed even when the new name is then refused. A successful open only cues
// the file; PlayMedia starts it.
int OpenMedia(const char* name) {
  g_media.playing = 0;
  g_media.pause_count = 0;
  if (g_media.graph) {
    if (g_media.control) g_media.control->StopWhenReady();
    ReleaseDirectMedia();
  }
  if (!AcceptableName(name)) return 0;
  return InitDirectMedia(name);
}

int CloseMedia() {
  ReleaseDirectMedia();
  return 1;
}

// Undoes InitDirectMedia: stops, detaches the video window and the event notices from the frame,
// then releases the interfaces, the graph last. The window must lose its owner before it is
// released. Name, volume, target and repeat stay, which lets SuspendMedia reopen the file.
void ReleaseDirectMedia() {
  StopMedia();
  g_media.playing = 0;
  if (g_media.window) {
    g_media.window->put_Visible(OAFALSE);
    g_media.window->put_MessageDrain(0);
    g_media.window->put_Owner(0);
  }
  if (g_media.events) g_media.events->SetNotifyWindow(0, 0, 0);
  ReleaseInterface(g_media.events);
  ReleaseInterface(g_media.position);
  ReleaseInterface(g_media.control);
  ReleaseInterface(g_media.audio);
  ReleaseInterface(g_media.video);
  ReleaseInterface(g_media.window);
  ReleaseInterface(g_media.graph);
  g_media.audio_only = 0;
}

// Always plays from the start and drops any outstanding pauses; PauseMedia(0) is the way to
// continue.
int PlayMedia() {
  Rewind();
  if (!g_media.control) return 0;
  g_media.playing = 1;
  g_media.pause_count = 0;
  g_media.control->Run();
  return 1;
}

// Mutes first and waits, so that stopping cuts no sound off with a click.
int StopMedia() {
  if (!g_media.control) return 0;
  if (g_media.audio) g_media.audio->put_Volume(kSilence);
  // Blocks the calling thread for half a second, also when a file is closed or replaced, since
  // ReleaseDirectMedia calls this.
  Sleep(500);
  g_media.control->Stop();
  // The mute never touched the stored volume, so the next play is audible again.
  if (g_media.audio) g_media.audio->put_Volume(g_media.volume);
  g_media.playing = 0;
  return 1;
}

// Pauses nest: pause, pause, resume, resume takes the count through 1, 2, 1, 0, and only the first
// and last call reach the graph. A pause with nothing playing is still counted, though it answers
// 0.
int PauseMedia(int pause) {
  if (pause) {
    if (g_media.pause_count++ > 0) return 1;
    if (!g_media.playing || !g_media.control) return 0;
    g_media.control->Pause();
    return 1;
  }
  if (g_media.pause_count <= 0) return 1;
  if (--g_media.pause_count > 0) return 1;
  if (!g_media.playing || !g_media.control) return 0;
  g_media.control->Run();
  return 1;
}

int IsMediaPlaying() { return g_media.playing; }

int SetMediaRepeat(int repeat) {
  // Read when the file reaches its end, so it can be changed during play.
  g_media.repeat = repeat;
  return 1;
}

int SetMediaRect(const RECT* rect) {
  if (rect)
    g_media.target = *rect;
  else
    g_media.target = {0, 0, g_screenWidth, g_screenHeight};
  // Without a video window this does nothing, but the target is kept and used when the next file
  // is opened.
  PlaceVideoWindow();
  return 1;
}

int SetMediaVolume(int percent) {
  g_media.volume = MovieVolume(percent);
  if (g_media.audio) g_media.audio->put_Volume(g_media.volume);
  return 1;
}

int PlaceVideoWindow() {
  if (g_media.audio_only || !g_media.window) return 0;
  const VideoScreen screen = {g_useDirect3D,      g_letterboxRect.x,     g_letterboxRect.y,
                              g_letterboxRect.width, g_letterboxRect.height, g_screenWidth,
                              g_screenHeight,     g_fullScreen,          g_displayModeWidth,
                              g_displayModeHeight};
  const VideoTarget target = {g_media.target.left, g_media.target.top, g_media.target.right,
                              g_media.target.bottom};
  const VideoPlacement at = PlaceVideo(screen, target);
  g_media.window->SetWindowPosition(at.x, at.y, at.width, at.height);
  return 1;
}

void HandleMediaEvents(HWND, UINT message, WPARAM, LPARAM) {
  if (message != WM_MEDIA_EVENT) return;
  long code;
  LONG_PTR first, second;
  // One window message can stand for several events, so the queue is drained; the timeout of 0
  // returns at once when it is empty.
  while (g_media.events && SUCCEEDED(g_media.events->GetEvent(&code, &first, &second, 0))) {
    // Each fetched event may hold resources, so its parameters are freed before uninteresting
    // codes are skipped.
    g_media.events->FreeEventParams(code, first, second);
    if (code != EC_COMPLETE) continue;
    if (g_media.repeat) {
      // The graph is still running: the new position plays on.
      Rewind();
      continue;
    }
    // The graph keeps running after EC_COMPLETE until it is told to stop.
    if (g_media.control) g_media.control->Stop();
    g_media.playing = 0;
    break;
  }
}

// Called with 0 to save the play state and close the file, and with nonzero to reopen it and carry
// on from there.
int SuspendMedia(int resume) {
  if (!resume) {
    if (!g_media.graph) return 0;
    // Saved before ReleaseDirectMedia, which clears the playing flag.
    g_media.suspended_playing = g_media.playing;
    g_media.suspended_pause_count = g_media.pause_count;
    g_media.suspended_position = 0;
    if (g_media.position) g_media.position->get_CurrentPosition(&g_media.suspended_position);
    ReleaseDirectMedia();
    g_media.suspended = 1;
    return 1;
  }
  // Resuming works once per suspend; otherwise there is nothing saved to return to.
  if (!g_media.suspended) return 0;
  g_media.suspended = 0;
  if (g_media.graph) ReleaseDirectMedia();
  if (!InitDirectMedia(g_media.name)) return 0;
  g_media.position->put_CurrentPosition(g_media.suspended_position);
  g_media.playing = 0;
  g_media.pause_count = 0;
  if (g_media.suspended_playing) {
    g_media.control->Run();
    g_media.playing = 1;
    if (g_media.suspended_pause_count > 0) {
      // Run followed by Pause brings back a paused movie, and the restored count asks for as many
      // resumes as before the switch.
      g_media.control->Pause();
      g_media.pause_count = g_media.suspended_pause_count;
    }
  }
  return 1;
}
