// The script runtime's start and stop: everything that scripts can hold is made ready at
// the start and freed at the stop, in fixed orders.
#include "script/vm/script_host.h"

#include "graphics/effects/effect_grid.h"
#include "graphics/planes/fonts.h"
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/sprites.h"
#include "host/dll_table.h"
#include "host/files/pack_table.h"
#include "media/cd_audio.h"
#include "media/midi.h"
#include "media/movie.h"
#include "media/sound.h"
#include "net/network.h"
#include "p3d/p3d.h"
#include "script/builtins/cursor_builtins.h"
#include "script/builtins/dispatcher.h"
#include "script/builtins/gui_requests.h"
#include "script/builtins/regex_builtins.h"
#include "script/builtins/system_file.h"
#include "script/compiler/compiler.h"
#include "script/vm/interpreter.h"

int InitScript() {
  UninitScript();
  ClearExportTable();  // later compiles start without exports
  CreateBuiltinLock();
  InstallScriptWndProc();
  InitDlls();
  InitGraphics();
  InitFonts();
  InitPacks();
  InitSprites(-1);
  InitRegex();
  SetTrapHandler(CallBuiltin, EndBuiltinSlice);
  return 1;
}

int UninitScript() {
  FreeAllSprites();
  CloseMedia();
  FreeSound(-1);
  FreeMidi();
  StopCdWithFade(0);
  CloseNetwork();
  UninitRegex();
  CloseAllPacks();
  FreeFonts();
  ShutdownGraphics();
  FreeAllDlls();
  Shutdown3D();
  for (EffectGrid*& grid : g_effectGrids) {
    DeleteEffectGrid(grid);
    grid = nullptr;
  }
  RemoveScriptWndProc();
  // Without the builtin lock no builtin can run: traps only end the slice again.
  SetTrapHandler(nullptr);
  DeleteBuiltinLock();
  WriteBackSystemFile();
  // A cursor confined by cur_clip would otherwise stay confined after the game.
  ReleaseCursorClip();
  return 1;
}
