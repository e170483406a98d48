// MIDI playback through DirectMusic: one standard MIDI file at a time, played once or
// repeating, with nested pauses, the position in milliseconds and the volume tool.
#include <windows.h>

#include <dmusici.h>
#include <dsound.h>

#include <cstring>

#include "host/error_message.h"
#include "host/files/exp_file.h"
#include "host/frame_window.h"
#include "media/devices.h"
#include "media/midi.h"
#include "media/midi_port.h"
#include "media/midi_state.h"
#include "media/midi_tool.h"
#include "media/sound.h"

// Shared by the functions here and the port below. Points in music time (start_music_time,
// segment_length, resume_point) serve the segment's start point; reference times in units of 100
// ns (start, elapsed, length) serve the position shown in milliseconds.
MidiState g_midi;

namespace {
constexpr DWORD kAllGroups = 0xFFFFFFFF;

template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// The production port: the performance, the loaded segment and its play's state.
class DirectMusicPort final : public MidiPort {
 public:
  bool HasSegment() override { return g_midi.segment != nullptr; }
  HRESULT StopAll() override { return g_midi.performance->Stop(nullptr, nullptr, 0, 0); }
  HRESULT PlaySegment(DWORD flags) override {
    // The call below overwrites the state pointer, so the reference from the previous play is
    // dropped first or it would leak.
    ReleaseState();
    return g_midi.performance->PlaySegment(g_midi.segment, flags, 0, &g_midi.state);
  }
  HRESULT IsPlaying() override { return g_midi.performance->IsPlaying(g_midi.segment, nullptr); }
  HRESULT GetTime(REFERENCE_TIME* now, MUSIC_TIME* music_now) override {
    return g_midi.performance->GetTime(now, music_now);
  }
  HRESULT MusicToReferenceTime(MUSIC_TIME music, REFERENCE_TIME* reference) override {
    return g_midi.performance->MusicToReferenceTime(music, reference);
  }
  HRESULT AllocPMsg(ULONG size, DMUS_PMSG** message) override {
    return g_midi.performance->AllocPMsg(size, message);
  }
  HRESULT SendPMsg(DMUS_PMSG* message) override { return g_midi.performance->SendPMsg(message); }
  HRESULT FreePMsg(DMUS_PMSG* message) override { return g_midi.performance->FreePMsg(message); }
  HRESULT GetLength(MUSIC_TIME* length) override { return g_midi.segment->GetLength(length); }
  HRESULT SetRepeats(DWORD repeats) override { return g_midi.segment->SetRepeats(repeats); }
  HRESULT SetStartPoint(MUSIC_TIME start) override { return g_midi.segment->SetStartPoint(start); }
  bool HasState() override { return g_midi.state != nullptr; }
  HRESULT GetStartTime(MUSIC_TIME* start) override { return g_midi.state->GetStartTime(start); }
  void ReleaseState() override { ReleaseInterface(g_midi.state); }
};
DirectMusicPort g_directMusicPort;

// The count is of extra passes, so 0 plays the segment once.
DWORD Repeats() { return g_midi.repeat ? DMUS_SEG_REPEAT_INFINITE : 0; }

// Reads the whole file into fixed global memory.
bool ReadMidiFile(const char* name) {
  ExpFile* file = OpenExpFile(name);
  if (!file) return false;
  const int32_t size = GetExpFileSize(file);
  // An empty file allocates nothing and counts as a failed read, as does one that delivers fewer
  // bytes than its size.
  HGLOBAL bytes = size > 0 ? GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size)) : nullptr;
  uint32_t got = 0;
  // Fixed global memory has a handle that is also its address, so the handle serves directly as
  // the buffer here and as the loader's data in LoadSegment.
  const bool read = bytes && ReadExpFile(file, bytes, size, &got) && got == static_cast<uint32_t>(size);
  CloseExpFile(file);
  if (!read) {
    if (bytes) GlobalFree(bytes);
    return false;
  }
  // From here g_midi owns the block, and FreeMidi frees it. It must outlive the load because the
  // loader is given its address, not a copy.
  g_midi.file_bytes = bytes;
  g_midi.file_size = size;
  return true;
}

HRESULT LoadSegment() {
  DMUS_OBJECTDESC desc;
  static_assert(sizeof desc == 848, "DMUS_OBJECTDESC is 848 bytes");
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  // Tells the loader which fields count: the class and the memory block. No name or path is given.
  desc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
  desc.guidClass = CLSID_DirectMusicSegment;
  desc.llMemLength = g_midi.file_size;
  desc.pbMemData = static_cast<BYTE*>(g_midi.file_bytes);
  return g_midi.loader->GetObject(&desc, IID_IDirectMusicSegment, reinterpret_cast<void**>(&g_midi.segment));
}

