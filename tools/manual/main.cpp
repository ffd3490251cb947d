// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-manual: what the user's manual shows of the program, drawn and
// measured from the code rather than copied into the text:
//   sorvik-manual [--bundle DIR] OUT_DIR
// writes into OUT_DIR the panel in each look, each control's picture, the
// figures of the pan law, the stereo modes, the waveforms and Random's
// seeds (measured on the bundle) and tables.json, the parameter and preset
// tables in the plug-in's own texts.
#include "figures.h"
#include "panel_pictures.h"
#include "plugin_host.h"
#include "tables.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* tool = "sorvik-manual";

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush())
        throw std::runtime_error("could not write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Sorvik;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string bundle, out;
    if (args.size() == 3 && args[0] == "--bundle") {
        bundle = args[1];
        out = args[2];
    } else if (args.size() == 1 && args[0].rfind('-', 0) != 0) {
        out = args[0];
    } else {
        std::fprintf(stderr, "usage: %s [--bundle DIR] OUT_DIR\n", tool);
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        Render::PluginHost host(Render::locateBundle(bundle));
        // The needle a little off centre, as when something plays.
        const Manual::PanelState panel{Mini::defaults(), 0.35};
        Manual::writeLooks(panel, out);
        Manual::writeControls(panel, out);
        // The Rate column at Tempo, showing a note value.
        Manual::PanelState tempo = panel;
        tempo.values[Sync] = 1;
        const auto eighthTriplet = std::find_if(Mini::notes.begin(), Mini::notes.end(),
                                                [](const Mini::NoteValue& n) { return std::string(n.name) == "1/8T"; });
        tempo.values[Note] = plainToNormalized(Note, static_cast<double>(eighthTriplet - Mini::notes.begin()));
        Manual::writeControl(tempo, "rate", out + "/control-rate-tempo@2x.png");
        // The Depth column with the keyboard's focus.
        Manual::PanelState focused = panel;
        focused.focused = &Panel::element(Panel::Area::Column, Depth);
        Manual::writeControl(focused, "depth", out + "/keyboard-focus@2x.png");
        Manual::writePanLawFigure(host, out + "/pan-law@2x.png");
        Manual::writeWaveformFigure(host, out + "/waveforms@2x.png");
        Manual::writeStereoFigure(host, out + "/stereo-modes@2x.png");
        Manual::writeRandomFigure(host, out + "/random-seeds@2x.png");
        writeText(out + "/tables.json", Manual::tablesJson(host));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}
