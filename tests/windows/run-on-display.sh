#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under wine on a virtual X display of its own:
#   run-on-display.sh [--dpi N] PROGRAM.exe ARGS...
# With --dpi, in a prefix of its own beside the usual one whose display is
# set to N DPI. The wine server of the headless tests must be gone first (a
# server started without a display would serve this run too), and the one
# this run starts is stopped at the end, inside the display's lifetime.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=$2
  shift 2
fi
# shellcheck source=../../scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
[ -n "$dpi" ] && export WINEPREFIX=$WINEPREFIX-${dpi}dpi
"$root/scripts/wine-prefix.sh" ${dpi:+"$dpi"}
wineserver -w
# Room for the editor at scale 2 (1800 x 1120) beside the frame's offset.
exec xvfb-run -a -s "-screen 0 2048x1280x24" \
  bash -c 'wine "$@"; status=$?; wineserver -k; exit $status' run-on-display "$@"
