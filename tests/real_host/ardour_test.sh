#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sorvik.vst3 in Debian's Ardour 7, on a machine without sound devices:
#   ardour_test.sh SORVIK_VST3 JACK_PROBE X_DOUBLE_CLICK PICTURE_DIR
# A virtual X display, a JACK server of its own on the dummy backend, a
# session bus with AT-SPI2's accessibility bus on it and a home of its own.
# Ardour's scanner must index the bundle, found through VST3_PATH at its
# folder; a session Ardour makes through its Lua session tool must hold it on
# a track; Ardour's window must open that session on the running JACK server;
# a sine fed into the track must come back through the plug-in; a double
# click on the plug-in in the mixer strip must open the panel, and with it
# open a screen reader must find the application "Sorvik" on the bus (the
# screen's picture goes to PICTURE_DIR). Ardour must save the session and
# quit through its own actions, as a control surface asks for them, with the
# plug-in still in the session it saved.
# Everything it starts is stopped on any way out.
set -euo pipefail
bundle=$(realpath "$1") probe=$2 clicker=$3 pictures=$4

test_name=ardour_vst3
# shellcheck source=host_kit.sh
source "$(dirname "$0")/host_kit.sh"

command -v ardour >/dev/null && command -v ardour7-lua >/dev/null || fail "no ardour (is the ardour package installed?)"
[ -d "$bundle/Contents" ] || fail "no plug-in bundle at $bundle"

# --- the display, the buses, JACK and a home of the test's own ----------------
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
within 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

on_desktop=$(dirname "$0")/../linux/accessibility/on_desktop.py
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
started+=($!)
within 10 test -s "$work/bus" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
unset AT_SPI_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1 &
started+=($!)

export JACK_DEFAULT_SERVER="sorvik-ardour-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
started+=($!)
within 10 jack_lsp >/dev/null 2>&1 || fail "jackd did not start: $(tail -n 3 "$work/jackd.log")"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run VST3_PATH=$(dirname "$bundle")
config=$XDG_CONFIG_HOME/ardour7
mkdir -p "$config" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$pictures"
chmod 700 "$XDG_RUNTIME_DIR"
# Seen the first-run wizard; not shown the warning about the limit on locked
# memory; the engine on JACK, started at once; the Open Sound Control
# surface on, which takes Ardour's actions by name on its port.
touch "$config/.a7"
cat >"$config/instant.xml" <<'EOF_INSTANT'
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <no-memory-warning/>
</instant>
EOF_INSTANT
cat >"$config/config" <<'EOF_CONFIG'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <ControlProtocols>
    <Protocol name="Open Sound Control (OSC)" active="1"/>
  </ControlProtocols>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="Dummy" device="Dummy" input-device="" output-device="" sample-rate="48000"
               buffer-size="512" n-periods="2" input-latency="0" output-latency="0" input-channels="0"
               output-channels="0" active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF_CONFIG

# --- scan: Ardour's own scanner, as its plug-in manager runs it ----------------
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 30 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" 2>&1) ||
  fail "Ardour's scanner failed on Sorvik.vst3: $(tail -n 5 <<<"$scan")"
