// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ids.h"

namespace Sorvik {

const Steinberg::FUID processorID(0xB82D53BD, 0x00894B29, 0xAE7BAAD5, 0x2AB6D87B);
const Steinberg::FUID controllerID(0xEADE9D12, 0x5F40474B, 0x865AC9DD, 0x1D34DE13);

}  // namespace Sorvik
