// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in as a host sees it: a library opened through its entry points
// (dlopen or LoadLibrary) and the objects its factory makes. No Sorvik code
// is linked into the host.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace Sorvik::Torture {

class PluginModule {
public:
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    bool loaded() const { return handle != nullptr; }
    void* nativeHandle() const { return handle; }

    // The platform's module enter and exit hooks around everything else.
    bool enter();
    bool leave();
    Steinberg::IPluginFactory* factory() const { return pluginFactory; }

private:
    void* entry(const char* name) const;

    void* handle = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};

// A bundle opened and entered for as long as a test host runs, left when it
// goes: the editor hosts' way in.
class EnteredModule {
public:
    explicit EnteredModule(const std::string& path) : module(path) { entered = module.loaded() && module.enter(); }
    ~EnteredModule()
    {
        if (entered)
            module.leave();
    }
    EnteredModule(const EnteredModule&) = delete;
    EnteredModule& operator=(const EnteredModule&) = delete;

    explicit operator bool() const { return module.factory() != nullptr; }
    void* nativeHandle() const { return module.nativeHandle(); }
    Steinberg::IPluginFactory* factory() const { return module.factory(); }
    // A new, initialized controller, or null.
    Steinberg::Vst::IEditController* createController() const;

private:
    PluginModule module;
    bool entered = false;
};

// A new controller of the factory's controller class, initialized without a
// host context; null if there is none or it fails.
Steinberg::Vst::IEditController* createController(Steinberg::IPluginFactory& factory);

// One processor and one controller, created through the factory and
// initialized, the way a host pairs them.
struct Instance {
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

    // Empty text on success, else what went wrong.
    std::string create(Steinberg::IPluginFactory& factory);
    void destroy();
};

}  // namespace Sorvik::Torture
