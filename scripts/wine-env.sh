# Sourced by the test and demo commands: a headless Wine of our own inside the build tree.
#   wine_env_start BUILD_DIR   exports the Wine variables, starts Xvfb and a persistent wineserver
#   wine_env_stop              stops both again (also called on exit by the callers' traps)
# Code page 932 as on a Japanese system, no debug output, an ALSA null device for DirectSound
# and a PulseAudio null sink for the tests that need sound in real time.

wine_env_start() {
  local build=$1
  export WINEPREFIX="$build/wine" WINEARCH=win32 WINEDEBUG=-all
  { export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8; } 2>/dev/null
  # Wine names Unix files in the locale's character set: without an installed ja_JP.UTF-8
  # locale that is ASCII and no Japanese file name can be made. Build one for this tree.
  if [ ! -d "$build/locale/ja_JP.UTF-8" ] && command -v localedef >/dev/null; then
    mkdir -p "$build/locale"
    localedef -i ja_JP -f UTF-8 "$build/locale/ja_JP.UTF-8" >/dev/null 2>&1 || true
  fi
  export LOCPATH="$build/locale"
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # DirectSound needs a sound device: a plug over ALSA's null PCM plays silently.
  mkdir -p "$build/wine-home"
  cat >"$build/wine-home/asound.conf" <<'ALSA'
</usr/share/alsa/alsa.conf>
pcm.!default { type plug slave.pcm "null" }
ALSA
  export ALSA_CONFIG_PATH="$build/wine-home/asound.conf"
  # Real-time sound for the tests that time streams: a PulseAudio server of our own with a
  # null sink, which those tests reach through PULSE_SERVER (the others stay on ALSA).
  WINE_ENV_PULSE=
  if command -v pulseaudio >/dev/null; then
    rm -rf "$build/pulse"
    mkdir -p "$build/pulse"
    HOME="$build/pulse" XDG_RUNTIME_DIR="$build/pulse" setsid pulseaudio --daemonize=no \
      --exit-idle-time=-1 -n --use-pid-file=no --disallow-exit \
      -L "module-null-sink sink_name=test rate=48000" \
      -L "module-native-protocol-unix socket=$build/pulse/pulse.sock auth-anonymous=1" \
      </dev/null >"$build/pulse.log" 2>&1 &
    WINE_ENV_PULSE=$!
  fi

  # Our own display: Xvfb picks a free number itself and writes it to the file, so that
  # several builds can start their displays at the same moment.
  rm -f "$build/xvfb.display"
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    3>"$build/xvfb.display" </dev/null >"$build/xvfb.log" 2>&1 &
  WINE_ENV_XVFB=$!
  local i n=
  for i in $(seq 1 200); do
    n=$(tr -dc 0-9 <"$build/xvfb.display" 2>/dev/null || true)
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  [ -n "$n" ] || { echo "Xvfb did not start; see $build/xvfb.log" >&2; return 1; }
  export DISPLAY=":$n"

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    printf '\033[1m[wine]\033[0m creating the Wine prefix (once, about 15 s)\n'
    wineboot -i </dev/null >"$build/wineboot.log" 2>&1 || true
    wineserver -w
  fi
  setsid wineserver -p </dev/null >"$build/wineserver.log" 2>&1 &
  sleep 0.2
  # With no window manager on the display, Wine waits 2 s for one to withdraw every
  # managed window it destroys; unmanaged windows are destroyed at once.
  if [ ! -f "$WINEPREFIX/.unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 \
      && touch "$WINEPREFIX/.unmanaged"
  fi
  # My Documents is a folder of the build tree (Wine links it to the home folder), so that
  # the tests of the settings chain and of configure never write into the user's home.
  mkdir -p "$build/documents"
  if [ ! -f "$WINEPREFIX/.documents" ]; then
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
      /v Personal /t REG_EXPAND_SZ /d "Z:${build//\//\\}\\documents" /f </dev/null >/dev/null 2>&1 \
      && touch "$WINEPREFIX/.documents"
  fi
  # Start Wine's own long-lived services (services.exe, winedevice, explorer) now, with
  # their output in a log: started by the first test instead, they would inherit that
  # test's output pipe and keep CTest waiting for it to close.
  setsid wine cmd /c exit </dev/null >"$build/wine-services.log" 2>&1 || true
  if [ -n "$WINE_ENV_PULSE" ]; then
    for i in $(seq 1 100); do [ -S "$build/pulse/pulse.sock" ] && break; sleep 0.05; done
  fi
}

wine_env_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "${WINE_ENV_PULSE:-}" ]; then
    kill "$WINE_ENV_PULSE" >/dev/null 2>&1 || true
    wait "$WINE_ENV_PULSE" 2>/dev/null || true
    WINE_ENV_PULSE=
  fi
  if [ -n "${WINE_ENV_XVFB:-}" ]; then
    kill "$WINE_ENV_XVFB" >/dev/null 2>&1 || true
    wait "$WINE_ENV_XVFB" 2>/dev/null || true
    WINE_ENV_XVFB=
  fi
}
