// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats_usage.h"

#include <sstream>

namespace Sorvik::Render {
namespace {

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names, const char* last)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? std::string(" ") + last + " " : ", ";
        text += names[i];
    }
    return text;
}

std::string wrapped(const std::string& text, std::size_t width)
{
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return line.empty() ? out : out + line + "\n";
}

}  // namespace

std::string formatsUsage(const ReadableFormats& formats, std::size_t width)
{
    std::string text = "This build reads " + listed(formats.read, "and") + " files, mono or stereo";
    if (!formats.missing.empty())
        text += "; it reads no " + listed(formats.missing, "or") + " files";
    return wrapped(text + ".", width);
}

}  // namespace Sorvik::Render
