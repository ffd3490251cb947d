// SPDX-License-Identifier: GPL-3.0-or-later
// usage: clap_host_test SORVIK.CLAP VST3-LIBRARY [SORVIK-PRESETS] [GoogleTest options]
#include "clap_host/modules.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace Sorvik::ClapHost {

namespace {
std::string clapFile, vst3File, presetsFile;
}  // namespace

const std::string& clapPath() { return clapFile; }
const std::string& presetsTool() { return presetsFile; }

const ClapModule& clapModule()
{
    static const ClapModule module(clapFile);
    return module;
}

Steinberg::IPluginFactory* vst3Factory()
{
    static const auto module = std::make_unique<Torture::EnteredModule>(vst3File);
    return module->factory();
}

}  // namespace Sorvik::ClapHost

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::cerr << "usage: clap_host_test SORVIK.CLAP VST3-LIBRARY\n";
        return 2;
    }
    Sorvik::ClapHost::clapFile = argv[1];
    Sorvik::ClapHost::vst3File = argv[2];
    if (argc > 3)
        Sorvik::ClapHost::presetsFile = argv[3];
    return RUN_ALL_TESTS();
}
