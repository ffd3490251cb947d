// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "panel/geometry.h"
#include "panel/reading_order.h"
#include "params/appearance.h"
#include "params/presets.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Sorvik::Snapshot {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool number(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

std::optional<int> appearanceOf(const std::string& text)
{
    for (int i = 0; i < appearanceCount; ++i)
        if (lower(text) == lower(appearanceNames[static_cast<std::size_t>(i)]) || text == std::to_string(i))
            return i;
    return std::nullopt;
}

// By the preset's name in any case ("chop") or its number, 1 to 5.
std::optional<int> presetOf(const std::string& text)
{
    for (std::size_t i = 0; i < Mini::presets.size(); ++i)
        if (lower(text) == lower(std::string(Mini::presets[i].name())) || text == std::to_string(i + 1))
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> tagOf(const std::string& name)
{
    for (int tag = 0; tag < kNumParams; ++tag)
        if (lower(name) == lower(Mini::specs[static_cast<std::size_t>(tag)].name))
            return tag;
    return std::nullopt;
}

}  // namespace

std::string usage()
{
    std::string text =
        "usage: sorvik-snapshot [--appearance original|vintage|silver|0|1|2] [--preset 1-5|NAME]\n"
        "                       [--set PARAM=NORMALIZED]... [--meter VALUE] [--scale S] [--focus K]\n"
        "                       [--bench PAINTS] OUTPUT.png\n"
        "Draws the 900 x 560 faceplate, or at --scale S (0.5 to 4) device pixels per panel\n"
        "pixel, as the editor does on a display of that scale; values start at the defaults,\n"
        "a preset replaces them all, --set changes one (";
    // The names wrapped as the lines above, at 84 columns.
    std::size_t column = text.size() - text.rfind('\n') - 1;
    for (int tag = 0; tag < kNumParams; ++tag) {
        const std::string name =
            std::string(Mini::specs[static_cast<std::size_t>(tag)].name) + (tag + 1 < kNumParams ? "," : ").");
        if (column + 1 + name.size() > 84) {
            text += "\n";
            column = 0;
        } else if (tag > 0) {
            text += " ";
            ++column;
        }
        text += name;
        column += name.size();
    }
    return text +
           "\n--focus K draws the keyboard's focus ring around the K-th control in Tab order\n"
           "(1 to " +
           std::to_string(Panel::readingOrder.size()) +
           ").\n"
           "With --bench the panel is painted that many times, in full and as the editor's\n"
           "cached paint after one value changed, and the CPU time per paint of each is\n"
           "printed; OUTPUT is still written.\n";
}

std::optional<Options> parse(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg.rfind("--", 0) != 0) {
            if (!options.output.empty()) {
                error = "more than one output file";
                return std::nullopt;
            }
            options.output = arg;
            continue;
        }
        if (!hasValue) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--appearance") {
            const auto a = appearanceOf(value);
            if (!a) {
                error = "unknown appearance " + value;
                return std::nullopt;
            }
            options.appearance = *a;
        } else if (arg == "--preset") {
            const auto p = presetOf(value);
            if (!p) {
                error = "unknown preset " + value;
                return std::nullopt;
            }
            options.values = Mini::presets[static_cast<std::size_t>(*p)].values;
        } else if (arg == "--set") {
            const auto equals = value.find('=');
            const auto tag = tagOf(value.substr(0, equals));
            double v = 0;
            if (equals == std::string::npos || !tag || !number(value.substr(equals + 1), v)) {
                error = "--set takes PARAM=NORMALIZED, not " + value;
                return std::nullopt;
            }
            options.values[static_cast<std::size_t>(*tag)] = v;
        } else if (arg == "--meter") {
            if (!number(value, options.meter)) {
                error = "--meter takes a number, not " + value;
                return std::nullopt;
            }
        } else if (arg == "--scale") {
            if (!number(value, options.scale) || !Panel::Scale::acceptable(options.scale)) {
                error = "--scale takes a factor from 0.5 to 4, not " + value;
                return std::nullopt;
            }
        } else if (arg == "--focus") {
            double k = 0;
            if (!number(value, k) || k != std::floor(k) || k < 1 ||
                k > static_cast<double>(Panel::readingOrder.size())) {
                error = "--focus takes a place in the Tab order from 1 to " +
                        std::to_string(Panel::readingOrder.size()) + ", not " + value;
                return std::nullopt;
            }
            options.focus = static_cast<std::size_t>(k) - 1;
        } else if (arg == "--bench") {
            double n = 0;
            if (!number(value, n) || n < 1 || n > 1e6) {
                error = "--bench takes a count of paints, not " + value;
                return std::nullopt;
            }
            options.repeat = static_cast<int>(n);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (options.output.empty()) {
        error = "no output file";
        return std::nullopt;
    }
    return options;
}

}  // namespace Sorvik::Snapshot
