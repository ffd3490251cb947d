// SPDX-License-Identifier: GPL-3.0-or-later
// The view's size and scale towards the host, without a window system: which
// factor wins, the resize through the host's frame, the answers to onSize
// and checkSizeConstraint, the picture at the new size, the mouse in panel
// pixels, and what the host asks of the controls (the parameter under a
// point, the context menu).
#include "editor/panel_view.h"

#include "editor/edit_recorder.h"
#include "panel/layout.h"
#ifdef _WIN32
#include "skin/gdi_canvas.h"
#else
#include "skin/cairo_canvas.h"
#endif

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Editor {
namespace {

using namespace Steinberg;

#ifdef _WIN32
const auto canvases = Hardware::GdiCanvas::maker;
#else
const auto canvases = Hardware::CairoCanvas::maker;
#endif

// A view whose "window" writes down what the view asks of it.
class TestView : public PanelView {
public:
    explicit TestView(Controller* owner) : PanelView(owner, canvases()) {}

    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultTrue; }

    // As the platform does: the display's scale when attached.
    void attachAt(double display)
    {
        attached(this, "test");
        windowScale(display);
    }
    void displayMoved(double display) { windowScale(display); }

    void pressAt(int x, int y) { gestures.press(panelX(x), panelY(y)); }
    void moveTo(int y) { gestures.move(panelY(y), false); }
    void releaseButton() { gestures.release(); }
    void rightClick(int x, int y) { contextMenu(x, y); }
    const Hardware::Canvas* shown() { return picture(); }

    std::vector<std::pair<int, int>> resizes;
    int changesShown = 0;

private:
    void resizeWindow(int width, int height) override { resizes.emplace_back(width, height); }
    void showChanges(const Hardware::Region& region) override { changesShown += region.empty() ? 0 : 1; }
    void requestRepaint() override {}
    void captureMouse() override {}
    void releaseMouse() override {}
};

class RecordingFrame : public IPlugFrame {
public:
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        asked.emplace_back(newSize->getWidth(), newSize->getHeight());
        return view->onSize(newSize);
    }
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    std::vector<std::pair<int, int>> asked;
};

struct PanelViewTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        view->setFrame(&frame);
    }
    void TearDown() override
    {
        view->removed();
        view->setFrame(nullptr);
        controller->terminate();
    }
    std::pair<int, int> size()
    {
        ViewRect r;
        view->getSize(&r);
        return {r.getWidth(), r.getHeight()};
    }

    IPtr<Controller> controller = owned(new Controller());
    RecordingFrame frame;
    IPtr<TestView> view = owned(new TestView(controller));
};

TEST_F(PanelViewTest, OneFactorWinsAndItIsNeverAProduct)
{
    struct Case {
        const char* what;
        std::vector<double> host;  // factors the host sends, in order (before the display)
        double display;
        double expected;
    } cases[] = {
        {"no factor, plain display", {}, 1.0, 1.0},
        {"no factor, display at 150 %", {}, 1.5, 1.5},
        {"host and display agree", {2.0}, 2.0, 2.0},
        {"host enlarges on purpose", {1.25}, 1.0, 1.25},
        {"1.0 first, the real factor later", {1.0, 1.5}, 1.5, 1.5},
        {"1.0 says nothing", {1.0}, 2.0, 2.0},
        {"refused factors leave it", {3.0, 0.4, 4.5}, 1.0, 3.0},
    };
    for (const Case& c : cases) {
        IPtr<TestView> v = owned(new TestView(controller));
        for (double f : c.host)
            v->setContentScaleFactor(static_cast<float>(f));
        v->attachAt(c.display);
        EXPECT_DOUBLE_EQ(v->scale(), c.expected) << c.what;
        v->removed();
    }
}

TEST_F(PanelViewTest, FactorsOutsideTheRangeAreRefused)
{
    const float refused[] = {
        0.49f, 4.01f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float f : refused)
        EXPECT_EQ(view->setContentScaleFactor(f), kResultFalse) << f;
    EXPECT_EQ(size(), std::make_pair(900, 560));
    EXPECT_EQ(view->setContentScaleFactor(0.5f), kResultTrue);
    EXPECT_EQ(view->setContentScaleFactor(4.0f), kResultTrue);
    EXPECT_EQ(size(), std::make_pair(3600, 2240));
}

TEST_F(PanelViewTest, ANewScaleResizesThroughTheFrameOnceAttached)
{
    // Before attaching, only the size the host will ask for changes.
    view->setContentScaleFactor(2.0f);
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
    EXPECT_TRUE(frame.asked.empty());

    view->attachAt(1.0);
    view->setContentScaleFactor(1.5f);
    EXPECT_EQ(size(), std::make_pair(1350, 840));
    EXPECT_EQ(frame.asked, (std::vector<std::pair<int, int>>{{1350, 840}}));
    EXPECT_EQ(view->resizes.back(), std::make_pair(1350, 840));
    ASSERT_NE(view->shown(), nullptr);
    EXPECT_EQ(view->shown()->width(), 1350);
    EXPECT_EQ(view->shown()->height(), 840);

    // The same factor again, or a display change under a host factor, asks nothing.
    view->setContentScaleFactor(1.5f);
    view->displayMoved(2.0);
    EXPECT_EQ(frame.asked.size(), 1u);

    // Back to 1 from the host: the display decides again.
    view->setContentScaleFactor(1.0f);
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
}

