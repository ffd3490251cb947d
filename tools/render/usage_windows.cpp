// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

namespace Sorvik::Render {

const char* platformUsage()
{
    return R"(
Without --bundle, Sorvik.vst3 is looked for next to this program, then in
%LOCALAPPDATA%\Programs\Common\VST3 and C:\Program Files\Common Files\VST3,
where the setup program puts it.

File names may be in any language. Quote a path or a value that holds spaces
whole, as --set "Rate=1.5 Hz", and in PowerShell a list of times too, as
--trigger "0.5,1.25" (unquoted, its commas may split it). PowerShell runs a
quoted program path after &, and a line goes on after ` (in cmd after ^); a
batch file writes % as %%:
  PowerShell: & "C:\Program Files\Sorvik DSP\Sorvik\sorvik-render.exe" `
                "C:\Mixes\take 1.wav" "C:\Mixes\take 1 panned.wav" `
                --preset CHOP --set "Rate=1.5 Hz" --plot "C:\Mixes\take 1.png"
  cmd:        "C:\Program Files\Sorvik DSP\Sorvik\sorvik-render.exe" ^
                "C:\Mixes\take 1.wav" "C:\Mixes\take 1 panned.wav" ^
                --preset CHOP --set "Depth=100 %" --plot "C:\Mixes\take 1.png"
)";
}

}  // namespace Sorvik::Render
