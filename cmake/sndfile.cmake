# SPDX-License-Identifier: GPL-3.0-or-later
# libsndfile as the target sorvik_sndfile: Debian's package natively; for
# mingw-w64 the static libraries scripts/build-mingw-sndfile.sh cross-builds
# (with FLAC, Ogg, Vorbis and Opus, without MPEG) into the cache.
include_guard(GLOBAL)

add_library(sorvik_sndfile INTERFACE)
if(WIN32)
  set(SORVIK_MINGW_SNDFILE "${CMAKE_SOURCE_DIR}/.cache/mingw-sndfile/prefix" CACHE PATH
    "libsndfile and its codecs cross-built for mingw-w64")
  if(NOT EXISTS "${SORVIK_MINGW_SNDFILE}/lib/libsndfile.a")
    message(FATAL_ERROR "libsndfile for mingw-w64 not found in ${SORVIK_MINGW_SNDFILE}: run scripts/bootstrap.sh (or make)")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${SORVIK_MINGW_SNDFILE})
  set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
  find_package(SndFile 1.2 CONFIG REQUIRED)
  target_link_libraries(sorvik_sndfile INTERFACE SndFile::sndfile)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
  target_link_libraries(sorvik_sndfile INTERFACE PkgConfig::SNDFILE)
endif()