TEST_F(PanelViewTest, TheSizeIsThePanelsAtTheScale)
{
    view->attachAt(2.0);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect offered(10, 20, 500, 400);
    EXPECT_EQ(view->checkSizeConstraint(&offered), kResultTrue);
    EXPECT_EQ(offered.left, 10);
    EXPECT_EQ(offered.getWidth(), 1800);
    EXPECT_EQ(offered.getHeight(), 1120);

    ViewRect other(0, 0, 640, 480);
    EXPECT_EQ(view->onSize(&other), kResultTrue);
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
    EXPECT_EQ(view->resizes.back(), std::make_pair(1800, 1120));
    EXPECT_EQ(view->onSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), kInvalidArgument);
}

TEST_F(PanelViewTest, ADragMovesAsFarPerPanelPixelAtEveryScale)
{
    for (double scale : {1.0, 1.5, 2.0}) {
        IPtr<TestView> v = owned(new TestView(controller));
        v->attachAt(scale);
        controller->setParamNormalized(Pan, 0.5);
        const auto device = [scale](double panel) { return static_cast<int>(std::lround(panel * scale)); };
        v->pressAt(device(90 + 116), device(300));
        v->moveTo(device(250));  // 50 panel pixels up
        v->releaseButton();
        EXPECT_NEAR(controller->getParamNormalized(Pan), 0.8, 1e-9) << "scale " << scale;
        v->removed();
    }
}

TEST_F(PanelViewTest, FindsTheParameterOfTheControlUnderAPoint)
{
    struct Case {
        const char* what;
        double sync;
        int x, y;  // panel pixels
        std::optional<Vst::ParamID> tag;
    } cases[] = {
        {"Rate knob", 0, 92, 279, Rate},
        {"Slew column's far corner", 0, 839, 369, Slew},
        {"Pan column's near corner", 0, 156, 203, Pan},
        {"gap between columns", 0, 150, 250, std::nullopt},
        {"strip title", 0, 92, 198, std::nullopt},
        {"Mode key", 0, 100, 410, Mode},
        {"Waveform key", 0, 300, 410, Waveform},
        {"Range key", 0, 450, 410, Range},
        {"Sync key", 0, 450, 470, Sync},
        {"Sync key's caption", 0, 450, 444, std::nullopt},
        {"rocker", 0, 780, 410, Bypass},
        {"rocker's lamp", 0, 801, 411, Bypass},
        {"Phase knob", 0, 738, 472, Phase},
        {"Phase readout", 0, 812, 482, Phase},
        {"a preset key", 0, 200, 140, std::nullopt},
        {"an appearance key", 0, 640, 60, std::nullopt},
        {"the meter", 0, 625, 440, std::nullopt},
        {"the nameplate", 0, 200, 50, std::nullopt},
        {"outside", 0, -5, -5, std::nullopt},
        {"Rate knob at Tempo", 1, 92, 279, Note},
        {"Rate readout at Tempo", 1, 92, 355, Note},
        {"Rate knob with Sync at half", 0.5, 92, 279, Note},
        {"Pan column at Tempo", 1, 208, 279, Pan},
        {"Sync key at Tempo", 1, 450, 470, Sync},
    };
    for (double scale : {1.0, 2.0}) {
        IPtr<TestView> v = owned(new TestView(controller));
        v->attachAt(scale);
        for (const Case& c : cases) {
            controller->setParamNormalized(Sync, c.sync);
            Vst::ParamID tag = 12345;
            const int x = static_cast<int>(c.x * scale), y = static_cast<int>(c.y * scale);
            const tresult result = v->findParameter(x, y, tag);
            if (c.tag) {
                EXPECT_EQ(result, kResultTrue) << c.what << " at scale " << scale;
                EXPECT_EQ(tag, *c.tag) << c.what << " at scale " << scale;
            } else {
                EXPECT_EQ(result, kResultFalse) << c.what << " at scale " << scale;
            }
        }
        v->removed();
    }
}

TEST_F(PanelViewTest, ARightClickOnAControlPopsUpTheHostsMenuForItsParameter)
{
    Testing::EditRecorder host;
    controller->setComponentHandler(&host);
    // At Free and at Tempo, where the Rate column's menu is Note's.
    for (auto [scale, sync] : {std::pair{1.0, 0.0}, {2.0, 0.0}, {1.0, 1.0}, {2.0, 1.0}}) {
        IPtr<TestView> v = owned(new TestView(controller));
        v->attachAt(scale);
        controller->setParamNormalized(Sync, sync);
        for (const Panel::Element& e : Panel::elements) {
            host.events.clear();
            const Panel::Point c = e.hit.centre();
            const int x = static_cast<int>(c.x * scale), y = static_cast<int>(c.y * scale);
            v->rightClick(x, y);
            Panel::Target target = e.target;
            if (sync == 1 && e.area == Panel::Area::Column && e.index == 0)
                target = {Panel::Target::Kind::Parameter, Note};
            std::vector<std::string> expected;
            if (target.kind == Panel::Target::Kind::Parameter && !e.hit.empty())
                expected = {"menu " + std::to_string(target.value),
                            "popup " + std::to_string(x) + "," + std::to_string(y)};
            EXPECT_EQ(Testing::describe(host.events), expected)
                << "element " << static_cast<int>(e.area) << " " << e.index << " at scale " << scale << ", Sync "
                << sync;
        }
        v->removed();
    }
    EXPECT_EQ(host.menusHeld(), 0) << "every menu let go";
    EXPECT_FALSE(host.menus.empty());

    // A host without menus, or a click between the controls: nothing at all.
    host.events.clear();
    host.offersMenus = false;
    view->attachAt(1.0);
    view->rightClick(92, 279);
    host.offersMenus = true;
    view->rightClick(150, 250);
    EXPECT_TRUE(host.events.empty());
    controller->setComponentHandler(nullptr);
}

}  // namespace
}  // namespace Sorvik::Editor
