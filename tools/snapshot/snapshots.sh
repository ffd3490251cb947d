#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the faceplate in its three appearances through both back-ends, at
# scale 1 and as a display at 150 % and 200 % shows it:
# OUT/{original,vintage,silver}-{cairo,gdiplus}.png and the same names with
# -1.5x and -2x, the Cairo ones with the native tool and the GDI+ ones with
# the Windows tool under wine; and at scale 1 with the oscillator following
# the tempo (Sync Tempo, the Rate column at 1/8T, Phase 90 degrees):
# OUT/{original,vintage,silver}-tempo-{cairo,gdiplus}.png.
# Usage: snapshots.sh LINUX_BUILD WINDOWS_BUILD OUT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(realpath "${1:-$root/build/linux}")
windows=$(realpath "${2:-$root/build/windows}")
out=${3:-$root/build/snapshots}
looks=(original vintage silver)

mkdir -p "$out"
out=$(realpath "$out")

scales=(1 1.5 2)
suffix() { [ "$1" = 1 ] && echo "" || echo "-${1}x"; }
# Normalized: Tempo, the 14th of the 18 note values, a quarter of 360 degrees.
tempo=(--set Sync=1 --set Note=0.7647 --set Phase=0.25)

for look in "${looks[@]}"; do
  for s in "${scales[@]}"; do
    "$linux/tools/snapshot/sorvik-snapshot" --appearance "$look" --scale "$s" "$out/$look-cairo$(suffix "$s").png"
  done
  "$linux/tools/snapshot/sorvik-snapshot" --appearance "$look" "${tempo[@]}" "$out/$look-tempo-cairo.png"
done

# wine takes the output path relative to the folder it starts in.
source "$root/scripts/wine-env.sh"
"$root/scripts/wine-prefix.sh"
cd "$out"
for look in "${looks[@]}"; do
  for s in "${scales[@]}"; do
    wine "$windows/tools/snapshot/sorvik-snapshot.exe" --appearance "$look" --scale "$s" "$look-gdiplus$(suffix "$s").png"
  done
  wine "$windows/tools/snapshot/sorvik-snapshot.exe" --appearance "$look" "${tempo[@]}" "$look-tempo-gdiplus.png"
done
wineserver -w

echo "snapshots: ${looks[*]} at scales ${scales[*]}, and at Tempo, through Cairo and GDI+ in $out"
