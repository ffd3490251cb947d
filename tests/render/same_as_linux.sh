#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# sorvik-render.exe under wine against the Linux build's sorvik-render, each
# on its own build's bundle: every factory preset, each control mode (the
# side-chain's too), automation through a ramp, and blocks of 64 and 1000
# frames must give the same float32 samples; the plots must show the same
# picture up to the edges that anti-aliasing draws (wine's GDI+ draws none).
#   tests/render/same_as_linux.sh LINUX_BUILD WINDOWS_BUILD
# Exits 77 (skipped) without a Linux build to compare with.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=${1:?Linux build folder} windows=${2:?Windows build folder}
for need in "$linux/sorvik-render" "$linux/tools/render/sorvik-demo-signal" "$linux/Sorvik.vst3"; do
  [ -e "$need" ] || { echo "same_as_linux: $need is missing; build the linux preset to compare with it"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$linux/tools/render/sorvik-demo-signal" "$work/source.wav" "$work/control.wav" 2

# NAME|OPTIONS, an underscore standing for a space inside an option.
cases=(
  "preset-1|--preset 1" "preset-2|--preset 2" "preset-3|--preset 3" "preset-4|--preset 4" "preset-5|--preset 5"
  "manual|--set Mode=Manual --ramp Pan=0:1"
  "lfo-rate-ramp|--set Waveform=Saw_up --ramp Rate=0.1:1"
  "external|--set Mode=External --set Depth=100_% --set Slew=20_ms --sidechain $work/control.wav --plot PLOT"
  "blocks-64|--preset 3 --ramp Contour=0:1 --block 64"
  "blocks-1000|--preset 3 --ramp Contour=0:1 --block 1000"
  "play-from|--tempo 97 --set Sync=Tempo --set Note=1/8T --set Phase=33 --play-from 0.7505 --block 100"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name options <<<"$entry"
  read -r -a args <<<"$options"
  args=("${args[@]//_/ }")
  linux_args=("${args[@]/PLOT/$work/$name-linux.png}")
  windows_args=("${args[@]/PLOT/$work/$name-windows.png}")
  "$linux/sorvik-render" --format float32 "${linux_args[@]}" "$work/source.wav" "$work/$name-linux.wav"
  "$root/scripts/wine-run.sh" "$windows/sorvik-render.exe" --format float32 "${windows_args[@]}" \
    "$work/source.wav" "$work/$name-windows.wav"
  if ! sndfile-cmp "$work/$name-linux.wav" "$work/$name-windows.wav" >"$work/cmp.txt"; then
    echo "same_as_linux: $name: $(cat "$work/cmp.txt")" >&2
    failed=1
  fi
done

# Pixels that differ by more than anti-aliasing can make them, after a
# blur that spreads each edge over its neighbours.
picture() { /usr/bin/convert "$1" -blur 0x1.5 "$2"; }
picture "$work/external-linux.png" "$work/linux-blurred.png"
picture "$work/external-windows.png" "$work/windows-blurred.png"
differing=$(/usr/bin/compare -metric AE -fuzz 25% "$work/linux-blurred.png" "$work/windows-blurred.png" null: 2>&1 || true)
echo "same_as_linux: the plots differ in $differing of 520000 pixels beyond anti-aliasing"
if ! [ "$differing" -le 2000 ] 2>/dev/null; then
  echo "same_as_linux: the Windows plot is not the Linux picture" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "same_as_linux: ${#cases[@]} renders, each the same float32 samples on both"
exit $failed