// Puts a new volume tool into a tool graph of the segment's own.
bool InsertVolumeTool() {
  IDirectMusicGraph* graph = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DirectMusicGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectMusicGraph,
                              reinterpret_cast<void**>(&graph))))
    return false;
  g_midi.tool = new CDxMusicMessageTrapTool;
  const bool ok = SUCCEEDED(graph->InsertTool(g_midi.tool, nullptr, 0, 0)) &&
                  SUCCEEDED(g_midi.segment->SetGraph(graph));
  // After SetGraph the segment holds its own reference to the graph, so this one can go. If a step
  // failed, this drops the new graph.
  graph->Release();
  if (!ok) ReleaseInterface(g_midi.tool);
  return ok;
}
}  // namespace

MidiPort* g_midiPort = &g_directMusicPort;

int InitDirectMusic() {
  if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IDirectMusicPerformance, reinterpret_cast<void**>(&g_midi.performance))))
    return 0;
  const char* failure = nullptr;
  // Init also creates the DirectMusic object and stores it in g_midi.music. The later steps run
  // only while failure is still null, so the message names the first step that failed.
  if (FAILED(g_midi.performance->Init(&g_midi.music, reinterpret_cast<IDirectSound*>(g_directSound), g_frameWindow)))
    failure = "DirectMusicPerformance の初期化に失敗しました。";
  else if (FAILED(g_midi.performance->AddPort(nullptr)))
    failure = "ポートの選択に失敗しました。";
  else if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectMusicLoader,
                                   reinterpret_cast<void**>(&g_midi.loader))))
    failure = "DirectMusicLoader の作成に失敗しました。";
  if (failure) {
    // A DirectMusic object shows that Init got far enough to need CloseDown, which must come
    // before the performance is released. The loader needs no release here because its creation is
    // the last step that can fail.
    if (g_midi.music) g_midi.performance->CloseDown();
    ReleaseInterface(g_midi.music);
    ReleaseInterface(g_midi.performance);
    ShowErrorMessage(1, failure);
    return 0;
  }
  // Every load reads the bytes it is given, never a cached segment.
  g_midi.loader->EnableCache(CLSID_DirectMusicSegment, FALSE);
  return 1;
}

int ReleaseDirectMusic() {
  // The segment goes first: unloading it needs the performance, and removing it from the loader
  // needs the loader.
  FreeMidi();
  if (g_midi.performance) g_midi.performance->CloseDown();
  ReleaseInterface(g_midi.performance);
  ReleaseInterface(g_midi.music);
  ReleaseInterface(g_midi.loader);
  return 1;
}

int LoadMidi(const char* name) {
  // The old music is freed before the new file is opened, so a missing file leaves nothing loaded.
  // If FreeMidi reports a failure, the load is given up.
  if (!name || !g_midi.loader || !FreeMidi()) return 0;
  if (!ReadMidiFile(name)) return 0;
  // The second call runs only when the first one fails, so the load gets one more try.
  if (FAILED(LoadSegment()) && FAILED(LoadSegment())) return 0;
  if (!InsertVolumeTool()) return 0;
  // Marks the segment as a standard MIDI file before its instruments are downloaded, since the
  // mark affects which instruments DirectMusic chooses.
  g_midi.segment->SetParam(GUID_StandardMIDIFile, kAllGroups, 0, 0, g_midi.performance);
  g_midi.segment->SetParam(GUID_Download, kAllGroups, 0, 0, g_midi.performance);
  return 1;
}

// Stops the music, unloads the instruments, takes the segment out of the loader and releases it,
// and frees the file bytes last because the segment was loaded from them. A failed stop or unload
// makes the result 0 but does not end the cleanup. With nothing loaded it returns 1.
int FreeMidi() {
  int result = 1;
  if (g_midiPort->HasSegment()) {
    if (FAILED(g_midiPort->StopAll())) result = 0;
    g_midiPort->ReleaseState();
    // HasSegment asks the port, which may be another one than DirectMusicPort, so the real segment
    // is tested separately before it is used.
    if (g_midi.segment) {
      if (FAILED(g_midi.segment->SetParam(GUID_Unload, kAllGroups, 0, 0, g_midi.performance))) result = 0;
      ReleaseInterface(g_midi.tool);
      IDirectMusicObject* object = nullptr;
      if (SUCCEEDED(g_midi.segment->QueryInterface(IID_IDirectMusicObject, reinterpret_cast<void**>(&object)))) {
        // The loader keeps track of the objects it has loaded, so it is told to let go of this one
        // as well as the reference held here.
        g_midi.loader->ReleaseObject(object);
        object->Release();
      }
      ReleaseInterface(g_midi.segment);
    }
  }
  if (g_midi.file_bytes) GlobalFree(g_midi.file_bytes);
  g_midi.file_bytes = nullptr;
  g_midi.file_size = 0;
  return result;
}

