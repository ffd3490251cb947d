// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/library.h"

#include "params/utf8.h"

#include <windows.h>

#include <vector>

namespace Sorvik::ClapHost {

namespace {
// A path as Windows takes it: UTF-16, with wine's Z: for the Unix root the
// test scripts hand over.
std::wstring windowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::vector<char16_t> wide(path.size() * 2 + 2);
    utf8ToUtf16(path.c_str(), wide.data(), wide.size());
    return std::wstring(wide.begin(),
                        wide.begin() + static_cast<std::ptrdiff_t>(std::char_traits<char16_t>::length(wide.data())));
}
}  // namespace

Library::Library(const std::string& path) : handle(LoadLibraryW(windowsPath(path).c_str())) {}

Library::~Library()
{
    if (handle)
        FreeLibrary(static_cast<HMODULE>(handle));
}

void* Library::symbol(const char* name) const
{
    return handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)) : nullptr;
}

}  // namespace Sorvik::ClapHost
