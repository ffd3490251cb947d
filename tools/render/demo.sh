#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the demo: a generated tone with noise through each faceplate preset
# and each control mode, the oscillator on a song's tempo, a stereo file
# with different sides through Balance and Dual, and a random path, as WAV
# files with their plots.
#   tools/render/demo.sh BUILD_DIR OUT_DIR      (make demo: build/linux build/demo)
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
render="$build/sorvik-render"
signal="$build/tools/render/sorvik-demo-signal"
for tool in "$render" "$signal"; do
  [ -x "$tool" ] || { echo "demo: $tool is missing; build first" >&2; exit 1; }
done

mkdir -p "$out"
"$signal" "$out/source.wav" "$out/control.wav"
"$signal" --sides "$out/sides.wav"

run() {  # NAME ARGS...
  run_of source "$@"
}
run_of() {  # INPUT NAME ARGS...: renders INPUT.wav
  local input=$1 name=$2; shift 2
  "$render" "$@" --plot "$out/$name.png" "$out/$input.wav" "$out/$name.wav"
}

for preset in CLASSIC CENTRE CHOP DISTANT CLOSE; do
  run "preset-${preset,,}" --preset "$preset"
done
run mode-manual --set Mode=Manual --ramp Pan=0:1
run mode-lfo --set Mode=LFO --set Waveform="Saw up" --set Rate="1.00 Hz"
run mode-external --set Mode=External --set Depth="100 %" --set Slew="20 ms" --sidechain "$out/control.wav"
run mode-tempo --tempo 120 --set Sync=Tempo --set Note=1/4
for stereo in Balance Dual; do
  run_of sides "stereo-${stereo,,}" --set Stereo=$stereo --set Width=40 --set Rate="0.5 Hz" --set Depth="100 %"
done
run random --tempo 120 --set Sync=Tempo --set Note=1/4 --set Random=60 --set Seed=7

echo "Demo renders (WAV and PNG plot each) in $out/:"
(cd "$out" && ls -1 preset-*.wav mode-*.wav stereo-*.wav random.wav | sed 's/^/  /')