int PlayMidi(int) {
  // A new play cancels pending pauses, even when no segment is loaded; a later ResumeMidi then
  // does nothing.
  g_midi.pause_count = 0;
  if (!g_midiPort->HasSegment()) return 1;
  // Rewinds the start point and clears the offsets a pause left behind; otherwise the music would
  // begin where it was paused.
  StopMidi(0);
  g_midiPort->SetRepeats(Repeats());
  if (FAILED(g_midiPort->PlaySegment(DMUS_SEGF_BEAT))) return 0;
  if (g_midiPort->HasState()) {
    // The start time is read back because DMUS_SEGF_BEAT delays the start to the next beat, so it
    // is not the moment of the call.
    g_midiPort->GetStartTime(&g_midi.start_music_time);
    g_midiPort->MusicToReferenceTime(g_midi.start_music_time, &g_midi.start);
    g_midiPort->GetLength(&g_midi.segment_length);
    REFERENCE_TIME end = 0;
    // The length is converted as the difference between two points in time, because music time
    // depends on the tempo. A segment of 10 seconds gives 100,000,000 units.
    g_midiPort->MusicToReferenceTime(g_midi.start_music_time + g_midi.segment_length, &end);
    g_midi.length = end - g_midi.start;
  }
  return 1;
}

int StopMidi(int) {
  if (g_midiPort->HasSegment()) {
    // On failure the offsets and the start point stay as they were.
    if (FAILED(g_midiPort->StopAll())) return 0;
    g_midiPort->SetStartPoint(0);
    g_midiPort->ReleaseState();
  }
  g_midi.resume_point = 0;
  g_midi.elapsed = 0;
  return 1;
}

int PauseMidi() {
  // During a pause nothing is playing, so only the count rises and the next line returns. With no
  // pause pending and nothing playing, the count stays 0.
  if (g_midi.pause_count > 0) ++g_midi.pause_count;
  if (!IsMidiPlaying()) return 1;
  g_midi.pause_count = 1;
  if (FAILED(g_midiPort->StopAll())) return 0;
  REFERENCE_TIME now = 0;
  MUSIC_TIME music_now = 0;
  g_midiPort->GetTime(&now, &music_now);
  // Both offsets add up over several pauses, because start_music_time and start are set anew at
  // each resume and cover only the latest stretch.
  g_midi.resume_point += music_now - g_midi.start_music_time;
  g_midi.elapsed += now - g_midi.start;
  // A repeating segment may have wrapped: a start point must lie inside the segment.
  if (g_midi.repeat && g_midi.segment_length > 0) g_midi.resume_point %= g_midi.segment_length;
  g_midiPort->SetStartPoint(g_midi.resume_point);
  g_midiPort->ReleaseState();
  return 1;
}

int ResumeMidi() {
  if (g_midi.pause_count == 0) return 1;
  // Only the resume that brings the count to 0 restarts the music: after three pauses, the first
  // two resumes just count down.
  --g_midi.pause_count;
  if (g_midi.pause_count > 0 || !g_midiPort->HasSegment()) return 1;
  g_midiPort->SetRepeats(Repeats());
  if (FAILED(g_midiPort->PlaySegment(DMUS_SEGF_BEAT))) return 0;
  if (g_midiPort->HasState()) {
    // Only the start is read again. The resume point, the elapsed time and the length keep their
    // values, so the position goes on from the pause.
    g_midiPort->GetStartTime(&g_midi.start_music_time);
    g_midiPort->MusicToReferenceTime(g_midi.start_music_time, &g_midi.start);
  }
  return 1;
}

// IsPlaying answers S_FALSE for a stopped segment, which SUCCEEDED would accept, hence the
// comparison with S_OK.
int IsMidiPlaying() { return g_midiPort->HasSegment() && g_midiPort->IsPlaying() == S_OK ? 1 : 0; }

int GetMidiPosition() {
  if (!IsMidiPlaying()) return 0;
  REFERENCE_TIME now = 0;
  g_midiPort->GetTime(&now, nullptr);
  // With 3 seconds before a pause, 8 since the resume and a length of 10, the 11 seconds wrap to 1
  // and the result is 1000. While paused or stopped the function returns 0.
  REFERENCE_TIME position = g_midi.elapsed + now - g_midi.start;
  if (g_midi.length > 0) position %= g_midi.length;
  return static_cast<int>(position / 10000);
}

int SetMidiVolume(int percent) {
  // Values outside 0 to 100 are clamped. The volume lives in the tool of the loaded segment, so
  // without one the call changes nothing and still returns 1.
  if (g_midi.tool) g_midi.tool->SetVolume(g_midiPort, percent < 0 ? 0 : percent > 100 ? 100 : percent, 1);
  return 1;
}

int GetMidiVolume() { return g_midi.tool ? g_midi.tool->volume() : 0; }

int SetMidiRepeat(int repeat) {
  // Music already playing keeps its repeat count; the new value reaches the segment at the next
  // PlayMidi or ResumeMidi.
  g_midi.repeat = repeat;
  return 1;
}
