#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a Windows plug-in DLL as a host and a user's machine see it:
#   - it exports exactly its format's entry points, undecorated: ExitDll,
#     GetPluginFactory and InitDll for Sorvik.vst3, clap_entry for Sorvik.clap;
#   - it imports no mingw runtime DLL (the machine that loads it has none);
#   - its version resource names the product, the company, the version and
#     the file;
#   - it, and each PROGRAM given, is marked for ASLR (a relocatable image at a
#     64-bit random base) and DEP.
# usage: check-dll.sh OBJDUMP WINDRES DLL VERSION [PROGRAM...]   (VERSION x.y.z, the project's)
set -uo pipefail
[ $# -ge 4 ] || { echo "usage: $0 OBJDUMP WINDRES DLL VERSION [PROGRAM...]" >&2; exit 2; }
objdump=$1 windres=$2 dll=$3 version=$4
shift 4
case $dll in
  *.vst3) expected="ExitDll GetPluginFactory InitDll " ;;
  *.clap) expected="clap_entry " ;;
  *) echo "check-dll: $dll is neither a .vst3 nor a .clap module" >&2; exit 2 ;;
esac

problems=()
headers=$("$objdump" -p "$dll") || { echo "check-dll: $objdump could not read $dll" >&2; exit 1; }

# Windows moves an image only if it says it may (DYNAMIC_BASE) and keeps the
# relocations to do it with; HIGH_ENTROPY_VA lets a 64-bit image's base be
# anywhere in the address space, NX_COMPAT turns on DEP for it.
hardened() {  # NAME HEADERS
  local flag base_relocations
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    awk '/^DllCharacteristics/ { on = 1; next } on && /^[ \t]+[A-Z_]+$/ { print $1; next } { on = 0 }' <<<"$2" |
      grep -qx "$flag" || problems+=("$1 lacks $flag in its DllCharacteristics")
  done
  base_relocations=$(awk '/Base Relocation Directory/ { print $4 }' <<<"$2")
  [ -n "$base_relocations" ] && [ "$((16#$base_relocations))" -gt 0 ] || problems+=("$1 has no base relocations")
}
hardened "$dll" "$headers"
for program in "$@"; do
  program_headers=$("$objdump" -p "$program") || { echo "check-dll: $objdump could not read $program" >&2; exit 1; }
  hardened "$program" "$program_headers"
done
echo "checked for ASLR and DEP: $dll $*"

# The name pointer table lists one export per line: "[   0] ExitDll".
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && /^[ \t]*\[ *[0-9]+\]/ { print $NF; next }
               on { on = 0 }' <<<"$headers" | sort | tr '\n' ' ')
echo "exports: $exports"
[ "$exports" = "$expected" ] || problems+=("exports are '$exports', expected '$expected'")

"$(dirname "$0")/check-imports.sh" "$objdump" "$dll" || problems+=("imports mingw runtime DLLs")

resource=$("$windres" -J coff -O rc -i "$dll" 2>&1) || problems+=("no readable resources: $resource")
IFS=. read -r major minor patch <<<"$version"
fixed="$major, $minor, $patch, 0"
want=(
  "FILEVERSION $fixed"
  "PRODUCTVERSION $fixed"
  "VALUE \"ProductName\", \"Sorvik\""
  "VALUE \"CompanyName\", \"Sorvik DSP\""
  "VALUE \"FileVersion\", \"$version\""
  "VALUE \"ProductVersion\", \"$version\""
  "VALUE \"OriginalFilename\", \"$(basename "$dll")\""
  "VALUE \"FileDescription\", \""
)
for line in "${want[@]}"; do
  grep -q -F -- "$line" <<<"$resource" || problems+=("version resource lacks: $line")
done

if ((${#problems[@]})); then
  printf 'check-dll: %s\n' "${problems[@]}" >&2
  echo "$resource" >&2
  exit 1
fi
echo "check-dll: $dll is fine"
