// The entry point of the game runtime.
#include <windows.h>

#include "host/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
  return RunGame(instance, show_command);
}
