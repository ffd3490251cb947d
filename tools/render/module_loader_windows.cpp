// SPDX-License-Identifier: GPL-3.0-or-later
// The SDK's Windows loader turns its path into a std::filesystem::path from a
// narrow string, which mingw's library reads in the legacy code page: a
// bundle under C:\Users\Zoë\ would not load. This one keeps the path in
// UTF-16 from the start; otherwise it does what the SDK's does for a bundle.
#include "module_loader.h"

#include "system_error_text.h"
#include "utf8_path.h"

#include <windows.h>

namespace Sorvik::Render {
namespace {

using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*)();
using ModuleEntry = bool(PLUGIN_API*)();

class BundleModule : public VST3::Hosting::Module {
public:
    ~BundleModule() override
    {
        factory = VST3::Hosting::PluginFactory(nullptr);
        if (!library)
            return;
        if (const auto exit = function<ModuleEntry>("ExitDll"))
            exit();
        FreeLibrary(library);
    }

    bool load(const std::string& bundle, std::string& error) override
    {
        const std::filesystem::path folder = utf8Path(bundle);
        // Absolute: LoadLibraryW looks for a relative path along the DLL
        // search order (the program's folder first), not in the current one.
        std::error_code ec;
        const std::filesystem::path binary =
            std::filesystem::absolute(folder / L"Contents" / L"x86_64-win" / folder.filename(), ec);
        library = LoadLibraryW(binary.c_str());
        if (!library) {
            error = "cannot load " + utf8Text(binary) + ": " + systemErrorText(GetLastError());
            return false;
        }
        const auto getFactory = function<GetFactory>("GetPluginFactory");
        if (!getFactory) {
            error = "the library does not export GetPluginFactory";
            return false;
        }
        // InitDll is optional; when it is there it has to succeed.
        if (const auto init = function<ModuleEntry>("InitDll"); init && !init()) {
            error = "its InitDll failed";
            return false;
        }
        auto made = Steinberg::FUnknownPtr<Steinberg::IPluginFactory>(Steinberg::owned(getFactory()));
        if (!made) {
            error = "its GetPluginFactory returned nothing";
            return false;
        }
        factory = VST3::Hosting::PluginFactory(made);
        path = bundle;
        name = utf8Text(folder.filename());
        return true;
    }

private:
    template <typename Function>
    Function function(const char* symbol) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, symbol)));
    }

    HMODULE library = nullptr;
};

}  // namespace

VST3::Hosting::Module::Ptr loadModule(const std::string& bundlePath, std::string& error)
{
    auto module = std::make_shared<BundleModule>();
    if (!module->load(bundlePath, error))
        return nullptr;
    return module;
}

}  // namespace Sorvik::Render
