# SPDX-License-Identifier: GPL-3.0-or-later
# The parts of the VST 3 SDK that Sorvik uses, compiled into one static
# library per toolchain. The SDK's own CMake builds samples we do not want and
# does not cross-compile cleanly, so the list lives here.
set(SORVIK_SDK_DIR "${CMAKE_SOURCE_DIR}/.cache/vst3sdk" CACHE PATH "VST 3 SDK root")
if(NOT EXISTS "${SORVIK_SDK_DIR}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST 3 SDK not found in ${SORVIK_SDK_DIR}: run scripts/bootstrap.sh (or make)")
endif()

set(sdk ${SORVIK_SDK_DIR})
set(SORVIK_SDK_SOURCES
  ${sdk}/base/source/baseiids.cpp
  ${sdk}/base/source/fbuffer.cpp
  ${sdk}/base/source/fdebug.cpp
  ${sdk}/base/source/fobject.cpp
  ${sdk}/base/source/fstreamer.cpp
  ${sdk}/base/source/fstring.cpp
  ${sdk}/base/source/updatehandler.cpp
  ${sdk}/base/thread/source/flock.cpp
  ${sdk}/pluginterfaces/base/coreiids.cpp
  ${sdk}/pluginterfaces/base/funknown.cpp
  ${sdk}/pluginterfaces/base/ustring.cpp
  ${sdk}/public.sdk/source/common/commoniids.cpp
  ${sdk}/public.sdk/source/common/pluginview.cpp
  ${sdk}/public.sdk/source/main/pluginfactory.cpp
  ${sdk}/public.sdk/source/vst/vstaudioeffect.cpp
  ${sdk}/public.sdk/source/vst/vstbus.cpp
  ${sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${sdk}/public.sdk/source/vst/vstparameters.cpp
  ${sdk}/public.sdk/source/vst/vstpresetfile.cpp
)
if(NOT WIN32)
  list(APPEND SORVIK_SDK_SOURCES ${sdk}/base/source/timer.cpp)
endif()

add_library(vst3sdk STATIC ${SORVIK_SDK_SOURCES})
target_include_directories(vst3sdk SYSTEM PUBLIC ${sdk})
target_compile_features(vst3sdk PUBLIC cxx_std_20)
target_compile_definitions(vst3sdk PUBLIC
  $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>
  $<$<BOOL:${WIN32}>:UNICODE;_UNICODE>)
# Third-party code: build it quietly.
target_compile_options(vst3sdk PRIVATE -w)
set_target_properties(vst3sdk PROPERTIES POSITION_INDEPENDENT_CODE ON)
if(WIN32)
  target_link_libraries(vst3sdk PUBLIC ole32 uuid)
else()
  target_link_libraries(vst3sdk PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endif()

# Module entry points: linked into the plug-in itself, not into tests. The
# SDK's moduleinit.cpp is left out on purpose: Sorvik brings its own
# InitModule/DeinitModule.
if(WIN32)
  set(SORVIK_SDK_MAIN ${sdk}/public.sdk/source/main/dllmain.cpp)
else()
  set(SORVIK_SDK_MAIN ${sdk}/public.sdk/source/main/linuxmain.cpp)
endif()

# The SDK's hosting helpers, for the test hosts.
add_library(vst3sdk_hosting STATIC
  ${sdk}/public.sdk/source/common/memorystream.cpp
  ${sdk}/public.sdk/source/vst/hosting/eventlist.cpp
  ${sdk}/public.sdk/source/vst/hosting/parameterchanges.cpp
  ${sdk}/public.sdk/source/vst/hosting/processdata.cpp
)
target_link_libraries(vst3sdk_hosting PUBLIC vst3sdk)
target_compile_options(vst3sdk_hosting PRIVATE -w)
