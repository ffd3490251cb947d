// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/png.h"

#include "skin/gdi_canvas.h"

#include <windows.h>
#include <gdiplus.h>
#include <objidl.h>

namespace Sorvik::Hardware {
namespace {

namespace Gdi = Gdiplus::DllExports;

// GDI+'s built-in PNG encoder.
constexpr CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::vector<std::uint8_t> contentsOf(IStream* stream)
{
    ULARGE_INTEGER end{};
    HGLOBAL memory = nullptr;
    if (stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end) != S_OK || GetHGlobalFromStream(stream, &memory) != S_OK)
        return {};
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (!data)
        return {};
    std::vector<std::uint8_t> bytes(data, data + end.QuadPart);
    GlobalUnlock(memory);
    return bytes;
}

}  // namespace

// GDI's text leaves the alpha byte of a 32-bit bitmap at 0, so the picture
// is encoded without alpha.
std::vector<std::uint8_t> pngOf(const Canvas& canvas)
{
    const auto& gdi = static_cast<const GdiCanvas&>(canvas);
    if (!gdi.bits())
        return {};
    GdiFlush();
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdi::GdipCreateBitmapFromScan0(gdi.width(), gdi.height(), gdi.width() * 4, PixelFormat32bppRGB,
                                       reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(gdi.bits())),
                                       &bitmap) != Gdiplus::Ok)
        return {};
    IStream* stream = nullptr;
    std::vector<std::uint8_t> bytes;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK) {
        if (Gdi::GdipSaveImageToStream(bitmap, stream, &pngEncoder, nullptr) == Gdiplus::Ok)
            bytes = contentsOf(stream);
        stream->Release();
    }
    Gdi::GdipDisposeImage(bitmap);
    return bytes;
}

}  // namespace Sorvik::Hardware
