#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that Windows programs and DLLs import no mingw runtime DLL: the
# machines that run them have none. Prints each file's imports.
# usage: check-imports.sh OBJDUMP FILE...
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OBJDUMP FILE..." >&2; exit 2; }
objdump=$1
shift
status=0
for file in "$@"; do
  headers=$("$objdump" -p "$file") || { echo "check-imports: $objdump could not read $file" >&2; status=1; continue; }
  imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers" | sort -u)
  echo "imports of $(basename "$file"): $(tr '\n' ' ' <<<"$imports")"
  # mingw's runtime DLLs: libstdc++-6, libgcc_s_seh-1, libwinpthread-1,
  # libgomp-1, libssp-0, libatomic-1, libquadmath-0 ... all named lib*.dll,
  # which no Windows system DLL is.
  runtime=$(grep -i -E '^lib.*\.dll$' <<<"$imports" | tr '\n' ' ')
  if [ -n "$runtime" ]; then
    echo "check-imports: $file imports mingw runtime DLLs: $runtime" >&2
    status=1
  fi
done
exit $status
