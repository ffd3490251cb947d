// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/plugin_module.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace Sorvik::Torture {

using namespace Steinberg;
using namespace Steinberg::Vst;

#ifndef _WIN32
namespace {

// The system libraries the module brought in stay loaded after it is closed,
// as in a desktop host whose toolkit uses them too: some never free what
// their constructors allocate (pixman, under Cairo), which leak checkers
// would otherwise report against a library no longer there. The module
// itself is still unloaded, so what it keeps after its exit hook shows.
void keepLibrariesOf(void* module)
{
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return;
    const std::string self = map->l_name;
    while (map->l_prev)
        map = map->l_prev;
    for (; map; map = map->l_next)
        if (map->l_name[0] != '\0' && self != map->l_name)
            dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace
#endif

PluginModule::PluginModule(const std::string& path)
{
#ifdef _WIN32
    std::string dos = path;
    if (!dos.empty() && dos[0] == '/')
        dos = "Z:" + dos;  // wine maps the Unix root to Z:
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    handle = LoadLibraryA(dos.c_str());
#else
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
        keepLibrariesOf(handle);
#endif
}

PluginModule::~PluginModule()
{
    if (pluginFactory)
        pluginFactory->release();
    if (!handle)
        return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

void* PluginModule::entry(const char* name) const
{
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

bool PluginModule::enter()
{
#ifdef _WIN32
    auto* init = reinterpret_cast<bool (*)()>(entry("InitDll"));
    if (!init || !init())
        return false;
#else
    auto* init = reinterpret_cast<bool (*)(void*)>(entry("ModuleEntry"));
    if (!init || !init(handle))
        return false;
#endif
    auto* get = reinterpret_cast<IPluginFactory* (*)()>(entry("GetPluginFactory"));
    pluginFactory = get ? get() : nullptr;
    return pluginFactory != nullptr;
}

bool PluginModule::leave()
{
    if (pluginFactory) {
        pluginFactory->release();
        pluginFactory = nullptr;
    }
#ifdef _WIN32
    auto* exit = reinterpret_cast<bool (*)()>(entry("ExitDll"));
#else
    auto* exit = reinterpret_cast<bool (*)()>(entry("ModuleExit"));
#endif
    return exit && exit();
}

IEditController* EnteredModule::createController() const
{
    IPluginFactory* made = module.factory();
    return made ? Torture::createController(*made) : nullptr;
}

IEditController* createController(IPluginFactory& factory)
{
    for (int32 i = 0; i < factory.countClasses(); ++i) {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) != kResultOk ||
            std::strcmp(info.category, kVstComponentControllerClass) != 0)
            continue;
        IEditController* controller = nullptr;
        if (factory.createInstance(info.cid, IEditController::iid, reinterpret_cast<void**>(&controller)) !=
                kResultOk ||
            !controller)
            return nullptr;
        if (controller->initialize(nullptr) != kResultOk) {
            controller->release();
            return nullptr;
        }
        return controller;
    }
    return nullptr;
}

std::string Instance::create(IPluginFactory& factory)
{
    TUID processorCid{}, controllerCid{};
    bool haveProcessor = false, haveController = false;
    for (int32 i = 0; i < factory.countClasses(); ++i) {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) != kResultOk)
            return "getClassInfo failed";
        if (std::strcmp(info.category, kVstAudioEffectClass) == 0) {
            std::memcpy(processorCid, info.cid, sizeof(TUID));
            haveProcessor = true;
        } else if (std::strcmp(info.category, kVstComponentControllerClass) == 0) {
            std::memcpy(controllerCid, info.cid, sizeof(TUID));
            haveController = true;
        }
    }
    if (!haveProcessor || !haveController)
        return "the factory lacks a processor or a controller class";

    IComponent* c = nullptr;
    if (factory.createInstance(processorCid, IComponent::iid, reinterpret_cast<void**>(&c)) != kResultOk || !c)
        return "cannot create the processor";
    component = owned(c);
    IEditController* e = nullptr;
    if (factory.createInstance(controllerCid, IEditController::iid, reinterpret_cast<void**>(&e)) != kResultOk || !e)
        return "cannot create the controller";
    controller = owned(e);

    if (component->initialize(nullptr) != kResultOk)
        return "processor initialize failed";
    if (controller->initialize(nullptr) != kResultOk)
        return "controller initialize failed";
    IAudioProcessor* p = nullptr;
    if (component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&p)) != kResultOk || !p)
        return "the processor is no IAudioProcessor";
    processor = owned(p);
    return {};
}

void Instance::destroy()
{
    if (component)
        component->terminate();
    if (controller)
        controller->terminate();
    processor = nullptr;
    component = nullptr;
    controller = nullptr;
}

}  // namespace Sorvik::Torture
