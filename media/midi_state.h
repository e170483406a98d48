// The state of the MIDI player.
#pragma once

#include <windows.h>

#include <dmusici.h>

#include <cstdint>

class CDxMusicMessageTrapTool;

struct MidiState {
  MUSIC_TIME start_music_time;  // the segment state's start
  MUSIC_TIME segment_length;
  int32_t pause_count;
  MUSIC_TIME resume_point;  // the start point for the play after a pause
  int32_t repeat;
  // In units of 100 ns: time played before the last pause, the segment's length, and the
  // reference time of the current start.
  REFERENCE_TIME elapsed;
  REFERENCE_TIME length;
  REFERENCE_TIME start;
  IDirectMusic* music;
  IDirectMusicPerformance* performance;
  IDirectMusicLoader* loader;
  IDirectMusicSegment* segment;
  IDirectMusicSegmentState* state;
  CDxMusicMessageTrapTool* tool;
  HGLOBAL file_bytes;  // the MIDI file, kept while the segment lives
  int32_t file_size;
};
extern MidiState g_midi;
