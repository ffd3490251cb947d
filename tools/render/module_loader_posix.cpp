// SPDX-License-Identifier: GPL-3.0-or-later
#include "module_loader.h"

namespace Sorvik::Render {

VST3::Hosting::Module::Ptr loadModule(const std::string& bundlePath, std::string& error)
{
    return VST3::Hosting::Module::create(bundlePath, error);
}

}  // namespace Sorvik::Render
