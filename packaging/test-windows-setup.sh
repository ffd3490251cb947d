#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows setup program under wine, in a wine prefix of its own made
# for this run, as a user's machine sees it:
#   - a silent install puts every file where it belongs (the bundle without
#     debug information, the five factory presets, sorvik-render.exe,
#     README, LICENSE and the uninstaller) and the installed-programs entry
#     in the 64-bit registry view (only there);
#   - the installed sorvik-render.exe renders a short file with the
#     installed bundle, which it finds by itself;
#   - the SDK's validator loads the bundle from where it was installed, and
#     its tests pass;
#   - a second install over the first replaces the bundle whole and keeps a
#     preset the user saved beside the factory ones;
#   - the silent uninstall, as the registry entry gives it, leaves no file or
#     folder of ours and no entry, and keeps the user's preset.
#   packaging/test-windows-setup.sh SETUP.exe WINDOWS_BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=$(realpath "${1:?setup program}")
windows=$(realpath "${2:?Windows build folder}")
validator=$windows/sdk-tools/bin/validator.exe
for need in "$setup" "$validator" "$windows/Sorvik.vst3/Contents/x86_64-win/Sorvik.vst3"; do
  [ -f "$need" ] || { echo "test-windows-setup: $need is missing; build first" >&2; exit 1; }
done

WINEPREFIX=$(mktemp -d /tmp/sorvik-setup-wine.XXXXXX)
export WINEPREFIX
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# shellcheck source=../scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
"$root/scripts/wine-prefix.sh"
# No window is shown in a silent run, so none needs a display.
unset DISPLAY

c=$WINEPREFIX/drive_c
vst3="$c/Program Files/Common Files/VST3"
bundle="$vst3/Sorvik.vst3"
preset_root="$c/ProgramData/VST3 Presets"
presets="$preset_root/Sorvik DSP/Sorvik"
app="$c/Program Files/Sorvik DSP/Sorvik"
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
no_debug_info() { ! x86_64-w64-mingw32-objdump -h "$bundle/Contents/x86_64-win/Sorvik.vst3" | grep -q '\.debug_'; }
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

installed_as_expected() {
  check "the bundle holds the built bundle's files" same_bundle
  check "the installed plug-in has no debug information" no_debug_info
  check "the factory presets are in the shared preset folder" same_listing "$presets" "${factory[@]}" "$@"
  check "sorvik-render, README, LICENSE and the uninstaller are in the program folder" \
    same_listing "$app" sorvik-render.exe README.md LICENSE.txt Uninstall.exe
  check "the installed-programs entry is complete" entry_complete
}

echo "-- silent install into a fresh prefix"
check "the setup program ends with 0" wine "$setup" /S
wineserver -w
installed_as_expected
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

echo "-- a second install over it"
printf 'a preset of the user\n' >"$presets/$user_preset"
printf 'left by an older version\n' >"$bundle/Contents/x86_64-win/stale.dll"
check "the setup program ends with 0" wine "$setup" /S
wineserver -w
installed_as_expected "$user_preset"

echo "-- silent uninstall"
quiet=$(reg_value QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || { echo "FAILED: QuietUninstallString '$quiet' is not \"PROGRAM\" ARGS"; exit 1; }
# The uninstaller runs a copy of itself from the temporary folder and returns
# at once; wineserver -w waits for that copy.
check "the uninstaller ends with 0" wine "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
wineserver -w
check "the bundle and the VST3 folder the install made are gone" test ! -e "$vst3"
check "the program folder and its vendor folder are gone" test ! -e "$c/Program Files/Sorvik DSP"
check "only the user's preset is left in the preset folder" same_listing "$presets" "$user_preset"
check "the installed-programs entry is gone" no_entry
check "the folders that were there before stay" test -d "$c/Program Files/Common Files" -a -d "$c/ProgramData"

if [ "$failures" -ne 0 ]; then
  echo "test-windows-setup: $failures check(s) FAILED"
  exit 1
fi
echo "test-windows-setup: all passed"
