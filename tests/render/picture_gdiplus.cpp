// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "wide_string.h"

#include "skin/runtime.h"

#include <windows.h>
#include <gdiplus.h>

namespace Sorvik::Render::Testing {

namespace Gdi = Gdiplus::DllExports;

std::optional<Picture> readPicture(const std::string& path)
{
    const std::uintptr_t session = Hardware::startGraphics();
    Gdiplus::GpBitmap* bitmap = nullptr;
    std::optional<Picture> picture;
    if (Gdi::GdipCreateBitmapFromFile(widen(path).c_str(), &bitmap) == Gdiplus::Ok) {
        UINT width = 0, height = 0;
        Gdi::GdipGetImageWidth(bitmap, &width);
        Gdi::GdipGetImageHeight(bitmap, &height);
        Gdiplus::BitmapData data{};
        const Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        if (Gdi::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) ==
            Gdiplus::Ok) {
            picture.emplace();
            picture->width = static_cast<int>(width);
            picture->height = static_cast<int>(height);
            for (UINT y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                                         static_cast<std::ptrdiff_t>(y) * data.Stride);
                for (UINT x = 0; x < width; ++x)
                    picture->pixels.push_back(row[x] & 0xFFFFFFu);
            }
            Gdi::GdipBitmapUnlockBits(bitmap, &data);
        }
        Gdi::GdipDisposeImage(bitmap);
    }
    Hardware::stopGraphics(session);
    return picture;
}

}  // namespace Sorvik::Render::Testing