# What it found, in the cache Ardour reads at start.
info=$(cat "$XDG_CACHE_HOME"/ardour7/vst/*.v3i 2>/dev/null | grep -o '<VST3Info [^>]*>') ||
  fail "Ardour's scanner indexed no plug-in: $(tail -n 5 <<<"$scan")"
say "scan: $info"
for want in 'name="Sorvik"' 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="1"'; do
  grep -qF "$want" <<<"$info" || fail "Ardour's scanner does not see $want"
done

# --- the session, made by Ardour ------------------------------------------------
session=$work/session
timeout 60 ardour7-lua "$(dirname "$0")/ardour_session.lua" "$session" >"$work/lua.log" 2>&1 ||
  fail "Ardour's Lua session tool could not make the session: $(tail -n 5 "$work/lua.log")"
grep -q '<Processor [^>]*name="Sorvik"[^>]*type="vst3"' "$session/sorvik.ardour" ||
  fail "the session Ardour saved holds no Sorvik.vst3"

# --- Ardour -------------------------------------------------------------------
ardour -n -a "$session/sorvik.ardour" >"$work/ardour.log" 2>&1 &
ardour_pid=$!
started+=("$ardour_pid")
main_window() { xwininfo -root -tree | grep -E '"sorvik - Ardour": \("ardour_ardour"' | head -n 1; }
within 60 main_window >/dev/null || fail "no Ardour window among: $(xwininfo -root -children | grep '"' || true)"
say "main window: $(main_window)"

screen() { import -window root "$pictures/$1" || true; }

# A sine through the track: the plug-in on it passes sound on both sides (its
# LFO pans it, so neither side is the whole sine).
levels=$(timeout 60 "$probe" "ardour:Sorvik/audio_in 1" "ardour:Sorvik/audio_in 2" \
  "ardour:Sorvik/audio_out 1" "ardour:Sorvik/audio_out 2") || fail "the probe could not play through Ardour"
say "levels: $levels"
left=$(sed -E 's/.*left_db=([^ ]+).*/\1/' <<<"$levels")
right=$(sed -E 's/.*right_db=([^ ]+).*/\1/' <<<"$levels")
awk -v l="$left" -v r="$right" 'BEGIN { exit !(l > -30 && l < 3 && r > -30 && r < 3) }' ||
  fail "no sound through Sorvik on the track"

# --- the panel: the Mix button, then a double click on the plug-in ------------
# Places in Ardour's default layout at this screen size, from the main
# window's top left corner: the Mix button at its right end, the plug-in
# first in the track's processor box.
read -r mx my mw < <(main_window | sed -E 's/.* ([0-9]+)x[0-9]+\+([0-9]+)\+([0-9]+) .*/\2 \3 \1/')
panel_window() { xwininfo -root -tree | grep -E '"Sorvik: Sorvik \(by Sorvik DSP\) \[VST3\]": .* 900x[0-9]+\+' | head -n 1; }
"$clicker" $((mx + mw - 23)) $((my + 72))
sleep 1
for _ in 1 2 3; do
  "$clicker" $((mx + 330)) $((my + 214))
  within 5 panel_window >/dev/null && break
done
panel=$(panel_window) || true
if [ -z "$panel" ]; then
  screen ardour-screen.png
  fail "the panel did not open (the screen is in $pictures/ardour-screen.png)"
fi
say "panel: $panel"
sleep 1  # its first paint
screen ardour-screen.png
spread=$(xwd -id "$(awk '{print $1}' <<<"$panel")" -silent | convert xwd:- -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the panel's window is blank"
say "screen picture: $pictures/ardour-screen.png"
reader=$(/usr/bin/python3 "$on_desktop" 15 2>>"$work/a11y.log") || fail "a screen reader: $reader"
say "a screen reader finds $reader"

# --- save and quit, as Ardour's Save and Quit actions do ---------------------
osc_port=3819  # the surface's own
action() { /usr/bin/python3 "$(dirname "$0")/osc_send.py" "$osc_port" /access_action "$1"; }
# The test takes the session file away to see the one Ardour saves.
saved=$session/sorvik.ardour
rm -f "$saved"
action Common/Save
within 20 grep -q '</Session>' "$saved" ||
  fail "Ardour did not save the session (is its OSC surface on port $osc_port?)"
grep -q '<Processor [^>]*name="Sorvik"[^>]*type="vst3"' "$saved" || fail "the session Ardour saved lost Sorvik.vst3"
action Common/Quit
within 30 bash -c "! kill -0 $ardour_pid 2>/dev/null" || fail "Ardour did not quit"
status=0
wait "$ardour_pid" || status=$?
[ "$status" -eq 0 ] || fail "Ardour quit with status $status: $(tail -n 5 "$work/ardour.log")"
say "Ardour saved the session and quit cleanly"
say "passed"
