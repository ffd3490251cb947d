// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's library loaded and its factory taken, as a host does, from a
// UTF-8 path to the bundle folder.
#pragma once

#include "public.sdk/source/vst/hosting/module.h"

#include <string>

namespace Sorvik::Render {

// Null on failure, with the reason in `error`.
VST3::Hosting::Module::Ptr loadModule(const std::string& bundlePath, std::string& error);

}  // namespace Sorvik::Render
