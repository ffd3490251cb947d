// SPDX-License-Identifier: GPL-3.0-or-later
// What the factory tells a host about the module and its two classes.
#pragma once

#include "module/version.h"

#include "pluginterfaces/base/ipluginbase.h"

namespace Sorvik {

inline constexpr const char* vendorName = "Sorvik DSP";
inline constexpr const char* contactEmail = "mailto:support@sorvik.example";
inline constexpr const char* processorName = "Sorvik";
inline constexpr const char* controllerName = "Sorvik Controller";
inline constexpr const char* processorSubCategories = "Fx|Spatial";
inline constexpr const char* pluginVersion = versionText;

const Steinberg::PFactoryInfo& factoryInfo();
const Steinberg::PClassInfo2& processorClass();
const Steinberg::PClassInfo2& controllerClass();

}  // namespace Sorvik
