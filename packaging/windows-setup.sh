#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows setup program Sorvik-VERSION-win64-setup.exe with NSIS
# (packaging/windows/sorvik.nsi): the bundle and sorvik-render.exe without
# their debug information, the factory presets, the README and the LICENSE.
#   packaging/windows-setup.sh LINUX_BUILD WINDOWS_BUILD OUT_DIR
#   (make installers: build/linux build/windows build/dist)
# The Linux build writes the presets; the setup program is written beside its
# final name and renamed when complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=${1:?Linux build folder}
windows=${2:?Windows build folder}
out=${3:?output folder}

command -v makensis >/dev/null || { echo "windows-setup: makensis is missing (Debian's nsis; scripts/bootstrap.sh installs it)" >&2; exit 1; }
version=$("$root/packaging/version.sh")
dll="$windows/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3"
presets_tool="$linux/tools/presets/sorvik-presets"
for need in "$dll" "$windows/sorvik-render.exe" "$presets_tool"; do
  [ -f "$need" ] || { echo "windows-setup: $need is missing; build first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The same build gives the same setup program: strip stamps the DLL's header
# with SOURCE_DATE_EPOCH instead of the time, and NSIS keeps each file's
# time, the last commit's for all, as in the zip.
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
cp -R "$windows/Sorvik.vst3" "$windows/sorvik-render.exe" "$stage/"
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip --strip-debug "$stage/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3" \
  "$stage/sorvik-render.exe"
"$presets_tool" "$stage/Presets" >/dev/null
cp "$root/README.md" "$root/LICENSE" "$stage/"
find "$stage" -exec touch -h -d "@$epoch" {} +

# The setup program writes and probes the presets by name, and its uninstaller
# deletes them by name, all from this one list of the folder's files.
{
  echo "; The factory presets, as packaging/windows-setup.sh found them."
  echo "!macro ForEachPreset ACTION"
  for f in "$stage"/Presets/*.vstpreset; do echo "  !insertmacro \${ACTION} \"$(basename "$f")\""; done
  echo "!macroend"
} >"$stage/presets.nsh"

name="Sorvik-$version-win64-setup.exe"
mkdir -p "$out"
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DSTAGE=$stage" "-DPRESETS=$stage/presets.nsh" "-DOUTFILE=$stage/$name" \
  "$root/packaging/windows/sorvik.nsi"
mv "$stage/$name" "$out/.$name.part" && mv "$out/.$name.part" "$out/$name"
echo "Setup program in $out/: $name ($(du -k "$out/$name" | cut -f1) KiB)"
