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
  # clap_entry is marked for export (CLAP_EXPORT); nothing else leaves the
  # DLL. The VST 3 DLL's version resource serves it too, naming this file.
  target_link_options(Sorvik_clap PRIVATE -Wl,--exclude-all-symbols)
  target_sources(Sorvik_clap PRIVATE ${CMAKE_SOURCE_DIR}/resources/sorvik.rc)
  target_compile_definitions(Sorvik_clap PRIVATE $<$<COMPILE_LANGUAGE:RC>:SORVIK_CLAP_MODULE>)
else()
  target_link_options(Sorvik_clap PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/source/clap_adapter/exports.map)
  set_property(TARGET Sorvik_clap APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/source/clap_adapter/exports.map)
endif()

# The checks the VST 3 module gets (cmake/bundle-checks.cmake), where they
# apply to a single file; instrumented builds are left out as there.
if(NOT (SORVIK_SANITIZE OR SORVIK_FUZZ))
  add_test(NAME Sorvik_clap_baseline_code
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-baseline-code.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Sorvik_clap>)
  if(WIN32)
    # Exports, no mingw runtime DLL imported, version resource, ASLR and DEP.
    add_test(NAME Sorvik_clap_dll_image
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-dll.sh ${CMAKE_OBJDUMP} ${CMAKE_RC_COMPILER} $<TARGET_FILE:Sorvik_clap>
              ${PROJECT_VERSION})
  else()
    add_test(NAME Sorvik_clap_linked_libraries
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-linked-libraries.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Sorvik_clap>)
  endif()
endif()
