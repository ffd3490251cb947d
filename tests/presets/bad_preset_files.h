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

// Component states: those the processor refuses, each a factory preset's
// with one fault (their files are among the bad ones), and odd ones it
// loads, which the checker must pass as well.
struct ComponentState {
    std::string what;
    Bytes blob;
    std::string says;  // for a refused one: part of the checker's one line
};
std::vector<ComponentState> refusedComponentStates();
std::vector<ComponentState> loadableComponentStates();

// The blobs the files are made of: the processor's, written by the state
// writer, and the controller's with any look, valid or not.
Bytes processorBlob(const ParamValues& values);
Bytes controllerBlob(std::int32_t look);

}  // namespace Sorvik::Presets::Testing
