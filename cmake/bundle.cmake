# SPDX-License-Identifier: GPL-3.0-or-later
# The plug-in itself, laid out as a VST 3 bundle in the build folder:
#   Sorvik.vst3/Contents/x86_64-linux/Sorvik.so      (native)
#   Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3      (mingw-w64)
set(SORVIK_BUNDLE_DIR ${CMAKE_BINARY_DIR}/Sorvik.vst3)
if(WIN32)
  set(SORVIK_BUNDLE_ARCH_DIR ${SORVIK_BUNDLE_DIR}/Contents/x86_64-win)
  set(SORVIK_BUNDLE_SUFFIX .vst3)
else()
  set(SORVIK_BUNDLE_ARCH_DIR ${SORVIK_BUNDLE_DIR}/Contents/x86_64-linux)
  set(SORVIK_BUNDLE_SUFFIX .so)
endif()

add_library(Sorvik MODULE
  ${CMAKE_SOURCE_DIR}/source/module/factory.cpp
  ${SORVIK_SDK_MAIN}
)
target_link_libraries(Sorvik PRIVATE sorvik_editor)
set_target_properties(Sorvik PROPERTIES
  PREFIX ""
  OUTPUT_NAME Sorvik
  SUFFIX ${SORVIK_BUNDLE_SUFFIX}
  LIBRARY_OUTPUT_DIRECTORY ${SORVIK_BUNDLE_ARCH_DIR})
target_link_options(Sorvik PRIVATE -Wl,--no-undefined)
if(WIN32)
  # Only the symbols marked for export (InitDll, ExitDll, GetPluginFactory)
  # leave the DLL.
  target_link_options(Sorvik PRIVATE -Wl,--exclude-all-symbols)
else()
  # Only the VST 3 entry points leave the shared object.
  target_link_options(Sorvik PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/source/module/exports.map)
  set_property(TARGET Sorvik APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/source/module/exports.map)
endif()

# The snapshot images; then moduleinfo.json (which lists them), the DLL's
# version resource, and the validator and DLL tests (which check the Windows
# programs' ASLR and DEP marks with the DLL's).
include(${CMAKE_CURRENT_LIST_DIR}/bundle-checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/snapshots.cmake)
sorvik_bundle_snapshots(Sorvik snapshots)
sorvik_bundle_checks(Sorvik RESOURCES ${snapshots} PROGRAMS sorvik-snapshot)
