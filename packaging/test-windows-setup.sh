#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows setup program under wine, in a wine prefix of its own made
# for this run, as a user's machine sees it:
#   - a silent install puts every file where it belongs (the bundle and
#     Sorvik.clap without debug information, the five factory presets, the
#     user's manual, sorvik-render.exe, README, LICENSE and the uninstaller),
#     the Start-menu shortcut to the manual, and the installed-programs entry
#     in the 64-bit registry view (only there);
#   - the installed sorvik-render.exe renders a short file with the
#     installed bundle, which it finds by itself;
#   - the SDK's validator loads the bundle from where it was installed, and
#     its tests pass;
#   - while a host holds the installed plug-in's DLL (tests/windows/
#     dll_holder.exe), the VST 3 one or Sorvik.clap, the setup program
#     changes nothing: a silent install ends with 3 at once; in its window it
#     asks to close the programs that use Sorvik, and Cancel ends it with 3
#     too; Retry, once the host has let go, installs over the earlier version
#     (tests/windows/press_button.exe answers as a user would, on a virtual
#     display, through the welcome, licence and components pages, where
#     tests/windows/toggle_item.exe unticks the CLAP plug-in), and its finish
#     page opens the installed manual;
#   - that install over the first leaves Sorvik.clap out (the earlier one
#     goes with the earlier version), replaces the bundle whole, keeps a
#     preset the user saved beside the factory ones, and keeps the first
#     install's word that it made the shared folders, though other plug-ins'
#     files are in them by then;
#   - while a host holds the plug-in, a silent uninstall ends with 3 and
#     changes nothing;
#   - the silent uninstall, as the registry entry gives it, leaves no file or
#     folder of ours (the CLAP folder the first install made among them), no
#     shortcut and no entry, and keeps the user's preset;
#   - an install that cannot write one of its files ends with 2 and makes no
#     installed-programs entry.
#   packaging/test-windows-setup.sh SETUP.exe WINDOWS_BUILD [SCREENSHOTS]
# SCREENSHOTS, a folder, gets the screen as a user sees it at each step of the
# runs in a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=$(realpath "${1:?setup program}")
windows=$(realpath "${2:?Windows build folder}")
shots=${3:+$(realpath "$3")}
validator=$windows/sdk-tools/bin/validator.exe
holder=$windows/tests/windows/dll_holder.exe
press=$windows/tests/windows/press_button.exe
toggle=$windows/tests/windows/toggle_item.exe
for need in "$setup" "$validator" "$holder" "$press" "$toggle" "$windows/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3" \
            "$windows/Sorvik.clap"; do
  [ -f "$need" ] || { echo "test-windows-setup: $need is missing; build first" >&2; exit 1; }
done
# The setup program's window needs a display: the whole test runs on a
# virtual one, so that one wine server serves every run.
if [ -z "${SORVIK_SETUP_TEST_DISPLAY:-}" ]; then
  exec env SORVIK_SETUP_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
fi

WINEPREFIX=$(mktemp -d /tmp/sorvik-setup-wine.XXXXXX)
export WINEPREFIX
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# shellcheck source=../scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
# The Start-menu shortcut would become a menu entry of this machine's desktop.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
"$root/scripts/wine-prefix.sh"
# What the shell opens as a web page is written down instead of shown.
opened=$WINEPREFIX/drive_c/opened.txt
wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
wine reg add 'HKCR\htmlfile\shell\open\command' /ve /d '"C:\windows\system32\cmd.exe" /c echo %1>C:\opened.txt' /f \
  >/dev/null 2>&1

c=$WINEPREFIX/drive_c
vst3="$c/Program Files/Common Files/VST3"
bundle="$vst3/Sorvik.vst3"
clap="$c/Program Files/Common Files/CLAP"
preset_root="$c/ProgramData/VST3 Presets"
presets="$preset_root/Sorvik DSP/Sorvik"
app="$c/Program Files/Sorvik DSP/Sorvik"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvik"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvik'
user_preset="My pan.vstpreset"

