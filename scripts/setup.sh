#!/usr/bin/env bash
# Installs everything the build needs on a Debian 12 machine and cross-builds the
# third-party libraries into a cache folder. Safe to run again: finished steps are skipped.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
# The cross-built libraries live in a cache folder outside the source tree, shared by every
# checkout of the user.
deps=${GAME_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/game-runtime/deps}
say() { printf '\033[1m[setup]\033[0m %s\n' "$*"; }

# One setup at a time among all the checkouts that share the cache: a second one waits,
# then finds the work done. Programs that setup starts get the lock's descriptor closed
# (9>&-), so that nothing they leave running can hold it.
mkdir -p "$deps"
exec 9>"$deps/.setup.lock"
flock 9

SUDO=
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

packages=(
  g++-mingw-w64-i686-posix libz-mingw-w64-dev
  cmake ninja-build make pkg-config dpkg-dev xz-utils
  wine wine32:i386 xvfb x11-apps imagemagick xdotool
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libasound2-plugins:i386
  fonts-ipafont-gothic fonts-ipafont-mincho
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 gstreamer1.0-libav:i386
  gstreamer1.0-plugins-bad:i386 gstreamer1.0-plugins-ugly:i386 ffmpeg
  locales
  python3
  googletest
  clang libclang-rt-14-dev gcc-multilib g++-multilib
  libpixman-1-dev:i386
  libvorbis-dev:i386 pulseaudio
  libosmesa6-dev:i386
  libpng-dev:i386 libjpeg62-turbo-dev:i386 zlib1g-dev:i386
)

missing=()
if ! dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
  say "adding the i386 architecture"
  $SUDO dpkg --add-architecture i386 9>&-
  missing=("${packages[@]}")
else
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
fi

src_list=/etc/apt/sources.list.d/debian-src.sources
need_src=0
[ -f "$src_list" ] || need_src=1

if [ "${#missing[@]}" -gt 0 ] || [ "$need_src" = 1 ]; then
  if [ "$need_src" = 1 ]; then
    say "adding the Debian source archive"
    # The first stanza of the main list, as deb-src (the security archive serves no sources here).
    awk 'BEGIN{RS="";ORS="\n\n"} NR==1{print}' /etc/apt/sources.list.d/debian.sources \
      | sed -e 's/^Types:.*/Types: deb-src/' -e '/^#/d' | $SUDO tee "$src_list" >/dev/null 9>&-
  fi
  say "apt-get update"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq 9>&-
  if [ "${#missing[@]}" -gt 0 ]; then
    say "installing ${#missing[@]} packages: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 9>&-
  fi
fi

# ---------------------------------------------------------------- third-party libraries
prefix=$deps/mingw
stamp=$prefix/.complete
# libvorbis trusts a codebook's dimension, which a damaged file can set to 0: its residue
# decoder divides by it (a division fault that would end the game), and a book of vectors
# without a dimension sends it into an endless loop while it opens the file. Its sources
# get two guards: such a residue block decodes as an empty one, and such a book makes the
# file fail to open. A cache made before the guards rebuilds libvorbis alone.
guarded=$prefix/.vorbis-guarded-2
if [ -f "$stamp" ] && [ -f "$guarded" ]; then
  say "third-party libraries are ready in $prefix"
  exit 0
fi
src=$deps/src
mkdir -p "$src" "$prefix"
cd "$src"
for pkg in libpng1.6 libjpeg-turbo libonig libogg libvorbis; do
  if ! ls "$src"/*.orig.tar.* 2>/dev/null | grep -q "/${pkg%1.6}[0-9._-]*\|/${pkg}_"; then
    apt-get source --download-only "$pkg" >/dev/null 2>&1 9>&- || { say "apt-get source $pkg failed"; exit 1; }
  fi
done

unpack() {  # unpack the .orig tarball whose name starts with $1_ into folder $2
  local tarball
  tarball=$(ls "$src"/"$1"_*.orig.tar.* | grep -v '\.asc$' | head -n 1)
  rm -rf "$src/$2"; mkdir -p "$src/$2"
  tar -xf "$tarball" -C "$src/$2" --strip-components=1
}

# Installs the build folder $1 into a stage beside it, then moves the staged files into
# $prefix one by one; each move is a rename within the cache, so that a checkout linking at
# that moment sees the old file or the new one, never half of one.
publish() {
  local stage=$src/$1/_stage file
  rm -rf "$stage"
  DESTDIR=$stage cmake --install "$src/$1/_build" || return 1
  (cd "$stage$prefix" && find . ! -type d) | while IFS= read -r file; do
    mkdir -p "$prefix/${file%/*}" && mv -f "$stage$prefix/$file" "$prefix/$file" || exit 1
  done
}

toolchain=$top/cmake/mingw-i686.cmake
jobs=$(nproc)
build() {  # build folder $1 with extra CMake arguments
  local dir=$1; shift
  cmake -S "$src/$dir" -B "$src/$dir/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-msse2 -mfpmath=sse" "$@" >"$src/$dir.log" 2>&1 9>&- \
    && cmake --build "$src/$dir/_build" -j "$jobs" >>"$src/$dir.log" 2>&1 9>&- \
    && publish "$dir" >>"$src/$dir.log" 2>&1 9>&- \
    || { say "building $dir failed; see $src/$dir.log"; tail -n 30 "$src/$dir.log"; exit 1; }
  say "built $dir"
}

# The guards, in place (each edit replaces the file by a rename): the native fuzz build
# compiles these sources too. A second run finds them applied.
guard_vorbis() {
  local lib=$src/libvorbis/lib
  sed -i 's/^  if(n>0){$/  if(n>0 \&\& partitions_per_word>0){/' "$lib/res0.c"
  sed -i 's/^    if(s->q_sequencep==-1)goto _eofout;$/    if(s->q_sequencep==-1 || s->dim<1)goto _eofout;/' "$lib/codebook.c"
  [ "$(grep -c 'if(n>0 && partitions_per_word>0){' "$lib/res0.c")" = 2 ] \
    && [ "$(grep -c 'if(s->q_sequencep==-1 || s->dim<1)goto _eofout;' "$lib/codebook.c")" = 1 ] \
    || { say "the guards do not fit this libvorbis: see scripts/setup.sh"; exit 1; }
}

if [ ! -f "$stamp" ]; then
  say "cross-building libpng, libjpeg-turbo, oniguruma, libogg and libvorbis into $prefix"
  unpack libpng1.6 libpng;            build libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  unpack libjpeg-turbo libjpeg-turbo; build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  unpack libonig onig;                build onig -DBUILD_SHARED_LIBS=OFF -DBUILD_TEST=OFF
  unpack libogg libogg;               build libogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
  unpack libvorbis libvorbis
else
  say "rebuilding libvorbis with its guards into $prefix"
  [ -f "$src/libvorbis/lib/res0.c" ] || unpack libvorbis libvorbis
fi
guard_vorbis; build libvorbis -DBUILD_SHARED_LIBS=OFF
touch "$guarded" "$stamp"
say "third-party libraries are ready"
