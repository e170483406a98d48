// The state of the movie and music player.
#pragma once

#include <windows.h>

#include <dshow.h>

#include <cstdint>

struct MediaState {
  char name[260];  // the open file, kept for reopening after a display-mode switch
  IGraphBuilder* graph;
  IMediaControl* control;
  IMediaEventEx* events;
  IVideoWindow* window;
  IMediaPosition* position;
  IBasicAudio* audio;
  IBasicVideo* video;
  RECT target;  // in screen-plane coordinates; all zero is the whole game screen
  int32_t audio_only;
  int32_t playing;
  int32_t repeat;
  int32_t pause_count;
  REFTIME stop_time;       // taken when the file is opened
  REFTIME start_position;
  int32_t volume;  // hundredths of a decibel, kept across files; 0 is full
  // Around a display-mode switch.
  int32_t suspended;
  int32_t suspended_playing;
  int32_t suspended_pause_count;
  REFTIME suspended_position;
};
extern MediaState g_media;
