// SPDX-License-Identifier: GPL-3.0-or-later
// Preset files the checker must refuse, each a factory preset with one fault:
// the render tool's tests feed each to the tool, and the preset file fuzzer
// starts from them.
#pragma once

#include "preset_file.h"

#include "params/params.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::Presets::Testing {

struct BadPresetFile {
    std::string what;
    Bytes file;
    std::string says;  // part of the checker's one line
};

std::vector<BadPresetFile> badPresetFiles();

// The blobs the files are made of: the processor's, written by the state
// writer, and the controller's with any look, valid or not.
Bytes processorBlob(const ParamValues& values);
Bytes controllerBlob(std::int32_t look);

}  // namespace Sorvik::Presets::Testing
