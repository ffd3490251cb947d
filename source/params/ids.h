// SPDX-License-Identifier: GPL-3.0-or-later
// The two class IDs of the plug-in. Hosts record them in their projects, so
// they never change.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Sorvik {

extern const Steinberg::FUID processorID;
extern const Steinberg::FUID controllerID;

}  // namespace Sorvik
