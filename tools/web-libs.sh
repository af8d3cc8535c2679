#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, freetype, SDL2_ttf, SDL2_mixer, SQLite) for
# WebAssembly from Debian's own source packages, into a prefix kept outside the source tree.
# The prefix is named after the libraries' versions, the compiler's and this script's, so a
# machine builds them once and a change to any of them builds a fresh prefix.
#
#   tools/web-libs.sh            builds what is missing, then prints the prefix
#   tools/web-libs.sh --print    prints the prefix it would use, building nothing
#
# Needs emscripten, tcl and dpkg-dev (tools/web.sh installs them), and apt's source entries
# (it adds them, from the machine's own apt entry, when they are missing and it runs as root).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sources=(libsdl2 freetype libsdl2-ttf libsdl2-mixer sqlite3)
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

say() { echo "web-libs: $*" >&2; }
die() {
  say "$*"
  exit 1
}

# apt knows a package's source only through a deb-src entry. The machine's own entries are
# copied as source entries into a file of their own, so no mirror is named here.
ensure_source_entries() {
  if apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; then
    return
  fi
  local system=/etc/apt/sources.list.d/debian.sources
  local ours=/etc/apt/sources.list.d/kestrune-keys-src.sources
  [ "$(id -u)" -eq 0 ] || die "apt has no source entries; as root, add 'deb-src' to the Types of $system"
  [ -f "$system" ] || die "no $system to copy the source entries from"
  say "adding apt source entries ($ours, copied from $system)"
  sed -e 's/^Types:.*/Types: deb-src/' "$system" >"$ours"
  apt-get update -qq
  apt-cache showsrc --only-source libsdl2 | grep -q '^Version:' ||
    die "apt still knows no source of libsdl2 after adding $ours"
}

source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}

emcc_version() {
  emcc --version | head -n 1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/'
}

command -v emcc >/dev/null || die "emcc not found (apt-get install emscripten)"
# emcc is a node program: Debian's node modules must be reachable whatever node is first on PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

ensure_source_entries
key="emcc$(emcc_version)"
for s in "${sources[@]}"; do
  v="$(source_version "$s")"
  [ -n "$v" ] || die "apt knows no version of the source package $s"
  key+="-${s}_${v//[:~]/.}"
done
recipe="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-10)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-keys"
prefix="$cache/web-libs-$(echo "$key" | sha256sum | cut -c1-16)-$recipe"

if [ "${1:-}" = "--print" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

command -v tclsh >/dev/null || die "tclsh not found (apt-get install tcl): SQLite's single-file source is made with it"
command -v dpkg-source >/dev/null || die "dpkg-source not found (apt-get install dpkg-dev)"

say "building into $prefix ($key)"
mkdir -p "$cache"
work="$(mktemp -d "$cache/web-libs-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
echo "$key" >"$prefix/versions.txt"

cd "$work"
# Only the unpacked sources are wanted; the download is checked against the archive's signed
# lists by apt itself.
apt-get source -qq --only-source "${sources[@]}" >fetch.log 2>&1 || {
  cat fetch.log >&2
  die "apt-get source failed"
}
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

configure() {  # configure SOURCE BUILD [cmake options...]
  local src="$1" build="$2"
  shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$build.configure.log" 2>&1 || {
    tail -n 40 "$build.configure.log" >&2
    die "configuring $(basename "$src") failed"
  }
}
build_install() {
  cmake --build "$1" -j "$jobs" >"$1.build.log" 2>&1 && cmake --install "$1" >>"$1.build.log" 2>&1 || {
    tail -n 40 "$1.build.log" >&2
    die "building $(basename "$1") failed"
  }
}

lib() {  # lib NAME SOURCE-DIR [cmake options...]
  local name="$1" src="$2"
  shift 2
  [ -n "$src" ] || die "no unpacked source for $name"
  local start=$SECONDS
  configure "$src" "$work/build-$name" "$@"
  build_install "$work/build-$name"
  say "$name built in $((SECONDS - start)) s"
}

lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
lib freetype "$(srcdir freetype)" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB

# SQLite's source package holds the split sources; its build makes the single-file form the
# game compiles (the host's compiler runs only the generators, nothing of it is linked).
start=$SECONDS
sqlite="$(srcdir sqlite3)"
[ -n "$sqlite" ] || die "no unpacked source for sqlite3"
mkdir -p build-sqlite
(cd build-sqlite && "$sqlite/configure" --disable-tcl >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) || {
  tail -n 40 build-sqlite/*.log >&2
  die "making SQLite's single-file source failed"
}
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
  -c build-sqlite/sqlite3.c -o build-sqlite/sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" build-sqlite/sqlite3.o
cp build-sqlite/sqlite3.h build-sqlite/sqlite3ext.h "$prefix/include/"
say "sqlite built in $((SECONDS - start)) s"

touch "$prefix/.complete"
echo "$prefix"
