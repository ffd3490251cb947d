#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs what a user downloads:
#   Sorvik-VERSION-win64.zip            the Windows bundle folder, Sorvik.clap, sorvik-render.exe, Presets/, README (with docs/), LICENSE
#   Sorvik-VERSION-linux-x86_64.tar.gz  the Linux bundle, Sorvik.clap, sorvik-render, Presets/, README, LICENSE
# and in both the user's manual, sorvik-manual.html and .pdf.
#   packaging/dist.sh LINUX_BUILD WINDOWS_BUILD MANUAL_DIR OUT_DIR
#   (make dist: build/linux build/windows build/manual build/dist)
# Binaries go in without their debug information. The archives are written
# beside their final names and renamed when complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=${1:?Linux build folder}
windows=${2:?Windows build folder}
manual=${3:?manual folder}
out=${4:?output folder}

version=$("$root/packaging/version.sh")
for need in "$linux/Sorvik.vst3/Contents/x86_64-linux/Sorvik.so" "$linux/Sorvik.clap" "$linux/sorvik-render" \
            "$linux/tools/presets/sorvik-presets" \
            "$windows/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3" "$windows/Sorvik.clap" "$windows/sorvik-render.exe" \
            "$manual/sorvik-manual.html" "$manual/sorvik-manual.pdf"; do
  [ -f "$need" ] || { echo "dist: $need is missing; build first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Same inputs, same archive: fixed owners, order and times.
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)

win="Sorvik-$version-win64"
mkdir -p "$stage/$win"
cp -R "$windows/Sorvik.vst3" "$windows/Sorvik.clap" "$windows/sorvik-render.exe" "$stage/$win/"
# strip stamps the DLL's header with SOURCE_DATE_EPOCH instead of the time.
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip --strip-debug "$stage/$win/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3" \
  "$stage/$win/Sorvik.clap" "$stage/$win/sorvik-render.exe"

lin="Sorvik-$version-linux-x86_64"
mkdir -p "$stage/$lin"
cp -R "$linux/Sorvik.vst3" "$linux/Sorvik.clap" "$linux/sorvik-render" "$stage/$lin/"
strip --strip-debug "$stage/$lin/Sorvik.vst3/Contents/x86_64-linux/Sorvik.so" "$stage/$lin/Sorvik.clap" \
  "$stage/$lin/sorvik-render"

for dir in "$win" "$lin"; do
  cp "$root/README.md" "$root/LICENSE" "$manual/sorvik-manual.html" "$manual/sorvik-manual.pdf" "$stage/$dir/"
  # The factory presets, for the preset folder the README names.
  "$linux/tools/presets/sorvik-presets" "$stage/$dir/Presets"
  # The README's pictures (not the manual's sources beside them).
  mkdir -p "$stage/$dir/docs"
  cp "$root"/docs/*.png "$stage/$dir/docs/"
done
find "$stage" -exec touch -h -d "@$epoch" {} +

mkdir -p "$out"
(cd "$stage" && find "$win" -print | LC_ALL=C sort | zip -qX -@ "$stage/$win.zip")
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" -cf - "$lin" |
  gzip -9n >"$stage/$lin.tar.gz"
mv "$stage/$win.zip" "$out/.$win.zip.part" && mv "$out/.$win.zip.part" "$out/$win.zip"
mv "$stage/$lin.tar.gz" "$out/.$lin.tar.gz.part" && mv "$out/.$lin.tar.gz.part" "$out/$lin.tar.gz"
echo "Packages in $out/: $win.zip, $lin.tar.gz"
