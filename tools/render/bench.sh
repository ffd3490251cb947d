#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Render speed of sorvik-render in multiples of real time: a one-minute
# stereo 24-bit file at 48 kHz, rendered five times in the default set-up
# (LFO) and with a side-chain; prints the median of each. Wall time of the
# whole run: loading the bundle, reading, processing and writing.
#   tools/render/bench.sh BUILD_DIR        (e.g. build/linux)
#   tools/render/bench.sh build/linux scripts/wine-run.sh build/windows/sorvik-render.exe
#     (the Windows build under wine on the same files: a command after the folder
#     renders instead of BUILD_DIR/sorvik-render)
set -euo pipefail
build=${1:?build folder}
render=("${@:2}")
((${#render[@]})) || render=("$build/sorvik-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/render/sorvik-demo-signal" "$work/in.wav" "$work/sc.wav" 60

median_speed() {  # ARGS...: prints the median multiple of real time of five runs
  local runs=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "${render[@]}" "$@" "$work/in.wav" "$work/out.wav"
    end=$(date +%s.%N)
    runs+=("$(awk -v s="$start" -v e="$end" 'BEGIN { print 60 / (e - s) }')")
  done
  printf '%s\n' "${runs[@]}" | sort -g | sed -n 3p | xargs printf '%.0f'
}

echo "one minute, stereo, 48 kHz, 24-bit, blocks of 512:"
echo "  LFO (defaults):        $(median_speed)x real time"
echo "  External + side-chain: $(median_speed --set Mode=External --sidechain "$work/sc.wav")x real time"
echo "  with --plot:           $(median_speed --plot "$work/plot.png")x real time"
