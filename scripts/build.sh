# Sourced by the test and demo commands: configures and builds the Windows programs.
#   game_build BUILD_DIR
game_build() {
  local build=$1 top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  printf '\033[1m[build]\033[0m building the Windows programs in %s\n' "$build"
  local deps=${GAME_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/game-runtime/deps}
  mkdir -p "$build"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
    -DGAME_THIRD_PARTY_PREFIX="$deps/mingw" >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; return 1; }
  cmake --build "$build" -j "$(nproc)"
}
