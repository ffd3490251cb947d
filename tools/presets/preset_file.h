// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's preset files: the SDK's .vstpreset container (PresetFile) holding
// the processor blob, the controller blob and the meta info that hosts list
// a preset by. Writing, checking a file before anything trusts it, and
// loading one into a component and its controller the way a host does.
#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sorvik::Presets {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view fileExtension = ".vstpreset";

// The meta info chunk: the plug-in's name and category, and the preset's
// name, in well-formed UTF-8 XML whatever bytes the name holds.
std::string metaInfo(std::string_view presetName);

// A whole preset file for Sorvik's processor class. An empty controller blob
// leaves the controller chunk out.
Bytes presetFile(const Bytes& component, const Bytes& controller, std::string_view presetName);

// Why `file` is not a preset Sorvik can load (one line, without the file's
// name), or nothing when it is: the container (header, class ID, chunk
// list, every chunk inside the data area) and the two blobs inside it.
std::optional<std::string> checkPresetFile(const Bytes& file);

// Reads a whole file of at most maxFileSize bytes; on failure `error` says
// why, without the file's name.
inline constexpr std::size_t maxFileSize = 1 << 20;
std::optional<Bytes> readFile(const std::string& path, std::string& error);

// The two states of a file checked as checkPresetFile checks it, as the
// SDK's preset reading would hand them over: the component state, and the
// controller state (empty where the file has none). Nothing, with `error`
// saying why, when the file is not one Sorvik loads.
struct PresetStates {
    Bytes component;
    Bytes controller;
};
std::optional<PresetStates> presetStates(const Bytes& file, std::string& error);

// Hands a checked file to a component and its controller through the SDK's
// preset reading: the component state to the component and to the
// controller's setComponentState, then the controller chunk, if there is
// one. Returns the refusal, if any (one line).
std::optional<std::string> loadPresetFile(const Bytes& file, Steinberg::Vst::IComponent* component,
                                          Steinberg::Vst::IEditController* controller);

}  // namespace Sorvik::Presets
