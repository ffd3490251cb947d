# SPDX-License-Identifier: GPL-3.0-or-later
# The plug-in as CLAP: one file, Sorvik.clap, in the build folder (a shared
# object on Linux, a DLL on Windows), built from the same core as the VST 3
# bundle. It exports clap_entry and nothing else.
add_library(Sorvik_clap MODULE ${CMAKE_SOURCE_DIR}/source/clap_adapter/entry.cpp)
target_link_libraries(Sorvik_clap PRIVATE sorvik_clap_adapter)
sorvik_warnings(Sorvik_clap)
set_target_properties(Sorvik_clap PROPERTIES
  PREFIX ""
  OUTPUT_NAME Sorvik
  SUFFIX .clap
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(Sorvik_clap PRIVATE -Wl,--no-undefined)
if(WIN32)
  target_link_options(Sorvik_clap PRIVATE -Wl,--exclude-all-symbols)
else()
  target_link_options(Sorvik_clap PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/source/clap_adapter/exports.map)
  set_property(TARGET Sorvik_clap APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/source/clap_adapter/exports.map)
endif()
