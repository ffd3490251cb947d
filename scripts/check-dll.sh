#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows plug-in DLL as a host and a user's machine see it:
#   - it exports exactly ExitDll, GetPluginFactory and InitDll, undecorated;
#   - it imports no mingw runtime DLL (the machine that loads it has none);
#   - its version resource names the product, the company and the version.
# usage: check-dll.sh OBJDUMP WINDRES DLL VERSION   (VERSION like 1.0.0)
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 OBJDUMP WINDRES DLL VERSION" >&2; exit 2; }
objdump=$1 windres=$2 dll=$3 version=$4

problems=()
headers=$("$objdump" -p "$dll") || { echo "check-dll: $objdump could not read $dll" >&2; exit 1; }

# The name pointer table lists one export per line: "[   0] ExitDll".
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && /^[ \t]*\[ *[0-9]+\]/ { print $NF; next }
               on { on = 0 }' <<<"$headers" | sort | tr '\n' ' ')
expected="ExitDll GetPluginFactory InitDll "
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
  "VALUE \"OriginalFilename\", \"Sorvik.vst3\""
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
