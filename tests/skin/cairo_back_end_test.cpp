// SPDX-License-Identifier: GPL-3.0-or-later
// The Cairo back-end against what the recording of the same paint predicts,
// and its faces.
#include "cached_paint.h"
#include "pixel_prediction.h"

#include "skin/cairo_canvas.h"
#include "skin/cairo_fonts.h"
#include "skin/cairo_surface.h"
#include "skin/recording_surface.h"
#include "skin/skin.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace Sorvik::Hardware {
namespace {

// How far a string advances in a face at 11 pixels.
double advance(CairoFonts& fonts, const wchar_t* face, const char* text)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(image);
    cairo_set_font_face(cr, fonts.face(face, false));
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text, &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return extents.x_advance;
}

TEST(CairoFonts, WindowsFacesComeThroughFontconfigAliases)
{
    EXPECT_EQ(matchFamily(L"Arial", false), "Liberation Sans");
    EXPECT_EQ(matchFamily(L"Arial", true), "Liberation Sans");

    CairoFonts fonts;
    EXPECT_DOUBLE_EQ(advance(fonts, L"Consolas", "iiii"), advance(fonts, L"Consolas", "MMMM"))
        << "Consolas came out as " << matchFamily(L"Consolas", false) << ", not monospaced";
    EXPECT_LT(advance(fonts, L"Arial", "iiii"), advance(fonts, L"Arial", "MMMM"));
}

TEST(CairoFonts, Utf8OfTheCreditLineCharacters)
{
    EXPECT_EQ(toUtf8(L"ho\u0142d \u00B7 x"),
              "ho\xC5\x82"
              "d \xC2\xB7 x");
    EXPECT_EQ(toUtf8(nullptr), "");
}

class CairoPanel : public testing::TestWithParam<int> {};

TEST_P(CairoPanel, FillsAndGradientsWhereTheRecordingPutsThem)
{
    const int appearance = GetParam();
    ParamValues values = Mini::defaults();
    values[Pan] = 0.3;
    Skin skin;
    RecordingSurface recording;
    skin.paint(recording, appearance, values, 0.8);
    CairoSurface cairo;
    skin.paint(cairo, appearance, values, 0.8);

    Testing::expectPanelAsRecorded(recording.operations, [&](int x, int y) { return cairo.pixel(x, y); });
}

INSTANTIATE_TEST_SUITE_P(Appearances, CairoPanel, testing::Values(0, 1, 2));

TEST(CairoText, AlphaOfTheColourDoesNotMatter)
{
    CairoSurface clear;
    CairoSurface opaque;
    Skin::text(clear, L"PROCESS", 10, 10, 120, 20, 12, 0x00FF0000, true, true, L"Arial");
    Skin::text(opaque, L"PROCESS", 10, 10, 120, 20, 12, 0xFFFF0000, true, true, L"Arial");
    int red = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 130; ++x) {
            ASSERT_EQ(clear.pixel(x, y), opaque.pixel(x, y)) << x << "," << y;
            red += opaque.pixel(x, y) == 0xFFFF0000u;
        }
    }
    EXPECT_GT(red, 10);
}

TEST(CairoText, ClippedToItsRectangle)
{
    CairoSurface surface;
    Skin::text(surface, L"WIDER THAN THE KEY", 100.9f, 50, 40, 27, 10, 0xFFFFFFFF, true, true, L"Arial");
    for (int y = 40; y < 90; ++y) {
        for (int x = 60; x < 190; ++x) {
            const bool inside = x >= 100 && x < 140 && y >= 50 && y < 77;
            if (!inside) {
                ASSERT_EQ(surface.pixel(x, y), 0xFF000000u) << x << "," << y;
            }
        }
    }
}

// The editor's cached paint through Cairo (the Linux editor's back-end).
class CairoCachedPaint : public testing::TestWithParam<double> {};

TEST_P(CairoCachedPaint, IsPixelForPixelTheFullPaint)
{
    const auto pixel = [](const Canvas& c, int x, int y) { return static_cast<const CairoCanvas&>(c).pixel(x, y); };
    Testing::expectCachedAsFull(CairoCanvas::maker(), pixel, GetParam(), Testing::panelStates());
}

TEST_P(CairoCachedPaint, AFocusMoveRedrawsTheTwoControls)
{
    Testing::expectFocusMoveRedrawsTwoControls(CairoCanvas::maker(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, CairoCachedPaint, testing::Values(1.0, 1.5, 2.0));

}  // namespace
}  // namespace Sorvik::Hardware
