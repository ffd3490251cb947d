# SPDX-License-Identifier: GPL-3.0-or-later
# The VST 3 SDK's validator, moduleinfotool and editorhost, built by the
# SDK's own CMake (through the small project in sdk-tools/) as an external
# project: once per build folder, with the same compilers or toolchain file as
# this build, so the Windows build gets Windows programs that run under wine.
#
# Sets, for the rest of the build:
#   SORVIK_VALIDATOR       path of the validator executable
#   SORVIK_MODULEINFOTOOL  path of the moduleinfotool executable
#   SORVIK_EDITORHOST      path of the SDK's editor host
#   sorvik_sdk_tools       the target that builds them: depend on it. Left out
#                          of `all`, so a build folder with no checks that
#                          need the tools does not build them.
include_guard(GLOBAL)
include(ExternalProject)

set(SORVIK_SDK_TOOLS_JOBS 2 CACHE STRING "Parallel jobs for building the SDK's validator, moduleinfotool and editorhost")

set(_sdk_tools_dir ${CMAKE_BINARY_DIR}/sdk-tools)
set(SORVIK_VALIDATOR ${_sdk_tools_dir}/bin/validator${CMAKE_EXECUTABLE_SUFFIX})
set(SORVIK_MODULEINFOTOOL ${_sdk_tools_dir}/bin/moduleinfotool${CMAKE_EXECUTABLE_SUFFIX})
set(SORVIK_EDITORHOST ${_sdk_tools_dir}/bin/editorhost${CMAKE_EXECUTABLE_SUFFIX})

set(_sdk_tools_args
  -DCMAKE_BUILD_TYPE=Release
  -DSORVIK_SDK_DIR=${SORVIK_SDK_DIR})
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND _sdk_tools_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
else()
  list(APPEND _sdk_tools_args
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
endif()

# A fresh SDK (a new version fetched into the cache) reconfigures the tools.
file(GLOB _sdk_stamp "${SORVIK_SDK_DIR}/.sorvik-sdk-*")

ExternalProject_Add(sorvik_sdk_tools
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/sdk-tools
  BINARY_DIR ${_sdk_tools_dir}
  STAMP_DIR ${_sdk_tools_dir}/stamp
  TMP_DIR ${_sdk_tools_dir}/tmp
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS ${_sdk_tools_args}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${SORVIK_SDK_TOOLS_JOBS}
  INSTALL_COMMAND ""
  EXCLUDE_FROM_ALL TRUE
  BUILD_BYPRODUCTS ${SORVIK_VALIDATOR} ${SORVIK_MODULEINFOTOOL} ${SORVIK_EDITORHOST}
  # Quiet unless it fails: the logs stay in the stamp folder.
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)
if(_sdk_stamp)
  ExternalProject_Add_StepDependencies(sorvik_sdk_tools configure ${_sdk_stamp})
endif()
