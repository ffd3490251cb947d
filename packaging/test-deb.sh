#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Debian package without installing it:
#   - lintian, at every level (-I --pedantic), has no remark but the two the
#     package overrides, the snapshot images in the bundle under /usr/lib and
#     the size of the user's manual in /usr/share (its whole report is
#     printed): so the binaries are hardened as Debian's are (full RELRO,
#     immediate binding, fortified functions);
#   - the package holds exactly the expected files, owners and modes;
#   - its Depends are met by this machine's packages, and every library the
#     packaged binaries link is found;
#   - its name, Version field, changelog, manual page and sorvik-render --help
#     give the project's version (packaging/version.sh);
#   - the packaged sorvik-render, run from the unpacked package on the
#     unpacked bundle, renders the demo's source sample for sample as the
#     build's own does.
#   packaging/test-deb.sh PACKAGE.deb LINUX_BUILD
set -euo pipefail
deb=${1:?Debian package}
linux=${2:?Linux build folder}
for tool in lintian dpkg-deb dpkg-checkbuilddeps dpkg-parsechangelog sndfile-cmp; do
  command -v "$tool" >/dev/null || { echo "test-deb: $tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
[ -f "$deb" ] || { echo "test-deb: no package $deb" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

echo "-- lintian"
# Tags are "E: ", "W: ", "I: ", "P: " or "X: ", and "O: " once overridden.
lintian_report() {
  lintian --fail-on error -I --pedantic --show-overrides "$deb" >"$work/lintian" 2>&1
  local status=$?
  sed -i '/^running with root privileges/d' "$work/lintian"
  cat "$work/lintian"
  return $status
}
tagged() { grep -E "^$1: " "$work/lintian" || true; }
no_tag_left() { [ -z "$(tagged '[EWIPX]')" ]; }
only_expected_overrides() {
  local snapshots="O: sorvik: image-file-in-usr-lib [usr/lib/vst3/Sorvik.vst3/Contents/Resources/Snapshots/"
  local manual="O: sorvik: arch-dep-package-has-big-usr-share "
  [ -n "$(tagged O)" ] && ! tagged O | grep -q -v -F -e "$snapshots" -e "$manual"
}
check "lintian runs and reports no error" lintian_report
check "lintian -I --pedantic leaves no remark that is not overridden" no_tag_left
check "the only overrides are the bundle's snapshot images under /usr/lib and the manual's size" \
  only_expected_overrides

# Mode, owner and path of every entry; sizes and times are the build's.
dpkg-deb -c "$deb" | awk '{ $3 = $4 = $5 = ""; print }' | sed -E 's/ +/ /g; s#^(\S+ \S+) \./#\1 /#' >"$work/contents"
cat >"$work/expected" <<'EOF'
drwxr-xr-x root/root /
drwxr-xr-x root/root /usr/
drwxr-xr-x root/root /usr/bin/
-rwxr-xr-x root/root /usr/bin/sorvik-render
drwxr-xr-x root/root /usr/lib/
drwxr-xr-x root/root /usr/lib/clap/
-rw-r--r-- root/root /usr/lib/clap/Sorvik.clap
drwxr-xr-x root/root /usr/lib/vst3/
drwxr-xr-x root/root /usr/lib/vst3/Sorvik.vst3/
drwxr-xr-x root/root /usr/lib/vst3/Sorvik.vst3/Contents/
drwxr-xr-x root/root /usr/lib/vst3/Sorvik.vst3/Contents/Resources/
drwxr-xr-x root/root /usr/lib/vst3/Sorvik.vst3/Contents/Resources/Snapshots/
-rw-r--r-- root/root /usr/lib/vst3/Sorvik.vst3/Contents/Resources/Snapshots/B82D53BD00894B29AE7BAAD52AB6D87B_snapshot.png
-rw-r--r-- root/root /usr/lib/vst3/Sorvik.vst3/Contents/Resources/Snapshots/B82D53BD00894B29AE7BAAD52AB6D87B_snapshot_2.0x.png
-rw-r--r-- root/root /usr/lib/vst3/Sorvik.vst3/Contents/Resources/moduleinfo.json
drwxr-xr-x root/root /usr/lib/vst3/Sorvik.vst3/Contents/x86_64-linux/
-rw-r--r-- root/root /usr/lib/vst3/Sorvik.vst3/Contents/x86_64-linux/Sorvik.so
drwxr-xr-x root/root /usr/share/
drwxr-xr-x root/root /usr/share/doc/
drwxr-xr-x root/root /usr/share/doc/sorvik/
-rw-r--r-- root/root /usr/share/doc/sorvik/changelog.gz
-rw-r--r-- root/root /usr/share/doc/sorvik/copyright
-rw-r--r-- root/root /usr/share/doc/sorvik/sorvik-manual.html
-rw-r--r-- root/root /usr/share/doc/sorvik/sorvik-manual.pdf
drwxr-xr-x root/root /usr/share/doc-base/
-rw-r--r-- root/root /usr/share/doc-base/sorvik.sorvik-manual
drwxr-xr-x root/root /usr/share/lintian/
drwxr-xr-x root/root /usr/share/lintian/overrides/
-rw-r--r-- root/root /usr/share/lintian/overrides/sorvik
drwxr-xr-x root/root /usr/share/man/
drwxr-xr-x root/root /usr/share/man/man1/
-rw-r--r-- root/root /usr/share/man/man1/sorvik-render.1.gz
drwxr-xr-x root/root /usr/share/vst3/
drwxr-xr-x root/root /usr/share/vst3/presets/
drwxr-xr-x root/root /usr/share/vst3/presets/Sorvik DSP/
drwxr-xr-x root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/
-rw-r--r-- root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/CENTRE.vstpreset
-rw-r--r-- root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/CHOP.vstpreset
-rw-r--r-- root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/CLASSIC.vstpreset
-rw-r--r-- root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/CLOSE.vstpreset
-rw-r--r-- root/root /usr/share/vst3/presets/Sorvik DSP/Sorvik/DISTANT.vstpreset
EOF
echo "-- contents"
check "the package holds the expected files (- expected, + packaged)" \
  diff -u --label expected --label packaged "$work/expected" "$work/contents"

echo "-- dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
check "this machine's packages meet the Depends" dpkg-checkbuilddeps -d "$depends" /dev/null
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
bundle=$tree/usr/lib/vst3/Sorvik.vst3
resolved() {
  local missing
  missing=$(ldd "$tree/usr/bin/sorvik-render" "$bundle/Contents/x86_64-linux/Sorvik.so" "$tree/usr/lib/clap/Sorvik.clap" |
    grep 'not found' || true)
  [ -z "$missing" ] || { echo "$missing"; return 1; }
}
check "every library the packaged binaries link is found" resolved
clap_entry_only() { [ "$(nm -D --defined-only "$tree/usr/lib/clap/Sorvik.clap" | awk '{ print $3 }')" = clap_entry ]; }
check "the packaged Sorvik.clap exports clap_entry and nothing else" clap_entry_only

echo "-- the version"
# The project's version, and where the package shows it.
version=$("$(dirname "$0")/version.sh")
check "its name and Version field are $version" \
  test "$(basename "$deb")" = "sorvik_${version}_amd64.deb" -a "$(dpkg-deb -f "$deb" Version)" = "$version"
check "its changelog's newest entry is $version" \
  test "$(zcat "$tree/usr/share/doc/sorvik/changelog.gz" | dpkg-parsechangelog -l- -S Version)" = "$version"
check "its manual page names Sorvik $version" \
  grep -q "^\.TH SORVIK-RENDER 1 .*\"Sorvik $version\"" <(zcat "$tree/usr/share/man/man1/sorvik-render.1.gz")
check "the packaged sorvik-render --help names Sorvik $version" \
  grep -q -F "from Sorvik $version" <("$tree/usr/bin/sorvik-render" --help)

echo "-- the packaged sorvik-render"
"$linux/tools/render/sorvik-demo-signal" "$work/source.wav" "$work/control.wav"
# A preset, and the side-chain path, as the demo renders them; in float
# samples, which keep differences that the source's 24 bits would round away.
same_render() {  # NAME ARGS...
  local name=$1; shift
  set -- --format float32 "$@"
  "$linux/sorvik-render" --bundle "$linux/Sorvik.vst3" "$@" "$work/source.wav" "$work/$name-build.wav" &&
    "$tree/usr/bin/sorvik-render" --bundle "$bundle" "$@" "$work/source.wav" "$work/$name-package.wav" &&
    sndfile-cmp "$work/$name-build.wav" "$work/$name-package.wav"
}
check "preset CHOP renders as the build's" same_render chop --preset CHOP
check "External mode renders as the build's" same_render external \
  --set Mode=External --set Depth="100 %" --set Slew="20 ms" --sidechain "$work/control.wav"

if [ "$failures" -ne 0 ]; then
  echo "test-deb: $failures check(s) FAILED"
  exit 1
fi
echo "test-deb: all passed"
