// In-process answering of modal message boxes: a thread that waits for a box of this
// process with the given caption, records its text, runs an optional action while the box
// is open, and presses one of its buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

class BoxAnswerer {
 public:
  BoxAnswerer(const char* caption, int button, std::function<void()> while_open = {});
  ~BoxAnswerer();  // waits for the thread
  // Whether a box appeared, and its message text.
  bool answered() const { return answered_; }
  const std::string& text() const { return text_; }
  void Join();

 private:
  std::thread thread_;
  bool answered_ = false;
  std::string text_;
};
