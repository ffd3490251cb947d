#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sorvik.clap in Debian's Qtractor, on a machine without sound devices:
#   qtractor_test.sh SORVIK_CLAP SEQ_STAND_IN JACK_PROBE QTRACTOR_STATE X_DOUBLE_CLICK PICTURE_DIR
# A virtual X display, a JACK server of its own on the dummy backend and the
# sequencer stand-in preloaded (Qtractor starts no engine without a
# sequencer). Qtractor's scanner must see the plug-in; a session whose audio
# track holds it with a known state (Manual, Pan hard left) must play the
# probe's sine on the left only at its level; the panel must open in
# Qtractor's editor window (its picture goes to PICTURE_DIR), its X events
# served through Qtractor's descriptor loop (posix-fd-support); the session
# Qtractor saves must hold that state, and, opened again, play the same.
# Qtractor must quit cleanly each time. A session bus of its own with
# AT-SPI2's accessibility bus on it: with the panel open, a screen reader
# must find it there. Everything it starts is stopped on
# any way out.
set -euo pipefail
clap=$(realpath "$1") stand_in=$(realpath "$2") probe=$3 state_tool=$4 clicker=$5 pictures=$6

test_name=qtractor_clap
# shellcheck source=host_kit.sh
source "$(dirname "$0")/host_kit.sh"

# --- the display, JACK and a home of the test's own ---------------------------
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
within 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# A desktop session's buses, as at-spi-bus-launcher gives them; the reader
# finding the panel is tests/linux/accessibility/on_desktop.py.
on_desktop=$(dirname "$0")/../linux/accessibility/on_desktop.py
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
started+=($!)
within 10 test -s "$work/bus" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
unset AT_SPI_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1 &
started+=($!)

export JACK_DEFAULT_SERVER="sorvik-qtractor-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
started+=($!)
within 10 jack_lsp >/dev/null 2>&1 || fail "jackd did not start: $(tail -n 3 "$work/jackd.log")"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run CLAP_PATH=$work/clap
mkdir -p "$XDG_CONFIG_HOME/rncbc.org" "$XDG_RUNTIME_DIR" "$CLAP_PATH" "$work/session" "$pictures"
chmod 700 "$XDG_RUNTIME_DIR"
ln -s "$clap" "$CLAP_PATH/Sorvik.clap"
# No auto-save, follow the JACK transport (mode 3, "Full"), the plug-in's folder.
cat >"$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf" <<EOF
[AutoSave]
Enabled=false

[Options]
Transport\\TransportMode=3

[Plugins]
ClapPaths=$CLAP_PATH
EOF

# --- scan: Qtractor's own scanner, as its plug-in dialog runs it --------------
scanner=$(find /usr/lib -path '*/qtractor/qtractor_plugin_scan' -print -quit)
[[ -n "$scanner" && -x "$scanner" ]] || fail "no qtractor_plugin_scan (is the qtractor package installed?)"
scan=$(echo "CLAP:$CLAP_PATH/Sorvik.clap" | timeout 20 "$scanner")
say "scan: $scan"
# Name, audio in:out, MIDI in:out, parameters in:out, editor, state, real-time.
[[ "$scan" == "CLAP|Sorvik|2:2|1:0|21:1|GUI,EXT,RT|$CLAP_PATH/Sorvik.clap|0|"* ]] ||
  fail "Qtractor's scanner does not see Sorvik.clap as expected"

# --- the session --------------------------------------------------------------
session=$work/session/sorvik.qtr
state=$("$state_tool" encode Mode=0 Pan=-100 | base64 -w 72)
cat >"$session" <<EOF
<!DOCTYPE qtractorSession>
<session name="sorvik" version="Qtractor 0.9.31">
 <properties>
  <directory>$work/session</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <devices>
  <audio-engine>
   <audio-bus name="Master" mode="duplex">
    <channels>2</channels>
    <auto-connect>0</auto-connect>
   </audio-bus>
  </audio-engine>
 </devices>
 <tracks>
  <track name="Sorvik" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <state>
    <monitor>1</monitor>
    <gain>1</gain>
    <panning>0</panning>
   </state>
   <plugins>
    <plugin type="CLAP">
     <filename>$CLAP_PATH/Sorvik.clap</filename>
     <index>0</index>
     <label>Sorvik</label>
     <activated>1</activated>
     <configs>
      <config key="state">
$state</config>
     </configs>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
EOF

# --- Qtractor -----------------------------------------------------------------
qtractor_pid=
open_session() {
  LD_PRELOAD=$stand_in qtractor "$session" >"$work/qtractor-$1.log" 2>&1 &
  qtractor_pid=$!
  started+=("$qtractor_pid")
}

# Saves as a session manager asks (SIGUSR1, LADISH level 1), into the file
# the session came from; the test takes it away first to see the new one.
save_session() {
  rm -f "$session"
  kill -USR1 "$qtractor_pid"
  within 20 grep -q '</session>' "$session" || fail "run $1: Qtractor did not save the session on SIGUSR1"
}

# Saves, then quits as a session manager asks (SIGTERM): a saved session
# closes without a question. A crash shows in the exit status.
quit_qtractor() {
  save_session "$1"
  kill -TERM "$qtractor_pid"
  within 20 bash -c "! kill -0 $qtractor_pid 2>/dev/null" || fail "Qtractor did not quit"
  local status=0
  wait "$qtractor_pid" || status=$?
  [ "$status" -eq 0 ] || fail "Qtractor quit with status $status: $(tail -n 5 "$work/qtractor-$1.log")"
  say "run $1: Qtractor quit cleanly"
}

