#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package sorvik_VERSION_amd64.deb from the Linux build:
#   /usr/lib/vst3/Sorvik.vst3/                      the bundle
#   /usr/lib/clap/Sorvik.clap                       the plug-in as CLAP
#   /usr/bin/sorvik-render                          the offline host
#   /usr/share/vst3/presets/Sorvik DSP/Sorvik/      the factory presets
#   /usr/share/man/man1/sorvik-render.1.gz          its manual page
#   /usr/share/doc/sorvik/{copyright,changelog.gz}
#   /usr/share/doc/sorvik/sorvik-manual.{html,pdf}  the user's manual, listed by doc-base
#   /usr/share/lintian/overrides/sorvik             why lintian's one remark stands
#   packaging/deb.sh LINUX_BUILD MANUAL_DIR OUT_DIR
#   (make installers: build/linux build/manual build/dist)
# Binaries are stripped as Debian's tools strip them, owners are root, times
# are the last commit's, so the same build gives the same package. The
# package is written beside its final name and renamed when complete.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=${1:?Linux build folder}
manual=${2:?manual folder}
out=${3:?output folder}

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "deb: $tool is missing (Debian's dpkg-dev; scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
version=$("$root/packaging/version.sh")
plugin=Sorvik.vst3/Contents/x86_64-linux/Sorvik.so
for need in "$linux/$plugin" "$linux/Sorvik.clap" "$linux/sorvik-render" "$linux/tools/presets/sorvik-presets" \
            "$manual/sorvik-manual.html" "$manual/sorvik-manual.pdf"; do
  [ -f "$need" ] || { echo "deb: $need is missing; build first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
tree=$stage/tree
doc=$tree/usr/share/doc/sorvik
overrides=$tree/usr/share/lintian/overrides
mkdir -p "$tree/DEBIAN" "$tree/usr/lib/vst3" "$tree/usr/lib/clap" "$tree/usr/bin" "$tree/usr/share/man/man1" "$doc" "$overrides" \
  "$tree/usr/share/doc-base"

cp -R "$linux/Sorvik.vst3" "$tree/usr/lib/vst3/"
cp "$linux/Sorvik.clap" "$tree/usr/lib/clap/"
cp "$linux/sorvik-render" "$tree/usr/bin/"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$tree/usr/lib/vst3/$plugin" \
  "$tree/usr/lib/clap/Sorvik.clap"
strip --remove-section=.comment --remove-section=.note "$tree/usr/bin/sorvik-render"
"$linux/tools/presets/sorvik-presets" "$tree/usr/share/vst3/presets/Sorvik DSP/Sorvik" >/dev/null

# The sources here open with their licence line, which the installed files
# leave out: their formats have no comments, or (lintian's overrides) would
# read it as part of the reason for the override below it.
unlicensed() { sed '1{/SPDX-License-Identifier/d}' "$1"; }
unlicensed "$root/packaging/debian/copyright" >"$doc/copyright"
# The changelog's news are written by hand; its newest entry must be this
# version's.
unlicensed "$root/packaging/debian/changelog" >"$stage/changelog"
logged=$(dpkg-parsechangelog -l "$stage/changelog" -S Version)
[ "$logged" = "$version" ] ||
  { echo "deb: packaging/debian/changelog's newest entry is $logged; the version is $version" >&2; exit 1; }
gzip -9n <"$stage/changelog" >"$doc/changelog.gz"
# The manual page's footer names the version: .TH NAME SECTION DATE SOURCE.
sed "s/^\(\.TH .*\) \"Sorvik\" /\1 \"Sorvik $version\" /" "$root/packaging/debian/sorvik-render.1" |
  gzip -9n >"$tree/usr/share/man/man1/sorvik-render.1.gz"
cp "$manual/sorvik-manual.html" "$manual/sorvik-manual.pdf" "$doc/"
unlicensed "$root/packaging/debian/sorvik-manual.doc-base" >"$tree/usr/share/doc-base/sorvik.sorvik-manual"
unlicensed "$root/packaging/debian/sorvik.lintian-overrides" >"$overrides/sorvik"

find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$tree/usr/bin/sorvik-render"

# dpkg-shlibdeps names the packages that provide the libraries the binaries
# link; it wants a source package's control file to work in.
mkdir -p "$stage/src/debian"
printf 'Source: sorvik\n\nPackage: sorvik\nArchitecture: amd64\n' >"$stage/src/debian/control"
depends=$(cd "$stage/src" && dpkg-shlibdeps -O "$tree/usr/bin/sorvik-render" "$tree/usr/lib/vst3/$plugin" \
  "$tree/usr/lib/clap/Sorvik.clap" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$tree" | cut -f1)

cat >"$tree/DEBIAN/control" <<EOF
Package: sorvik
Version: $version
Architecture: amd64
Maintainer: Sorvik DSP <packages@sorvik.invalid>
Installed-Size: $installed_size
Depends: $depends
Section: sound
Priority: optional
Description: stereo auto-panner VST 3 and CLAP plug-in
 Sorvik places its input in the stereo field, summed to mono, as a
 balance or as two channels a set width apart, by a manual pan, an LFO
 (triangle, saw up, saw down, square) that runs free or follows the host's
 tempo in note values and can wander along a seeded random path, or a
 control signal on its side-chain bus, through a pan law whose curve bends
 from a centre boost to a deep centre dip. Smooth rounds the LFO's waveform
 into a sine, Retrigger restarts the LFO when the host starts playing or at
 each MIDI note, and Mix blends the moving sound with the input. Input
 and output trims, a slew time for the position and a bypass complete it.
 Its panel works from the keyboard as well as with the mouse.
 .
 This package holds the plug-in in /usr/lib/vst3, where VST 3 hosts find it,
 and in /usr/lib/clap, where CLAP hosts find it, its five factory presets,
 the user's manual (HTML and PDF), and sorvik-render, which runs the
 plug-in on audio files without a host.
EOF
(cd "$tree" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"

epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
find "$tree" -exec touch -h -d "@$epoch" {} +
name="sorvik_${version}_amd64.deb"
mkdir -p "$out"
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$tree" "$stage/$name" >/dev/null
mv "$stage/$name" "$out/.$name.part" && mv "$out/.$name.part" "$out/$name"
echo "Debian package in $out/: $name ($(du -k "$out/$name" | cut -f1) KiB)"
