#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test: the layout check, the native suite directly, the Windows suite under wine in
# a fresh prefix made for this run, the installers (built anew from both build folders; the
# Windows one under wine in a prefix of its own), then the sanitizer and fuzzing runs.
# Fails if any of them fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

export WINEPREFIX=$(mktemp -d /tmp/sorvik-wine.XXXXXX)
packages=$(mktemp -d /tmp/sorvik-packages.XXXXXX)
cleanup() {
  # The prefix, and those beside it that display tests set to a DPI.
  for prefix in "$WINEPREFIX" "$WINEPREFIX"-*dpi; do
    [ -d "$prefix" ] || continue
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
  done
  rm -rf "$packages"
}
trap cleanup EXIT
# shellcheck source=wine-env.sh
source scripts/wine-env.sh
scripts/wine-prefix.sh

status=0
echo "== layout and licence lines"
scripts/check-format.sh || status=1
echo "== native tests"
ctest --preset linux -j "$(nproc)" || status=1
echo "== Windows tests under wine"
ctest --preset windows -j "$(nproc)" || status=1
echo "== the Debian package"
version=$(packaging/version.sh)
{ packaging/deb.sh build/linux "$packages" &&
  packaging/test-deb.sh "$packages/sorvik_${version}_amd64.deb" build/linux; } || status=1
echo "== the Windows setup program under wine"
{ packaging/windows-setup.sh build/linux build/windows "$packages" &&
  packaging/test-windows-setup.sh "$packages/Sorvik-$version-win64-setup.exe" build/windows; } || status=1
scripts/run-checked.sh || status=1
if [ $status -eq 0 ]; then echo "make test: all passed"; else echo "make test: FAILED"; fi
exit $status
