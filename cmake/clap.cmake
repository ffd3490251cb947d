# SPDX-License-Identifier: GPL-3.0-or-later
# CLAP's C headers, as Debian's dpf-source package ships them (CLAP 1.1.1).
# They are used where they lie: nothing is copied into the tree. The set has
# no umbrella header, so code includes the headers it needs one by one
# ("clap/entry.h", "clap/ext/params.h", ...).
set(SORVIK_CLAP_DIR "/usr/share/dpf/distrho/src" CACHE PATH "Folder holding CLAP's clap/ header folder")
if(NOT EXISTS "${SORVIK_CLAP_DIR}/clap/entry.h" OR NOT EXISTS "${SORVIK_CLAP_DIR}/clap/ext/params.h")
  message(FATAL_ERROR "CLAP headers not found in ${SORVIK_CLAP_DIR}/clap: install the Debian package dpf-source "
                      "(scripts/bootstrap.sh does)")
endif()

add_library(clap_headers INTERFACE)
target_include_directories(clap_headers SYSTEM INTERFACE ${SORVIK_CLAP_DIR})
