#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Creates the wine prefix in $WINEPREFIX (default build/wineprefix) if it is
# not there yet: a 64-bit prefix with Liberation fonts standing in for Arial
# and Consolas, and windows that are not managed by the X window manager
# (otherwise DestroyWindow stalls for two seconds). Its display has
# $SORVIK_WINE_DPI dots per inch (default 96), as Windows' display scale
# sets them: 144 for 150 %.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
dpi=${SORVIK_WINE_DPI:-96}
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
cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Consolas"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")
REG
DISPLAY= wine regedit /S "$reg" >/dev/null 2>&1
wineserver -w
rm -f "$reg"
touch "$stamp"
