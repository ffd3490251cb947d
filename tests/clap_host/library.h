// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened by path and looked into by symbol name, as a
// host opens a plug-in: dlopen here, LoadLibraryW on Windows.
#pragma once

#include <string>

namespace Sorvik::ClapHost {

class Library {
public:
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool loaded() const { return handle != nullptr; }
    void* symbol(const char* name) const;
    // What dlopen or LoadLibraryW gave, for the allocation watch.
    void* nativeHandle() const { return handle; }

private:
    void* handle = nullptr;
};

}  // namespace Sorvik::ClapHost
