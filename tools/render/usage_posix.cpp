// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

namespace Sorvik::Render {

const char* platformUsage()
{
    return R"(
Without --bundle, Sorvik.vst3 is looked for next to this program, then in
~/.vst3, /usr/local/lib/vst3 and /usr/lib/vst3.
)";
}

}  // namespace Sorvik::Render
