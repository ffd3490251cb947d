// SPDX-License-Identifier: GPL-3.0-or-later
// The built Sorvik.clap as a CLAP host sees it: the library, its entry
// (initialized for as long as this object lives) and its plugin factory,
// and a host of our own that instances are made for. No Sorvik code is
// linked into the host.
#pragma once

#include "clap_host/library.h"
#include "torture/alloc_watch.h"

#include "clap/entry.h"
#include "clap/host.h"
#include "clap/plugin-factory.h"

#include <string>

namespace Sorvik::ClapHost {

// The host side every instance gets: a name, a thread check that answers
// yes on every thread (these tests call from one), and a params extension
// that counts the plug-in's requests to read the values anew and to flush.
const clap_host_t* testHost();
int valueRescans();
int flushRequests();
// Further host extensions a test offers (its gui's: gui, timer support,
// state); null for none.
using ExtensionLookup = const void* (*)(const char* id);
void offerExtensions(ExtensionLookup more);

class ClapModule {
public:
    explicit ClapModule(const std::string& path);
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap_plugin_entry_t* entry() const { return entryPoint; }
    bool initialized() const { return entered; }
    const clap_plugin_factory_t* factory() const;
    // The plug-in's allocations, rerouted through counters on loading (a
    // Torture::AllocationScope counts them): on Windows the DLL's own runtime
    // allocates past the host's operator new.
    const Torture::WatchReport& allocationWatch() const { return watch; }
    // What dlopen or LoadLibraryW gave, for watches of the plug-in's imports.
    void* nativeHandle() const { return library.nativeHandle(); }

private:
    Library library;
    Torture::WatchReport watch;
    const clap_plugin_entry_t* entryPoint = nullptr;
    bool entered = false;
};

}  // namespace Sorvik::ClapHost
