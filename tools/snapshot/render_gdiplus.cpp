// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot through GDI+ and GDI, as the editor draws.
#include "render.h"

#include "skin/gdi_canvas.h"
#include "skin/png.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Sorvik::Snapshot {

namespace {

std::wstring wide(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

Hardware::CanvasMaker canvasMaker() { return Hardware::GdiCanvas::maker(); }

bool writePng(const Hardware::Canvas& canvas, const std::string& path)
{
    const std::vector<std::uint8_t> png = Hardware::pngOf(canvas);
    if (png.empty())
        return false;
    std::ofstream file(std::filesystem::path(wide(path)), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file.good();
}

// User and kernel time of this process so far.
double cpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0;  // 100 ns ticks
}

const char* backEndName() { return "gdiplus"; }

}  // namespace Sorvik::Snapshot
