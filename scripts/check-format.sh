#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The conventions kept in files: every C++ file laid out as .clang-format
# says, and every source, header, build, script and installer file opening
# with its SPDX licence line. Prints what is wrong and the command that fixes
# it.
set -euo pipefail
cd "$(dirname "$0")/.."

listed() { git ls-files --cached --others --exclude-standard -- "$@"; }

mapfile -t cxx < <(listed '*.cpp' '*.h')
mapfile -t licensed < <(listed '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
  'Makefile' '.ci/run' '*.rc' '*.map' '.clang-format' '*.nsi' 'packaging/debian/*' '*.mjs' '*.css' '*.html')

status=0
unformatted=()
for f in "${cxx[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if ((${#unformatted[@]})); then
  echo "format: ${#unformatted[@]} file(s) differ from .clang-format:"
  printf '  %s\n' "${unformatted[@]}"
  echo "fix with: clang-format -i ${unformatted[*]}"
  status=1
fi

unlicensed=()
for f in "${licensed[@]}"; do
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done
if ((${#unlicensed[@]})); then
  echo "format: no SPDX licence line (SPDX-License-Identifier: GPL-3.0-or-later) in the first lines of:"
  printf '  %s\n' "${unlicensed[@]}"
  status=1
fi

[ $status -eq 0 ] && echo "format: ${#cxx[@]} C++ files as .clang-format says, ${#licensed[@]} files licensed"
exit $status
