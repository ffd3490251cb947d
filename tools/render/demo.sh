#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the demo: a generated tone with noise through each faceplate preset
# and each control mode, and the oscillator on a song's tempo, as WAV files
# with their plots.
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

run() {  # NAME ARGS...
  local name=$1; shift
  "$render" "$@" --plot "$out/$name.png" "$out/source.wav" "$out/$name.wav"
}

for preset in CLASSIC CENTRE CHOP DISTANT CLOSE; do
  run "preset-${preset,,}" --preset "$preset"
done
run mode-manual --set Mode=Manual --ramp Pan=0:1
run mode-lfo --set Mode=LFO --set Waveform="Saw up" --set Rate="1.00 Hz"
run mode-external --set Mode=External --set Depth="100 %" --set Slew="20 ms" --sidechain "$out/control.wav"
run mode-tempo --tempo 120 --set Sync=Tempo --set Note=1/4

echo "Demo renders (WAV and PNG plot each) in $out/:"
(cd "$out" && ls -1 preset-*.wav mode-*.wav | sed 's/^/  /')
