// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's figures of the sound, each measured on the built plug-in and
// labelled in the texts it shows.
#pragma once

#include <string>

namespace Sorvik::Render {
class PluginHost;
}

namespace Sorvik::Manual {

// The left and right gains across the position at several Contour values.
void writePanLawFigure(Render::PluginHost& host, const std::string& path);

// What each input channel gives each side across the position, in each
// Stereo mode (Dual at its narrowest and widest).
void writeStereoFigure(Render::PluginHost& host, const std::string& path);

// The position over two cycles of each waveform, at the shortest and the
// longest Slew.
void writeWaveformFigure(Render::PluginHost& host, const std::string& path);

// The position over several cycles of Random at 100 % for three seeds, at
// Smooth 0 and 100 %.
void writeRandomFigure(Render::PluginHost& host, const std::string& path);

}  // namespace Sorvik::Manual
