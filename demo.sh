#!/usr/bin/env bash
# Builds the runtime and runs the demo game of examples/demo in a window: on your display
# when there is one, else on a private Xvfb display, saving a screenshot to a file it names.
# Installs what is missing first (Debian 12; as root or with sudo).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
bash scripts/setup.sh
source scripts/build.sh
mkdir -p build
game_build "$top/build" >build/build.log 2>&1 || { tail -n 40 build/build.log; exit 1; }
printf '\033[1m[demo]\033[0m built build/bin/game.exe\n'

# The runtime writes its settings back at exit: run a copy of the game folder.
run="$top/build/demo"
rm -rf "$run"
cp -r examples/demo "$run"
# Game files are Shift_JIS (code page 932); the repository keeps them in UTF-8.
find "$run" -type f \( -name '*.c' -o -name '*.h' -o -name '*.cfg' \) | while read -r f; do
  iconv -f UTF-8 -t CP932 "$f" >"$f.sjis" && mv "$f.sjis" "$f"
done
cp build/bin/game.exe "$run/"
cp build/script/builtins.h "$run/game/"
# The sounds, written by the demo's own tool.
make_sounds() { wine build/bin/demo_sounds.exe "Z:$run" </dev/null >"$top/build/demo-sounds.log" 2>&1; }

source scripts/wine-env.sh
if [ -n "${DISPLAY:-}" ] && xwd -root -silent -display "$DISPLAY" >/dev/null 2>&1; then
  # The user's display: Wine's prefix and code page are still our own.
  export WINEPREFIX="$top/build/wine-demo" WINEARCH=win32 WINEDEBUG=-all
  { export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8; } 2>/dev/null
  make_sounds
  printf '\033[1m[demo]\033[0m starting the demo on %s (close its window to end)\n' "$DISPLAY"
  cd "$run" && wine game.exe
  exit 0
fi

trap wine_env_stop EXIT
wine_env_start "$top/build"
make_sounds
printf '\033[1m[demo]\033[0m no display: running the demo on a private Xvfb display\n'
(cd "$run" && exec wine game.exe) </dev/null >"$top/build/demo.log" 2>&1 &
game=$!
sleep "${DEMO_SECONDS:-3}"
shot="$top/demo-screenshot.png"
xwd -root -silent -display "$DISPLAY" | convert xwd:- "$shot"
if kill -0 "$game" 2>/dev/null; then wineserver -k >/dev/null 2>&1 || true; fi
wait "$game" 2>/dev/null || true
printf '\033[1m[demo]\033[0m screenshot of the running demo saved to %s\n' "$shot"
