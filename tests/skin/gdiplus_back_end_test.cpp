// SPDX-License-Identifier: GPL-3.0-or-later
// The GDI+ back-end under wine against what the recording of the same paint
// predicts. Wine's GDI+ does not antialias edges, so only pixels well inside
// fills and gradients are compared, and text is checked for presence.
#include "cached_paint.h"
#include "pixel_prediction.h"

#include "skin/gdi_canvas.h"
#include "skin/gdiplus_surface.h"
#include "skin/recording_surface.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <vector>

namespace Sorvik::Hardware {
namespace {

// A canvas of the panel's size at scale 1, black, that GDI draws into.
class Canvas : public GdiCanvas {
public:
    Canvas() : GdiCanvas(faceplateWidth, faceplateHeight) {}

    // GDI leaves the alpha byte alone; only the colour counts.
    std::uint32_t pixel(int x, int y) const
    {
        GdiFlush();
        return bits()[y * width() + x] | 0xFF000000u;
    }
};

class GdiplusPanel : public testing::TestWithParam<int> {};

TEST_P(GdiplusPanel, FillsAndGradientsWhereTheRecordingPutsThem)
{
    const int appearance = GetParam();
    ParamValues values = Mini::defaults();
    values[Pan] = 0.3;
    Skin skin;
    RecordingSurface recording;
    skin.paint(recording, appearance, values, 0.8);

    Canvas canvas;
    ASSERT_NE(canvas.bits(), nullptr);
    {
        GdiplusSurface g(canvas.dc());
        skin.paint(g, appearance, values, 0.8);
        EXPECT_EQ(g.lastStatus(), Gdiplus::Ok);
    }

    Testing::expectPanelAsRecorded(recording.operations, [&](int x, int y) { return canvas.pixel(x, y); });
}

INSTANTIATE_TEST_SUITE_P(Appearances, GdiplusPanel, testing::Values(0, 1, 2));

TEST(GdiplusPaint, DeviceContextEntryDrawsTheSamePanel)
{
    Skin skin;
    const ParamValues values = Skin::presets[3].values;
    Canvas direct, viaSurface;
    skin.paint(direct.dc(), 1, values, 0.1);
    {
        GdiplusSurface g(viaSurface.dc());
        skin.paint(g, 1, values, 0.1);
    }
    GdiFlush();
    EXPECT_TRUE(std::equal(direct.bits(), direct.bits() + 504000, viaSurface.bits()));
}

TEST(GdiplusText, AlphaOfTheColourDoesNotMatter)
{
    Canvas clear, opaque;
    {
        GdiplusSurface a(clear.dc()), b(opaque.dc());
        Skin::text(a, L"PROCESS", 10, 10, 120, 20, 12, 0x00FF0000, true, true, L"Arial");
        Skin::text(b, L"PROCESS", 10, 10, 120, 20, 12, 0xFFFF0000, true, true, L"Arial");
    }
    int red = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 140; ++x) {
            ASSERT_EQ(clear.pixel(x, y), opaque.pixel(x, y)) << x << "," << y;
            red += opaque.pixel(x, y) == 0xFFFF0000u;
        }
    }
    EXPECT_GT(red, 10);
}

TEST(GdiplusText, ClippedToItsRectangle)
{
    Canvas canvas;
    {
        GdiplusSurface g(canvas.dc());
        Skin::text(g, L"WIDER THAN THE KEY", 100.9f, 50, 40, 27, 10, 0xFFFFFFFF, true, true, L"Arial");
    }
    int ink = 0;
    for (int y = 40; y < 90; ++y) {
        for (int x = 60; x < 190; ++x) {
            const bool inside = x >= 100 && x < 140 && y >= 50 && y < 77;
            if (!inside) {
                ASSERT_EQ(canvas.pixel(x, y), 0xFF000000u) << x << "," << y;
            } else {
                ink += canvas.pixel(x, y) != 0xFF000000u;
            }
        }
    }
    EXPECT_GT(ink, 20);
}

TEST(GdiplusSurface, FailuresAreRecordedAndDrawingGoesOn)
{
    GdiplusSurface g(nullptr);
    EXPECT_NE(g.lastStatus(), Gdiplus::Ok);
    Skin skin;
    skin.paint(g, 0, Mini::defaults(), 0.5);  // every operation fails quietly
    EXPECT_NE(g.lastStatus(), Gdiplus::Ok);
}

// The editor's cached paint through GDI+, as the Windows editor draws.
class GdiplusCachedPaint : public testing::TestWithParam<double> {};

TEST_P(GdiplusCachedPaint, IsPixelForPixelTheFullPaint)
{
    const auto pixel = [](const Hardware::Canvas& c, int x, int y) {
        GdiFlush();
        const auto& gdi = static_cast<const GdiCanvas&>(c);
        return gdi.bits()[y * gdi.width() + x];
    };
    Testing::expectCachedAsFull(GdiCanvas::maker(), pixel, GetParam(), Testing::panelStates());
}

TEST_P(GdiplusCachedPaint, AFocusMoveRedrawsTheTwoControls)
{
    Testing::expectFocusMoveRedrawsTwoControls(GdiCanvas::maker(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, GdiplusCachedPaint, testing::Values(1.0, 2.0));

}  // namespace
}  // namespace Sorvik::Hardware