failures=0
check() {  # DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# The names in a folder, one a line, sorted; nothing for a missing folder.
listing() { [ ! -d "$1" ] || (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); }
same_listing() {  # FOLDER EXPECTED-NAMES...
  local folder=$1; shift
  diff -u --label expected --label installed <([ $# -eq 0 ] || printf '%s\n' "$@" | LC_ALL=C sort) <(listing "$folder")
}
same_bundle() {
  diff -u --label built --label installed <(listing "$windows/Sorvik.vst3") <(listing "$bundle")
}
no_debug_info() { ! x86_64-w64-mingw32-objdump -h "$1" | grep -q '\.debug_'; }
factory=(CENTRE.vstpreset CHOP.vstpreset CLASSIC.vstpreset CLOSE.vstpreset DISTANT.vstpreset)

# `wine reg query` of one value: its data as reg prints it.
reg_value() { wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$1 +REG_[A-Z]+ +//p"; }
entry_is() {  # NAME EXPECTED
  local got
  got=$(reg_value "$1")
  [ "$got" = "$2" ] || { echo "  $1 is '$got', not '$2'"; return 1; }
}
entry_complete() {
  local ok=0 size
  entry_is DisplayName Sorvik || ok=1
  entry_is DisplayVersion "$("$root/packaging/version.sh")" || ok=1
  entry_is Publisher "Sorvik DSP" || ok=1
  entry_is InstallLocation 'C:\Program Files\Sorvik DSP\Sorvik' || ok=1
  entry_is UninstallString '"C:\Program Files\Sorvik DSP\Sorvik\Uninstall.exe"' || ok=1
  entry_is QuietUninstallString '"C:\Program Files\Sorvik DSP\Sorvik\Uninstall.exe" /S' || ok=1
  entry_is NoModify 0x1 || ok=1
  entry_is NoRepair 0x1 || ok=1
  size=$(reg_value EstimatedSize)
  [[ $size =~ ^0x[0-9a-f]+$ ]] && ((size > 0)) || { echo "  EstimatedSize is '$size'"; ok=1; }
  ! wine reg query "$key" /reg:32 >/dev/null 2>&1 || { echo "  the entry is in the 32-bit view"; ok=1; }
  return $ok
}
no_entry() { ! wine reg query "$key" /reg:64 >/dev/null 2>&1; }

# The shortcut names the installed manual (a link holds its target's path in
# 8-bit characters, in UTF-16, or both).
shortcut_to_manual() {
  local link="$menu/Sorvik user's manual.lnk" text
  same_listing "$menu" "Sorvik user's manual.lnk" || return 1
  text=$(strings -e s "$link"; strings -e l "$link")
  grep -qF 'C:\Program Files\Sorvik DSP\Sorvik\sorvik-manual.html' <<<"$text"
}
# with_clap or without_clap, then the presets expected beside the factory ones.
installed_as_expected() {
  local with=$1
  shift
  check "the bundle holds the built bundle's files" same_bundle
  check "the installed plug-in has no debug information" no_debug_info "$bundle/Contents/x86_64-win/Sorvik.vst3"
  if [ "$with" = with_clap ]; then
    check "Sorvik.clap is in the common CLAP folder" same_listing "$clap" Sorvik.clap
    check "the installed Sorvik.clap has no debug information" no_debug_info "$clap/Sorvik.clap"
  else
    check "the CLAP plug-in, left out, is not installed" test ! -e "$clap/Sorvik.clap"
  fi
  check "the factory presets are in the shared preset folder" same_listing "$presets" "${factory[@]}" "$@"
  check "the manual, sorvik-render, README, LICENSE and the uninstaller are in the program folder" \
    same_listing "$app" sorvik-manual.html sorvik-manual.pdf sorvik-render.exe README.md LICENSE.txt Uninstall.exe
  check "the Start menu has the shortcut to the manual" shortcut_to_manual
  check "the installed-programs entry is complete" entry_complete
}

echo "-- silent install into a fresh prefix"
check "the setup program ends with 0" wine "$setup" /S
wineserver -w
installed_as_expected with_clap
# The validator's whole report only when it fails; its verdict always.
validated() {
  local log=$WINEPREFIX/validator.log
  if "$root/scripts/validate-bundle.sh" wine "$validator" "C:/Program Files/Common Files/VST3/Sorvik.vst3" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    cat "$log"
    return 1
  fi
}
check "the validator passes on the installed bundle" validated

# A tenth of a second of 16-bit stereo silence at 48 kHz, as a WAV file.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }
short_wav() {
  local bytes=$((4800 * 4))
  printf "RIFF$(le32 $((36 + bytes)))WAVEfmt $(le32 16)\\x01\\0\\x02\\0$(le32 48000)$(le32 $((48000 * 4)))\\x04\\0\\x10\\0"
  printf "data$(le32 $bytes)"
  head -c "$bytes" /dev/zero
}
installed_render() {
  short_wav >"$c/in.wav"
  wine "$app/sorvik-render.exe" --preset CHOP --plot 'C:\plot.png' 'C:\in.wav' 'C:\out.wav' &&
    [ "$(stat -c %s "$c/out.wav")" -eq "$(stat -c %s "$c/in.wav")" ] && [ -s "$c/plot.png" ]
}
check "the installed sorvik-render renders a short file with the installed bundle" installed_render
rm -f "$c/in.wav" "$c/out.wav" "$c/plot.png"

# Everything of ours as it stands: each folder, each file with its checksum,
# and the installed-programs entry.
install_state() {
  local places=() place
  for place in "Program Files/Common Files/VST3" "Program Files/Common Files/CLAP" "ProgramData/VST3 Presets" \
    "Program Files/Sorvik DSP"; do
    [ ! -e "$c/$place" ] || places+=("$place")
  done
  (cd "$c" && find "${places[@]}" \( -type d -printf '%p/\n' \) -o \( -type f -exec sha256sum {} + \) | LC_ALL=C sort)
  wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r'
}
unchanged() { diff -u --label before --label after "$WINEPREFIX/state.before" <(install_state); }
status_is() {  # CODE COMMAND...
  local expected=$1 status=0
  shift
  "$@" || status=$?
  [ "$status" -eq "$expected" ] || { echo "  ended with $status"; return 1; }
}

# A host with an installed plug-in loaded, until release_plugin: the VST 3
# DLL unless told another.
holding=$c/holding
hold_plugin() {  # [DLL]
  rm -rf "$holding" && mkdir "$holding"
  timeout 600 wine "$holder" "${1:-C:\Program Files\Common Files\VST3\Sorvik.vst3\Contents\x86_64-win\Sorvik.vst3}" \
    'C:\holding' &
  holder_pid=$!
  local tries=0
  until [ -e "$holding/loaded" ]; do
    if ! kill -0 "$holder_pid" 2>/dev/null || ((tries++ >= 300)); then
      echo "FAILED: the host did not load the plug-in"
      exit 1
    fi
    sleep 0.1
  done
}
release_plugin() { touch "$holding/release" && wait "$holder_pid"; }

# The setup program in its window, in the background, as $setup_pid.
start_setup() {
  timeout 300 wine "$setup" &
  setup_pid=$!
}
# Waits for a window that shows TEXT and presses its button ID (1 Next or
# Close, 2 Cancel, 4 Retry; 0 none); with SCREENSHOTS and a NAME, the screen
# as it then is goes to NAME.png.
press() {  # NAME TEXT ID
  if [ -n "$shots" ] && [ -n "$1" ]; then
    wine "$press" "$2" 0 >/dev/null && import -window root "$shots/$1.png"
  fi
  wine "$press" "$2" "$3" >/dev/null
}
asked="Setup cannot replace Sorvik while a program is using it"
# The pages before the install, each gone through with Next; with a NAME,
# screenshots NAME-welcome and so on; with a COMPONENT, that one is unticked
# on the components page.
components="Leave out the CLAP plug-in, the factory presets or the user's manual"
pages_before_install() {  # [NAME [COMPONENT]]
  local name=${1:-} component=${2:-}
  check "the welcome page goes on with Next" press "${name:+$name-welcome}" "Welcome to Sorvik" 1
  check "the licence page goes on with Next" press "${name:+$name-licence}" "Click Next to continue" 1
  if [ -n "$component" ]; then
    check "the components page offers the CLAP plug-in, the presets and the manual" press "" "$components" 0
    check "the user unticks the $component" wine "$toggle" "$component"
  fi
  check "the components page goes on with Next" press "${name:+$name-components}" "$components" 1
}

echo "-- with the installed plug-in in use"
printf 'a preset of the user\n' >"$presets/$user_preset"
printf 'left by an older version\n' >"$bundle/Contents/x86_64-win/stale.dll"
# Other plug-ins' files in the shared folders that the first install made.
mkdir -p "$vst3/Other.vst3" "$preset_root/Other DSP/Other"
printf 'another plug-in\n' >"$vst3/Other.vst3/other.txt"
printf 'another plug-in\n' >"$clap/Other.clap"
printf 'another preset\n' >"$preset_root/Other DSP/Other/other.vstpreset"
hold_plugin
install_state >"$WINEPREFIX/state.before"

check "a silent install ends with 3" status_is 3 wine "$setup" /S
check "and changes nothing" unchanged
check "the host lets go of the plug-in" release_plugin
hold_plugin 'C:\Program Files\Common Files\CLAP\Sorvik.clap'
check "while a host holds Sorvik.clap, a silent install ends with 3" status_is 3 wine "$setup" /S
check "and changes nothing" unchanged
check "the host lets go of Sorvik.clap" release_plugin
hold_plugin

start_setup
pages_before_install pages
check "the setup program asks to close the programs that use Sorvik; Cancel" press in-use "$asked" 2
check "it says that it left the installed version as it was; Cancel" press in-use-cancelled "left as it was" 2
check "it ends with 3" status_is 3 wait "$setup_pid"
check "and has changed nothing" unchanged

echo "-- once the host has let go: Retry, the CLAP plug-in left out"
start_setup
pages_before_install "" "CLAP plug-in"
check "the setup program asks to close the programs that use Sorvik" press "" "$asked" 0
check "the host lets go of the plug-in" release_plugin
check "Retry goes on" press "" "$asked" 4
check "its finish page offers to open the manual; Finish" press finish "Open the user's manual" 1
check "it ends with 0" status_is 0 wait "$setup_pid"
wineserver -w
opened_manual() { grep -qF 'C:\Program Files\Sorvik DSP\Sorvik\sorvik-manual.html' "$opened"; }
check "and has opened the installed manual" opened_manual
installed_as_expected without_clap "$user_preset"
made_shared_folders() {
  entry_is SorvikMadeVST3Folder 0x1 && entry_is SorvikMadeCLAPFolder 0x1 && entry_is SorvikMadePresetFolder 0x1
}
check "the entry still says the first install made the shared folders" made_shared_folders
check "the other plug-ins' files stay" \
  test -f "$vst3/Other.vst3/other.txt" -a -f "$clap/Other.clap" -a -f "$preset_root/Other DSP/Other/other.vstpreset"
rm -r "$vst3/Other.vst3" "$clap/Other.clap" "$preset_root/Other DSP"

echo "-- uninstalling while the plug-in is in use"
hold_plugin
install_state >"$WINEPREFIX/state.before"
# Run in place (_?=), the uninstaller's own exit code comes back; NSIS wants
# that argument last and unquoted, spaces and all, which only a command line
# written out whole gives (wine would quote it).
uninstall_in_place() {
  printf '@"C:\\Program Files\\Sorvik DSP\\Sorvik\\Uninstall.exe" /S _?=C:\\Program Files\\Sorvik DSP\\Sorvik\r\n@exit /b %%ERRORLEVEL%%\r\n' \
    >"$c/uninstall.cmd"
  wine cmd /c 'C:\uninstall.cmd'
}
check "a silent uninstall ends with 3" status_is 3 uninstall_in_place
check "and changes nothing" unchanged
check "the host lets go of the plug-in" release_plugin

echo "-- silent uninstall"
quiet=$(reg_value QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || { echo "FAILED: QuietUninstallString '$quiet' is not \"PROGRAM\" ARGS"; exit 1; }
# The uninstaller runs a copy of itself from the temporary folder and returns
# at once; wineserver -w waits for that copy.
check "the uninstaller ends with 0" wine "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
wineserver -w
check "the bundle and the VST3 folder the install made are gone" test ! -e "$vst3"
check "the CLAP folder the first install made is gone" test ! -e "$clap"
check "the program folder and its vendor folder are gone" test ! -e "$c/Program Files/Sorvik DSP"
check "the Start-menu folder with the shortcut is gone" test ! -e "$menu"
check "only the user's preset is left in the preset folder" same_listing "$presets" "$user_preset"
check "the installed-programs entry is gone" no_entry
check "the folders that were there before stay" test -d "$c/Program Files/Common Files" -a -d "$c/ProgramData"

echo "-- a file that cannot be written"
# A file where the program folder goes: the bundle and the presets are
# written, the README cannot be.
mkdir -p "$c/Program Files/Sorvik DSP" && printf 'in the way\n' >"$app"
check "a silent install ends with 2" status_is 2 wine "$setup" /S
check "and makes no installed-programs entry" no_entry

if [ "$failures" -ne 0 ]; then
  echo "test-windows-setup: $failures check(s) FAILED"
  exit 1
fi
echo "test-windows-setup: all passed"
