#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds libsndfile for sorvik-render.exe with mingw-w64, as static
# libraries, from Debian's source packages on the machine's own Debian mirror:
# libogg, libvorbis, opus and flac first (libsndfile reads FLAC only with all
# of its Xiph codecs), then libsndfile itself, without its MPEG codecs. Each
# tarball is checked against its pinned sha256 and Debian's patches are
# applied. The result lands in a git-ignored cache; a second run finds the
# stamp and does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${SORVIK_CACHE:-$root/.cache}
here=$cache/mingw-sndfile
prefix=$here/prefix

# package | pool folder | upstream version | Debian revision | orig suffix | orig sha256 | debian sha256
packages=(
  "libogg|libo/libogg|1.3.5|3|tar.xz|c4d91be36fc8e54deae7575241e03f4211eb102afb3fc0775fbbc1b740016705|980cc7c95d72d2a9c56cf9d602b8296c6551528890f28fee6769b801ea0e54f3"
  "libvorbis|libv/libvorbis|1.3.7|1|tar.gz|0e982409a9c3fc82ee06e08205b1355e5c6aa4c36bca58146ef399621b0ce5ab|c5c40944a3fc1cdd1ce019ef21f580ce5ed3b9f30e0cba7b3d859e8d9fea631f"
  "opus|o/opus|1.3.1|3|tar.gz|65b58e1e25b2a114157014736a3d9dfeaad8d41be1c8179866f144a2fb44ff9d|f4a145f0d5b9140106396fc0b0c515b1c3abd59f2aa5fb62b36b69886aa411bc"
  "flac|f/flac|1.4.2+ds|2|tar.xz|47274ac8fcb1f0e6caa91d29f943925d7a40c0a3f6357c3275773bdb1ee46638|8e3132e8e4a6e459c5a360c8a7e85c2aa6e2a0612687ef124ff65bcae82e90d8"
  "libsndfile|libs/libsndfile|1.2.0|1+deb12u1|tar.gz|62dc4e2bcd45f6f0e89cbc3522cc90eb174dca0eef0a0d19ead289833b390cd7|77b8c1c5fc6d110f08535ccb76f65c284a441e544a0698e3dee65c5bda882eee"
)

# What each one is configured with besides a static release build.
options_for() {
  case $1 in
    libogg) echo "-DINSTALL_DOCS=OFF" ;;
    libvorbis) echo "" ;;
    opus) echo "-DOPUS_STACK_PROTECTOR=OFF -DOPUS_BUILD_PROGRAMS=OFF -DOPUS_BUILD_TESTING=OFF" ;;
    flac) echo "-DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF
                -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF" ;;
    libsndfile) echo "-DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF
                      -DENABLE_MPEG=OFF -DENABLE_EXTERNAL_LIBS=ON -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON" ;;
  esac
}

# The stamp names every tarball, so a new version or checksum builds anew.
stamp=$prefix/.sorvik-$(printf '%s\n' "${packages[@]}" | sha256sum | cut -c1-16)
[ -f "$stamp" ] && exit 0

mkdir -p "$here"
# Work trees share the cache: one build at a time, and the second finds it done.
exec 9>"$here/.lock"
flock 9
[ -f "$stamp" ] && exit 0

downloads=$here/downloads
fetch() {  # POOL_FOLDER FILE SHA256
  "$root/scripts/fetch-debian-source.sh" "$1" "$2" "$3" "$downloads"
}

# Debian's source: the upstream tarball with the package's patch series on top.
unpack() {  # NAME POOL VERSION REVISION SUFFIX ORIG_SHA DEBIAN_SHA -> source folder
  local name=$1 folder=$2 version=$3 revision=$4 suffix=$5
  local orig=${name}_$version.orig.$suffix debian=${name}_$version-$revision.debian.tar.xz
  fetch "$folder" "$orig" "$6"
  fetch "$folder" "$debian" "$7"
  local src=$work/src/$name
  mkdir -p "$src"
  tar -xf "$downloads/$orig" --strip-components=1 -C "$src"
  tar -xf "$downloads/$debian" -C "$src"
  if [ -f "$src/debian/patches/series" ]; then
    grep -vE '^\s*(#|$)' "$src/debian/patches/series" | while read -r patch _; do
      patch -d "$src" -p1 -s <"$src/debian/patches/$patch"
    done
  fi
}

work=$here/work
rm -rf "$work" "$prefix"
mkdir -p "$work"
# The compilers of cmake/mingw-w64.cmake, without its wine emulator: these
# builds run nothing they make.
toolchain=$work/toolchain.cmake
cat >"$toolchain" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE

started=$(date +%s)
for entry in "${packages[@]}"; do
  IFS='|' read -r name folder version revision suffix orig_sum debian_sum <<<"$entry"
  echo "build-mingw-sndfile: $name $version-$revision"
  unpack "$name" "$folder" "$version" "$revision" "$suffix" "$orig_sum" "$debian_sum"
  # opus 1.3.1's tarball lacks the file that only picks a default build
  # type; the build type is given below anyway.
  [ "$name" != opus ] || : >"$work/src/opus/opus_buildtype.cmake"
  # shellcheck disable=SC2046
  cmake -S "$work/src/$name" -B "$work/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    $(options_for "$name") >"$work/$name-configure.log" 2>&1 \
    || { cat "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j "$(nproc)" >"$work/$name-build.log" 2>&1 \
    || { tail -n 40 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/build/$name" >/dev/null
done

# Only a whole build gets the stamp: an interrupted one starts over.
touch "$stamp"
rm -rf "$work"
echo "build-mingw-sndfile: libsndfile for mingw-w64 ready in $prefix ($(($(date +%s) - started)) s)"
