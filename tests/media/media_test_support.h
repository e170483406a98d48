// Helpers of the media tests: test media made by ffmpeg, a message pump, and a catcher of
// the error boxes that the players show on the test thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Starts a program of the build machine by its Unix path (without waiting for it).
void RunHostProgram(const std::string& command_line);

// Makes a file with ffmpeg from its arguments (inputs and codecs) into the media test
// folder, once per run, and returns its Windows path.
std::string MakeMedia(const std::string& name, const std::string& ffmpeg_arguments);

// Dispatches the thread's messages until the condition holds or the time is up; whether
// it held.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms);
void Pump(DWORD ms);

// While it lives, error boxes that open on this thread are closed and their texts kept.
class ErrorBoxCatcher {
 public:
  ErrorBoxCatcher();
  ~ErrorBoxCatcher();
  const std::string& texts() const;  // every caught text, each followed by "\n"
};
