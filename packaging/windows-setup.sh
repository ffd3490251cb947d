#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows setup program Sorvik-VERSION-win64-setup.exe with NSIS
# (packaging/windows/sorvik.nsi): the bundle, Sorvik.clap and sorvik-render.exe
# without their debug information, the factory presets, the user's manual, the README
# and the LICENSE.
#   packaging/windows-setup.sh LINUX_BUILD WINDOWS_BUILD MANUAL_DIR OUT_DIR
#   (make installers: build/linux build/windows build/manual build/dist)
# The Linux build writes the presets; the setup program's icon and the picture
# beside its welcome and finish pages are the manual's pictures of the CONTROL
# meter and the RATE strip, cut from the panel. The setup program is written
# beside its final name and renamed when complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=${1:?Linux build folder}
windows=${2:?Windows build folder}
manual=${3:?manual folder}
out=${4:?output folder}

for tool in makensis convert identify; do
  command -v "$tool" >/dev/null || { echo "windows-setup: $tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
version=$("$root/packaging/version.sh")
dll="$windows/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3"
presets_tool="$linux/tools/presets/sorvik-presets"
meter=$manual/assets/control-meter@2x.png
strip=$manual/assets/control-rate@2x.png
for need in "$dll" "$windows/Sorvik.clap" "$windows/sorvik-render.exe" "$presets_tool" "$manual/sorvik-manual.html" \
            "$manual/sorvik-manual.pdf" "$meter" "$strip"; do
  [ -f "$need" ] || { echo "windows-setup: $need is missing; build first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The same build gives the same setup program: strip stamps the DLL's header
# with SOURCE_DATE_EPOCH instead of the time, and NSIS keeps each file's
# time, the last commit's for all, as in the zip.
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
cp -R "$windows/Sorvik.vst3" "$windows/Sorvik.clap" "$windows/sorvik-render.exe" "$stage/"
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip --strip-debug "$stage/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3" \
  "$stage/Sorvik.clap" "$stage/sorvik-render.exe"
"$presets_tool" "$stage/Presets" >/dev/null
cp "$root/README.md" "$root/LICENSE" "$manual/sorvik-manual.html" "$manual/sorvik-manual.pdf" "$stage/"
# The icon: the meter on a square, at the sizes Windows shows; no dates in
# its PNG part, so the same picture gives the same icon.
side=$(identify -format '%[fx:max(w,h)]' "$meter")
convert "$meter" -background none -gravity center -extent "${side}x$side" \
  -define icon:auto-resize=256,48,32,16 +set date:create +set date:modify "$stage/sorvik.ico"
# The welcome and finish pages' picture, 164 x 314 as the Modern UI has it.
convert "$strip" -resize x314 -gravity center -crop 164x314+0+0 +repage -type TrueColor "BMP3:$stage/wizard.bmp"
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
