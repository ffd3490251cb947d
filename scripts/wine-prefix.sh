#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Creates the wine prefix in $WINEPREFIX (default build/wineprefix) if it is
# not there yet: a 64-bit prefix with Liberation fonts standing in for Arial
# and Consolas, and windows that are not managed by the X window manager
# (otherwise DestroyWindow stalls for two seconds).
#   wine-prefix.sh [DPI]
# With DPI, the display is set to that many dots per inch (96 is 100 %).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
dpi=${1:-}
stamp=$WINEPREFIX/.sorvik-ready
[ -f "$stamp" ] && exit 0

mkdir -p "$WINEPREFIX"
# Prefix creation must not wait for a display.
DISPLAY= wineboot --init >/dev/null 2>&1 || true
wineserver -w

fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true

reg=$(mktemp --suffix=.reg)
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Consolas"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
if [ -n "$dpi" ]; then
  printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" >>"$reg"
fi
DISPLAY= wine regedit /S "$reg" >/dev/null 2>&1
wineserver -w
rm -f "$reg"
touch "$stamp"