# Plays the sine through the track and reads the levels it returns.
levels=
play() {
  levels=$(timeout 60 "$probe" Qtractor:Master/in_1 Qtractor:Master/in_2 Qtractor:Master/out_1 Qtractor:Master/out_2) ||
    fail "run $1: the probe could not play through Qtractor"
  say "run $1: $levels"
  local left right
  left=$(sed -E 's/.*left_db=([^ ]+).*/\1/' <<<"$levels")
  right=$(sed -E 's/.*right_db=([^ ]+).*/\1/' <<<"$levels")
  # Hard left at unity trims: the whole sine on the left, through Qtractor's
  # gains of 1 (track and bus at 0 dB, centre pan) and nothing on the right.
  awk -v l="$left" -v r="$right" 'BEGIN { exit !(l > -0.1 && l < 0.1 && r < -90) }' ||
    fail "run $1: not the sine on the left only"
}

run=1
open_session $run
play $run
first_levels=$levels

# --- the panel: a double click on the plug-in in the track list opens it -------
# Its title names the session, "[modified]" once the plug-in's state has set
# the values Qtractor keeps of its parameters.
main_window() { xwininfo -root -tree | grep -E '"[^"]*sorvik\.qtr[^"]* — Qtractor"' | head -n 1; }
within 20 main_window >/dev/null || fail "no Qtractor window among: $(xwininfo -root -children | grep '"')"
read -r mx my < <(main_window | sed -E 's/.* \+([0-9]+)\+([0-9]+)$/\1 \2/')
# Qtractor's editor window, titled after the plug-in and the track, at the
# panel's size at scale 1.
panel_window() { xwininfo -root -tree | grep -E '"Sorvik - Sorvik[^"]*": .* 900x560\+' | head -n 1; }
# The plug-in's entry in the first track's plug-in list (the track list's Bus
# column) in Qtractor's default layout, where nothing else is on the screen;
# another click on an open panel only raises it.
for _ in 1 2 3; do
  "$clicker" $((mx + 176)) $((my + 179))
  within 5 panel_window >/dev/null && break
done
panel=$(panel_window) || true
if [ -z "$panel" ]; then
  xwd -root -silent | convert xwd:- "$pictures/qtractor-screen.png" || true
  fail "the panel did not open (the screen is in $pictures/qtractor-screen.png)"
fi
say "panel: $panel"
sleep 1  # its first paint
picture=$pictures/qtractor-panel.png
xwd -id "$(awk '{print $1}' <<<"$panel")" -silent | convert xwd:- "$picture"
spread=$(convert "$picture" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the panel's window is blank"
say "panel picture: $picture"
reader=$(/usr/bin/python3 "$on_desktop" 15 2>>"$work/a11y.log") || fail "a screen reader: $reader"
say "a screen reader finds $reader"

# --- the panel on Qtractor's descriptor loop -----------------------------------
# Qtractor offers posix-fd-support, so the panel's X connection is watched by
# its own loop, which calls the plug-in's on_fd when events arrive, and the
# plug-in never polls the connection itself. gdb, attached for a moment,
# sees which while a click on a bare part of the panel sends it events.
cat >"$work/fd.gdb" <<'EOF_GDB'
set pagination off
set breakpoint pending on
break Sorvik::Clap::Platform::readyNow
commands
  silent
  echo polled\n
  continue
end
break Sorvik::Clap::FdService::onFd
commands
  silent
  echo served\n
  detach
  quit
end
echo watching\n
continue
EOF_GDB
timeout 60 gdb -q -nx -batch -p "$qtractor_pid" -x "$work/fd.gdb" >"$work/gdb.log" 2>&1 &
gdb_pid=$!
within 30 grep -q '^watching' "$work/gdb.log" || fail "gdb did not attach: $(tail -n 3 "$work/gdb.log")"
read -r px py < <(awk '{print $0}' <<<"$panel" | sed -E 's/.* \+([0-9]+)\+([0-9]+)$/\1 \2/')
for _ in 1 2 3 4 5; do
  grep -q '^served' "$work/gdb.log" && break
  "$clicker" $((px + 150)) $((py + 250))
  sleep 1
done
wait "$gdb_pid" || true
grep -q '^served' "$work/gdb.log" || fail "the panel's events did not come through Qtractor's descriptor loop"
! grep -q '^polled' "$work/gdb.log" || fail "the plug-in polled its X connection beside Qtractor's loop"
kill -0 "$qtractor_pid" || fail "Qtractor did not outlive gdb"
say "panel served through Qtractor's descriptor loop"

# --- save, check the state in the saved session, quit --------------------------
save_session $run
saved=$(sed -n '/<config key="state">/,/<\/config>/p' "$session" | sed -e 's/<[^>]*>//g' | tr -d ' \n')
values=$(base64 -d <<<"$saved" | "$state_tool" decode) || fail "the saved state is not Sorvik's"
if ! grep -qx 'Mode=0' <<<"$values" || ! grep -qx 'Pan=-100' <<<"$values"; then
  fail "the saved state lost its values: $(tr '\n' ' ' <<<"$values")"
fi
say "saved state: $(grep -E '^(Mode|Pan)=' <<<"$values" | tr '\n' ' ')"
quit_qtractor $run

# --- reopen the saved session: the same sound -----------------------------------
run=2
open_session $run
play $run
awk -v a="$first_levels" -v b="$levels" 'BEGIN {
  split(a, x, /[= ]/); split(b, y, /[= ]/)
  exit !((x[2] - y[2])^2 < 0.01 && (x[4] - y[4])^2 < 0.01) }' || fail "the reopened session sounds otherwise"
quit_qtractor $run
say "passed"
