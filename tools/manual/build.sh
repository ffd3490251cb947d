#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the user's manual from docs/manual/ and the Linux build:
#   OUT/sorvik-manual.html  one page, its pictures embedded
#   OUT/sorvik-manual.pdf   the same page printed by headless Chromium
#   OUT/assets/             what went into it from the code: the pictures and
#                           figures of sorvik-manual, the tables (tables.json),
#                           `sorvik-render --help`, the worked examples'
#                           commands (*.args) and plots
#   tools/manual/build.sh LINUX_BUILD OUT      (make manual: build/linux build/manual)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(realpath "${1:?Linux build folder}")
out=${2:?output folder}
for need in "$linux/tools/manual/sorvik-manual" "$linux/sorvik-render" "$linux/tools/render/sorvik-demo-signal"; do
  [ -x "$need" ] || { echo "manual: $need is missing; build first" >&2; exit 1; }
done
for tool in node chromium; do
  command -v "$tool" >/dev/null || { echo "manual: $tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done

mkdir -p "$out"
out=$(realpath "$out")
assets=$out/assets
rm -rf "$assets"
mkdir -p "$assets"

"$linux/tools/manual/sorvik-manual" --bundle "$linux/Sorvik.vst3" "$assets"
"$linux/sorvik-render" --help >"$assets/render-help.txt"

# The worked examples, run as the manual shows them, on the demo's material
# (a tone with noise, a control signal for the side-chain, and a stereo file
# with the tone on the left and the noise on the right).
examples=$(mktemp -d)
trap 'rm -rf "$examples"' EXIT
"$linux/tools/render/sorvik-demo-signal" "$examples/source.wav" "$examples/control.wav"
"$linux/tools/render/sorvik-demo-signal" --sides "$examples/sides.wav"
example() {  # NAME ARGUMENTS...: renders source.wav into NAME.wav with the plot NAME.png
  example_of source.wav "$@"
}
example_of() {  # INPUT NAME ARGUMENTS...: renders INPUT into NAME.wav with the plot NAME.png
  local input=$1 name=$2; shift 2
  local args=(sorvik-render "$input" "$name.wav" "$@" --plot "$name.png")
  printf '%s\n' "${args[@]}" >"$assets/$name.args"
  (cd "$examples" && "$linux/sorvik-render" "${args[@]:1}" 2>/dev/null)
  mv "$examples/$name.png" "$assets/"
}
example soft-chop --preset CHOP --set Slew="20 ms"
example follow-control --set Mode=External --set Depth="100 %" --set Slew="20 ms" --sidechain control.wav
example on-the-beat --tempo 120 --set Sync=Tempo --set Note=1/2 --set Waveform=Square --set Depth="100 %"
example sine-from-triangle --set Rate="1 Hz" --set Smooth=100
example restart-on-notes --set Rate="1 Hz" --set Retrigger=Note --trigger 0.5,1.25
example half-chop --preset CHOP --set Mix=50
sweep=(--set Rate="0.5 Hz" --set Depth="100 %")
example_of sides.wav stereo-sum --set Stereo=Sum "${sweep[@]}"
example_of sides.wav stereo-balance --set Stereo=Balance "${sweep[@]}"
example_of sides.wav stereo-dual --set Stereo=Dual --set Width=40 "${sweep[@]}"
wander=(--tempo 120 --set Sync=Tempo --set Note=1/4 --set Random=100 --set Seed=7 --set Depth="100 %")
example random-path "${wander[@]}"
# Rendered again, the path is the same to the bit; from a later start in
# the song, the same from there on.
mv "$examples/random-path.wav" "$examples/random-path-before.wav"
example random-path "${wander[@]}"
cmp -s "$examples/random-path-before.wav" "$examples/random-path.wav" ||
  { echo "manual: the random path differs between two renders" >&2; exit 1; }
example random-from-beat-4 "${wander[@]}" --start-beat 4

version=$("$root/packaging/version.sh")
node "$root/tools/manual/assemble.mjs" "$root/docs/manual/manual.html" "$assets" "$version" "$out/sorvik-manual.html"
# The same page gives the same PDF: its dates are the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0) \
  node "$root/tools/manual/print_pdf.mjs" "$out/sorvik-manual.html" "$out/.sorvik-manual.pdf.part" "$version"
mv "$out/.sorvik-manual.pdf.part" "$out/sorvik-manual.pdf"
echo "manual: $out/sorvik-manual.html ($(du -k "$out/sorvik-manual.html" | cut -f1) KiB)," \
  "sorvik-manual.pdf ($(pdfinfo "$out/sorvik-manual.pdf" 2>/dev/null | sed -n 's/^Pages: *//p') pages," \
  "$(du -k "$out/sorvik-manual.pdf" | cut -f1) KiB)"
