# SPDX-License-Identifier: GPL-3.0-or-later
# The native binaries are hardened as Debian's packages are: full RELRO with
# immediate binding, so that the relocated tables are read-only before any of
# our code runs, and glibc's checked variants of the string and memory
# functions wherever the compiler knows a buffer's size. _FORTIFY_SOURCE needs
# optimisation, and stays off in the sanitizer and fuzzing builds, whose
# interceptors check those functions themselves. mingw's linker marks Windows
# images for ASLR and DEP by default (scripts/check-dll.sh checks the DLL and
# the programs).
if(NOT WIN32)
  add_link_options(LINKER:-z,relro,-z,now)
  if(NOT SORVIK_SANITIZE AND NOT SORVIK_FUZZ)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
