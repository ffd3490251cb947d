# SPDX-License-Identifier: GPL-3.0-or-later
# sorvik_bundle_snapshots(<module target> <out var>)
#
# The bundle's snapshot images, which hosts show for the plug-in before they
# open it: <bundle>/Contents/Resources/Snapshots/<processor class ID>_snapshot.png
# and _snapshot_<N>.0x.png for a screen at N times the pixels, the faceplate
# in its default look at the default values, drawn through Cairo by
# sorvik-snapshot while the bundle is built. Sets <out var> to the images,
# for the steps that read the bundle's resources (moduleinfo.json), and adds
# the test <target>_snapshots (scripts/check-snapshots.sh).
#
# A native build draws them with its own sorvik-snapshot. A Windows build
# cannot run native code of its own, so it builds sorvik-snapshot once more
# for the build machine: this source tree configured with the host's
# compilers in <build>/snapshot-host, of which only that program is built.
include_guard(GLOBAL)
include(ExternalProject)

# The scales drawn. A host picks the image that fits the screen's.
set(SORVIK_SNAPSHOT_SCALES 1 2)

# The processor's class ID as hosts print it: its four 32-bit words as
# upper-case hex, read from the one place it is written.
function(_sorvik_processor_class_text out)
  set(ids ${CMAKE_SOURCE_DIR}/source/params/ids.cpp)
  file(STRINGS ${ids} line REGEX "FUID processorID\\(")
  set(word "0x([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])")
  if(NOT line MATCHES "processorID\\(${word}, *${word}, *${word}, *${word}\\)")
    message(FATAL_ERROR "No processorID(0x........, ...) of four 8-digit words in ${ids}")
  endif()
  string(TOUPPER "${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_4}" text)
  set(${out} ${text} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ids})
endfunction()

# The program that draws them, and what a step that runs it depends on.
function(_sorvik_snapshot_tool tool_var depends_var)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${tool_var} $<TARGET_FILE:sorvik-snapshot> PARENT_SCOPE)
    set(${depends_var} sorvik-snapshot PARENT_SCOPE)
    return()
  endif()
  find_program(SORVIK_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_program(SORVIK_HOST_CC NAMES cc gcc clang NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(host ${CMAKE_BINARY_DIR}/snapshot-host)
  set(tool ${host}/tools/snapshot/sorvik-snapshot)
  if(NOT TARGET sorvik_snapshot_host)
    ExternalProject_Add(sorvik_snapshot_host
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${host}
      STAMP_DIR ${host}/stamp
      TMP_DIR ${host}/tmp
      CMAKE_GENERATOR ${CMAKE_GENERATOR}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${SORVIK_HOST_CC}
                 -DCMAKE_CXX_COMPILER=${SORVIK_HOST_CXX} -DSORVIK_SDK_DIR=${SORVIK_SDK_DIR} -DSORVIK_BENCH=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target sorvik-snapshot --parallel ${SORVIK_SDK_TOOLS_JOBS}
      INSTALL_COMMAND ""
      # The skin's sources are this tree's: ask the host build each time
      # whether the program is still current.
      BUILD_ALWAYS TRUE
      BUILD_BYPRODUCTS ${tool}
      LOG_CONFIGURE ON
      LOG_BUILD ON
      LOG_OUTPUT_ON_FAILURE ON)
  endif()
  set(${tool_var} ${tool} PARENT_SCOPE)
  set(${depends_var} sorvik_snapshot_host ${tool} PARENT_SCOPE)
endfunction()

function(sorvik_bundle_snapshots target out_var)
  set(${out_var} "" PARENT_SCOPE)
  # Sanitizer builds instrument the drawing tool too; they make no bundle
  # that anyone installs (and skip the bundle's other checks as well).
  if(SORVIK_SANITIZE OR SORVIK_FUZZ)
    return()
  endif()
  get_target_property(arch_dir ${target} LIBRARY_OUTPUT_DIRECTORY)
  cmake_path(GET arch_dir PARENT_PATH contents_dir)
  set(folder ${contents_dir}/Resources/Snapshots)
  _sorvik_processor_class_text(cid)
  _sorvik_snapshot_tool(tool depends)

  set(images "")
  foreach(scale IN LISTS SORVIK_SNAPSHOT_SCALES)
    if(scale EQUAL 1)
      set(image ${folder}/${cid}_snapshot.png)
      set(scale_args "")
    else()
      set(image ${folder}/${cid}_snapshot_${scale}.0x.png)
      set(scale_args --scale ${scale})
    endif()
    add_custom_command(OUTPUT ${image}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${tool} ${scale_args} ${image}
      DEPENDS ${depends}
      COMMENT "Drawing the bundle's snapshot at ${scale}x"
      VERBATIM)
    list(APPEND images ${image})
  endforeach()
  add_custom_target(${target}_snapshots ALL DEPENDS ${images})
  set(${out_var} ${images} PARENT_SCOPE)

  # As a host finds them: through moduleinfo.json, under the processor.
  cmake_path(GET contents_dir PARENT_PATH bundle)
  add_test(NAME ${target}_snapshots
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-snapshots.sh ${bundle} ${SORVIK_SNAPSHOT_SCALES})
endfunction()
