// SPDX-License-Identifier: GPL-3.0-or-later
// preset_file_seeds OUTDIR: the preset file fuzzer's first inputs, the
// factory presets and the bad files the render tool's tests refuse, made
// from the same tables each time the fuzzer is built.
#include "bad_preset_files.h"
#include "factory_presets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool write(const std::filesystem::path& path, const Sorvik::Presets::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string seedName(std::string what)
{
    for (char& c : what)
        if (c == ' ' || c == '\'')
            c = '-';
    return "bad-" + what;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Sorvik::Presets;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    bool ok = true;
    for (const Sorvik::Preset& preset : Sorvik::Mini::presets)
        ok = write(folder / fileNameOf(preset), factoryPresetFile(preset)) && ok;
    for (const Testing::BadPresetFile& bad : Testing::badPresetFiles())
        ok = write(folder / seedName(bad.what), bad.file) && ok;
    if (!ok)
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], folder.c_str());
    return ok ? 0 : 1;
}
