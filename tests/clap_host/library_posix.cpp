// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/library.h"

#include <dlfcn.h>

namespace Sorvik::ClapHost {

Library::Library(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

Library::~Library()
{
    if (handle)
        dlclose(handle);
}

void* Library::symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

}  // namespace Sorvik::ClapHost
