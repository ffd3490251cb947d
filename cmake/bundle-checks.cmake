# SPDX-License-Identifier: GPL-3.0-or-later
# sorvik_bundle_checks(<module target> [RESOURCES <file>...] [PROGRAMS <target>...])
#
# Everything around a built VST 3 bundle whose module <target> is linked into
# <bundle>/Contents/<arch>/ (its LIBRARY_OUTPUT_DIRECTORY):
#   - writes <bundle>/Contents/Resources/moduleinfo.json with the SDK's
#     moduleinfotool each time the module is relinked or one of the bundle's
#     RESOURCES (snapshots, which it lists) changes (under wine for Windows);
#   - on Windows, links the version resource resources/sorvik.rc into the DLL
#     (it reads the version from module/version.h, which the module's
#     libraries put on its include path);
#   - adds the tests <target>_validator and <target>_validator_extensive (the
#     SDK's validator, plain and with -e), <target>_moduleinfo (the JSON
#     matches the module) and, on Windows, <target>_dll_image (exports,
#     imports and version resource of the DLL; ASLR and DEP marks of the DLL
#     and of the PROGRAMS), elsewhere
#     <target>_linked_libraries (only libraries a desktop system has).
# moduleinfo.json and the DLL's test take the project's version.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/sdk-tools.cmake)

if(WIN32 AND NOT CMAKE_RC_COMPILER_LOADED)
  enable_language(RC)
endif()

set(_sorvik_bundle_checks_root ${CMAKE_CURRENT_LIST_DIR}/..)

# wine maps drive Z: to the Unix root. The slashes stay forward: the SDK's
# module loader takes the module's name from the text after the last '/'.
function(_sorvik_windows_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

function(sorvik_bundle_checks target)
  cmake_parse_arguments(arg "" "" "RESOURCES;PROGRAMS" ${ARGN})
  set(root ${_sorvik_bundle_checks_root})

  get_target_property(arch_dir ${target} LIBRARY_OUTPUT_DIRECTORY)
  cmake_path(GET arch_dir PARENT_PATH contents_dir)
  cmake_path(GET contents_dir PARENT_PATH bundle)
  if(NOT bundle MATCHES "\\.vst3$")
    message(FATAL_ERROR "sorvik_bundle_checks: ${target} is not linked into a .vst3 bundle (${arch_dir})")
  endif()
  set(info ${contents_dir}/Resources/moduleinfo.json)

  if(WIN32)
    target_sources(${target} PRIVATE ${root}/resources/sorvik.rc)
  endif()

  # Sanitizer builds instrument the module, and the SDK's tools, built
  # without, cannot load it; those builds exist for the unit tests anyway.
  if(SORVIK_SANITIZE OR SORVIK_FUZZ)
    return()
  endif()

  if(WIN32)
    set(run ${root}/scripts/wine-run.sh)
    _sorvik_windows_path(bundle_arg ${bundle})
    _sorvik_windows_path(info_arg ${info})
  else()
    set(run "")
    set(bundle_arg ${bundle})
    set(info_arg ${info})
  endif()

  add_custom_command(OUTPUT ${info}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${contents_dir}/Resources
    COMMAND ${run} ${SORVIK_MODULEINFOTOOL} -create -version ${PROJECT_VERSION} -path ${bundle_arg} -output ${info_arg}
    DEPENDS ${target} sorvik_sdk_tools ${SORVIK_MODULEINFOTOOL} ${arg_RESOURCES}
    COMMENT "Writing moduleinfo.json of ${target}"
    VERBATIM)
  add_custom_target(${target}_moduleinfo ALL DEPENDS ${info})

  set(validate ${root}/scripts/validate-bundle.sh ${run} ${SORVIK_VALIDATOR})
  add_test(NAME ${target}_validator COMMAND ${validate} ${bundle_arg})
  add_test(NAME ${target}_validator_extensive COMMAND ${validate} -e ${bundle_arg})
  add_test(NAME ${target}_moduleinfo COMMAND ${run} ${SORVIK_MODULEINFOTOOL} -validate -path ${bundle_arg})
  add_test(NAME ${target}_baseline_code
    COMMAND ${root}/scripts/check-baseline-code.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>)
  set(tests ${target}_validator ${target}_validator_extensive ${target}_moduleinfo)

  if(NOT WIN32)
    add_test(NAME ${target}_linked_libraries
      COMMAND ${root}/scripts/check-linked-libraries.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>)
  endif()

  if(WIN32)
    set(programs "")
    foreach(program IN LISTS arg_PROGRAMS)
      list(APPEND programs $<TARGET_FILE:${program}>)
    endforeach()
    add_test(NAME ${target}_dll_image
      COMMAND ${root}/scripts/check-dll.sh ${CMAKE_OBJDUMP} ${CMAKE_RC_COMPILER} $<TARGET_FILE:${target}> ${PROJECT_VERSION}
              ${programs})
    set_tests_properties(${tests} PROPERTIES LABELS wine TIMEOUT 600)
  else()
    set_tests_properties(${tests} PROPERTIES TIMEOUT 300)
  endif()
endfunction()
