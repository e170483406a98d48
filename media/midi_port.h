// The calls of the MIDI player on the DirectMusic performance, the loaded segment and the
// segment state of its play, as one small interface: the production form works on the
// COM objects, and a test can stand in for them.
#pragma once

#include <windows.h>

#include <dmusici.h>

class MidiPort {
 public:
  virtual bool HasSegment() = 0;
  // Performance.
  virtual HRESULT StopAll() = 0;
  virtual HRESULT PlaySegment(DWORD flags) = 0;  // keeps the new segment state
  virtual HRESULT IsPlaying() = 0;               // of the segment
  virtual HRESULT GetTime(REFERENCE_TIME* now, MUSIC_TIME* music_now) = 0;
  virtual HRESULT MusicToReferenceTime(MUSIC_TIME music, REFERENCE_TIME* reference) = 0;
  virtual HRESULT AllocPMsg(ULONG size, DMUS_PMSG** message) = 0;
  virtual HRESULT SendPMsg(DMUS_PMSG* message) = 0;
  virtual HRESULT FreePMsg(DMUS_PMSG* message) = 0;
  // Segment.
  virtual HRESULT GetLength(MUSIC_TIME* length) = 0;
  virtual HRESULT SetRepeats(DWORD repeats) = 0;
  virtual HRESULT SetStartPoint(MUSIC_TIME start) = 0;
  // Segment state of the last play.
  virtual bool HasState() = 0;
  virtual HRESULT GetStartTime(MUSIC_TIME* start) = 0;
  virtual void ReleaseState() = 0;

 protected:
  ~MidiPort() = default;
};

// The DirectMusic objects unless a test put its own port here.
extern MidiPort* g_midiPort;
