// Native test builds have no message box: ShowErrorMessage records each message here, so
// that tests of the portable cores can check what would have been shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NativeMessage {
  uint32_t level;
  std::string text;  // formatted as the runtime formats it, cut to 255 bytes
};

// Every message since the last ClearNativeMessages, oldest first.
const std::vector<NativeMessage>& NativeMessages();
void ClearNativeMessages();
