// SPDX-License-Identifier: GPL-3.0-or-later
// The view's size and scale towards the host, without a window system: which
// factor wins, the resize through the host's frame in whatever order the host
// calls, the answers to onSize and checkSizeConstraint, the picture at the
// new size and after attaching again, the mouse in panel pixels, and what
// the host asks of the controls (the parameter under a point, the context
// menu).
#include "editor/panel_view.h"

#include "editor/edit_recorder.h"
#include "editor/host_checks.h"
#include "panel/control_menu.h"
#include "panel/layout.h"
#include "panel/reading_order.h"
#include "params/utf8.h"
#ifdef _WIN32
#include "skin/gdi_canvas.h"
#else
#include "skin/cairo_canvas.h"
#endif

#include "pluginterfaces/base/keycodes.h"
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
// Calling this gives the maker the view draws with, and the same maker builds the reference
// picture in the full paint test. Both pictures therefore come from one kind of canvas and can be
// compared pixel for pixel.
const auto canvases = Hardware::GdiCanvas::maker;
#else
const auto canvases = Hardware::CairoCanvas::maker;
#endif

// A pixel of a canvas as 0x00RRGGBB.
std::uint32_t pixelOf(const Hardware::Canvas& canvas, int x, int y)
{
#ifdef _WIN32
    // The cast is unchecked, so this only works for canvases that came from the maker above.
    const auto& gdi = static_cast<const Hardware::GdiCanvas&>(canvas);
    // The bits lie row after row, so a pixel's index is y times the width plus x. The mask drops
    // the top byte, so comparisons see the colour alone.
    return gdi.bits()[static_cast<std::size_t>(y * gdi.width() + x)] & 0xFFFFFFu;
#else
    return static_cast<const Hardware::CairoCanvas&>(canvas).pixel(x, y) & 0xFFFFFFu;
#endif
}

// A view whose "window" writes down what the view asks of it, on a display
// of the scale the test sets.
class TestView : public PanelView {
public:
    explicit TestView(Controller* owner) : PanelView(owner, canvases()) {}

    // Every platform type is accepted, so attaching under the made-up type "test" is not turned
    // down.
    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultTrue; }

    void attachAt(double displayScale_)
    {
        // The display's scale is set before attaching because the view asks for it through
        // displayScale() and takes it as its own scale when the host has sent no factor.
        display = displayScale_;
        // The view passes itself as the parent handle: there is no real window, and the overrides
        // below only record or ignore what the view asks of one.
        attached(this, "test");
    }
    void displayMoved(double displayScale_)
    {
        display = displayScale_;
        displayChanged();
    }

    // Takes device pixels, as a window would deliver them, and converts them to panel pixels
    // before the gesture sees them. Only the vertical position is passed on during a move.
    void pressAt(int x, int y) { gestures.press(panelX(x), panelY(y)); }
    void moveTo(int y) { gestures.move(panelY(y), false); }
    void releaseButton() { gestures.release(); }
    void rightClick(int x, int y) { contextMenu(x, y); }
    // Gives the picture as the view last left it, without painting. Tests that ask what attaching
    // alone produced need this one and not updated().
    const Hardware::Canvas* shown() { return picture(); }
    // The picture brought up to date, as the window's repaint does.
    const Hardware::Canvas* updated()
    {
        refreshAndShow();
        return picture();
    }
    // Unlike pressAt, this takes panel pixels and converts nothing, so callers pass the layout's
    // coordinates unchanged at any scale.
    void clickAt(double x, double y) { keyboard.clicked(x, y); }

    // Where the keys sent the focus out of the panel.
    std::vector<KeyResult> handedBack;
    // Each move of the focus the view told of.
    std::vector<std::optional<std::size_t>> focusMoves;

    // Sizes the view asked of its own window, oldest first. It stays empty when the window never
    // had to change after it was made.
    std::vector<std::pair<int, int>> resizes;
    int changesShown = 0;
    // Where letting go of the mouse is written down among the host's calls.
    Testing::EditRecorder* log = nullptr;

private:
    double displayScale() const override { return display; }
    void resizeWindow(int width, int height) override { resizes.emplace_back(width, height); }
    void showChanges(const Hardware::Region& region) override { changesShown += region.empty() ? 0 : 1; }
    void requestRepaint() override {}
    void handFocusBack(KeyResult how) override { handedBack.push_back(how); }
    // The place is a position in the reading order, and no value means the focus has left the
    // panel.
    void focusMoved(std::optional<std::size_t> place) override { focusMoves.push_back(place); }
    void captureMouse() override {}
    void releaseMouse() override
    {
        // Written into the same list as the host's edit calls, so a test can check that the mouse
        // is let go after the edit ends and before a menu opens.
        if (log)
            log->events.push_back({Testing::EditEvent::Release});
    }

    double display = 1;
};

// A host's frame as the SDK's editor host keeps one: its window made at the
// size getSize gives, resized on resizeView unless the view already reports
// the size asked for, and the view told through onSize.
class RecordingFrame : public IPlugFrame {
public:
    // Takes the size once, as it is at this moment. If the view's scale changes afterwards, the
    // window is out of date until a resizeView call brings it along, which is what the tests on
    // call order rely on.
    void makeWindow(IPlugView& view)
    {
        ViewRect r;
        view.getSize(&r);
        window = {r.getWidth(), r.getHeight()};
    }
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        const std::pair<int, int> wanted{newSize->getWidth(), newSize->getHeight()};
        // Noted before the early return below, so requests that change nothing are counted too.
        asked.push_back(wanted);
        ViewRect now;
        view->getSize(&now);
        // The window stays as it is when the view already reports the wanted size. A view that
        // reported 1800 by 1120 before asking for it would leave a 900 by 560 window behind, so
        // during this call it must still report the size the host knows.
        if (std::make_pair(now.getWidth(), now.getHeight()) == wanted)
            return kResultTrue;
        window = wanted;
        return view->onSize(newSize);
    }
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    // The count is constant because frames live as locals or as a test member, and no release may
    // delete them.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    std::vector<std::pair<int, int>> asked;
    // The panel's size at scale 1, for tests that use the frame without calling makeWindow.
    std::pair<int, int> window{900, 560};
};

// Gives each test an initialized controller and a view that knows its frame but is not attached.
// Tests that need a window attach it themselves, at the display scale they want.
struct PanelViewTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        view->setFrame(&frame);
    }
    void TearDown() override
    {
        // Runs after tests that never attached and after tests that already called removed(), so
        // removed() has to cope with both. The view lets go of its window and frame before the
        // controller is terminated.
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

    // owned() takes over the reference that new created instead of adding another. Members are
    // destroyed in reverse order, so the test's reference to the view goes before the frame and
    // the controller the view was given.
    IPtr<Controller> controller = owned(new Controller());
    RecordingFrame frame;
    IPtr<TestView> view = owned(new TestView(controller));
};

TEST_F(PanelViewTest, OneFactorWinsAndItIsNeverAProduct)
{
    // Each row runs on a fresh view. A host factor other than 1.0 wins over the display, and 1.0
    // counts as no statement: host 2.0 on display 2.0 must give 2.0 and not 4.0, and host 1.0 on
    // display 2.0 gives 2.0. In the last row 3.0 is taken, then 0.4 and 4.5 are refused and leave
    // it standing.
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
        // The exact comparison holds although the factors pass through float, because 1.25, 1.5, 2
        // and 3 have exact binary forms.
        EXPECT_DOUBLE_EQ(v->scale(), c.expected) << c.what;
        v->removed();
    }
}

TEST_F(PanelViewTest, FactorsOutsideTheRangeAreRefused)
{
    // The first two lie just outside the accepted range of 0.5 to 4.0, whose ends are tested below
    // as valid. NaN needs its own entry because it compares false with both bounds, so a check for
    // "too small or too large" would let it through.
    const float refused[] = {
        0.49f, 4.01f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float f : refused)
        EXPECT_EQ(view->setContentScaleFactor(f), kResultFalse) << f;
    // A refused factor must leave no trace, so the size is still that of scale 1.
    EXPECT_EQ(size(), std::make_pair(900, 560));
    EXPECT_EQ(view->setContentScaleFactor(0.5f), kResultTrue);
    EXPECT_EQ(view->setContentScaleFactor(4.0f), kResultTrue);
    // The upper end counts as inside: 900 times 4 is 3600 and 560 times 4 is 2240.
    EXPECT_EQ(size(), std::make_pair(3600, 2240));
}

TEST_F(PanelViewTest, ANewScaleResizesThroughTheFrameOnceAttached)
{
    // Before attaching, only the size the host will ask for changes.
    view->setContentScaleFactor(2.0f);
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
    EXPECT_TRUE(frame.asked.empty());

    // The host's factor of 2 still holds here although the display says 1, so the change to 1.5
    // below is a real one.
    view->attachAt(1.0);
    view->setContentScaleFactor(1.5f);
    EXPECT_EQ(size(), std::make_pair(1350, 840));
    // Exactly one request: 900 and 560 times 1.5 make 1350 by 840. The view's own window and the
    // picture have to follow to the same size.
    EXPECT_EQ(frame.asked, (std::vector<std::pair<int, int>>{{1350, 840}}));
    EXPECT_EQ(view->resizes.back(), std::make_pair(1350, 840));
    ASSERT_NE(view->shown(), nullptr);
    EXPECT_EQ(view->shown()->width(), 1350);
    EXPECT_EQ(view->shown()->height(), 840);

    // The same factor again, or a display change under a host factor, asks nothing.
    view->setContentScaleFactor(1.5f);
    // The display's new scale has no effect while the host's 1.5 stands, but the view has to find
    // it again once that factor is withdrawn.
    view->displayMoved(2.0);
    EXPECT_EQ(frame.asked.size(), 1u);

    // Back to 1 from the host: the display decides again.
    view->setContentScaleFactor(1.0f);
    // With the host back at 1.0, the display scale of 2 set above applies, which gives 1800 by
    // 1120.
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
}

// Whatever the order of the host's calls, its window ends at the view's
// size, and so does the view's window.
TEST_F(PanelViewTest, TheHostsWindowTakesTheViewsSizeInAnyOrder)
{
    // Each order replays its calls against its own host and view, so nothing carries over. The
    // host's window, the size the view reports and the view's last request to its own window must
    // all end at the same size.
    for (const Testing::SizeOrder& order : Testing::sizeOrders()) {
        RecordingFrame host;
        IPtr<TestView> v = owned(new TestView(controller));
        for (Testing::HostCall call : order.calls) {
            switch (call) {
            case Testing::HostCall::GetSize:
                host.makeWindow(*v);
                break;
            case Testing::HostCall::Factor:
                // The factor is optional in the order's data, so an order that lists this call
                // must also carry a factor.
                EXPECT_EQ(v->setContentScaleFactor(static_cast<float>(*order.factor)), kResultTrue) << order.what;
                break;
            case Testing::HostCall::Frame:
                v->setFrame(&host);
                break;
            case Testing::HostCall::Attach:
                v->attachAt(order.display);
                break;
            }
        }
        const std::pair<int, int> expected{order.width, order.height};
        EXPECT_EQ(host.window, expected) << order.what;
        ViewRect size;
        v->getSize(&size);
        EXPECT_EQ(std::make_pair(size.getWidth(), size.getHeight()), expected) << order.what;
        // No request to the view's window is fine too: it may have been made at the right size
        // from the start.
        if (!v->resizes.empty()) {
            EXPECT_EQ(v->resizes.back(), expected) << order.what;
        }
        // The number of requests counts as well, so a view that reaches the right size by asking
        // the host too often still fails.
        EXPECT_EQ(static_cast<int>(host.asked.size()), order.resizes) << order.what;
        v->removed();
        v->setFrame(nullptr);
    }
}

// A host that says no is asked again when it next matters; the view's
// window has the panel's size all the same.
TEST_F(PanelViewTest, AHostThatRefusesIsAskedAgainLater)
{
    // Refusing notes the request but leaves the window alone and never calls onSize, so the view
    // learns of the refusal only through the result.
    struct Refusing : RecordingFrame {
        tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
        {
            if (refuse) {
                asked.emplace_back(newSize->getWidth(), newSize->getHeight());
                return kResultFalse;
            }
            return RecordingFrame::resizeView(view, newSize);
        }
        bool refuse = true;
    } host;
    IPtr<TestView> v = owned(new TestView(controller));
    // The window is made before the factor arrives, so it starts at 900 by 560 while the view
    // wants 1800 by 1120.
    host.makeWindow(*v);
    v->setContentScaleFactor(2.0f);
    v->setFrame(&host);
    v->attachAt(1.0);
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(v->resizes.empty()) << "the window was made at the view's size";
    EXPECT_EQ(host.window, std::make_pair(900, 560));

    host.refuse = false;
    // Setting the same frame again is the occasion for a second request. This one is granted, and
    // the third setFrame below must find nothing left to ask, which keeps the count at two.
    v->setFrame(&host);
    EXPECT_EQ(host.window, std::make_pair(1800, 1120));
    v->setFrame(&host);
    EXPECT_EQ(host.asked.size(), 2u) << "once the host knows, nothing more is asked";
    v->removed();
    v->setFrame(nullptr);
}

TEST_F(PanelViewTest, TheSizeIsThePanelsAtTheScale)
{
    view->attachAt(2.0);
    EXPECT_EQ(view->canResize(), kResultFalse);
    // The offer starts at 10, 20 so that a correction which moved the rectangle to the origin
    // would show. Only its extent may change: the width goes from 490 to 1800 with the left edge
    // still at 10.
    ViewRect offered(10, 20, 500, 400);
    EXPECT_EQ(view->checkSizeConstraint(&offered), kResultTrue);
    EXPECT_EQ(offered.left, 10);
    EXPECT_EQ(offered.getWidth(), 1800);
    EXPECT_EQ(offered.getHeight(), 1120);

    ViewRect other(0, 0, 640, 480);
    // The view accepts the call but not the size: it keeps reporting 1800 by 1120 and sends its
    // own window back to that.
    EXPECT_EQ(view->onSize(&other), kResultTrue);
    EXPECT_EQ(size(), std::make_pair(1800, 1120));
    EXPECT_EQ(view->resizes.back(), std::make_pair(1800, 1120));
    EXPECT_EQ(view->onSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), kInvalidArgument);
}

// Whatever changed while the view was detached (the scale, the values, the
// look), the picture its new window first paints is already a full paint of
// the state it shows.
TEST_F(PanelViewTest, TheFirstPictureAfterAttachingAgainIsAFullPaint)
{
    struct Case {
        const char* what;
        float factor;
        double pan;
        int appearance;
    } cases[] = {
        {"scale 2", 2.0f, 0.5, 0},
        {"values moved", 1.0f, 0.9, 0},
        {"another look at 1.5", 1.5f, 0.2, 2},
    };
    for (const Case& c : cases) {
        IPtr<TestView> v = owned(new TestView(controller));
        // The first attachment paints a known state, so there is an old picture that could wrongly
        // survive into the second one.
        controller->setParamNormalized(Pan, 0.5);
        controller->setParamNormalized(ControlMeter, 0.5);
        controller->appearance = 0;
        v->attachAt(1.0);
        ASSERT_NE(v->shown(), nullptr);
        v->removed();

        v->setContentScaleFactor(c.factor);
        controller->setParamNormalized(Pan, c.pan);
        // The meter moves from 0.5 to 0.1 in every row, so even the row that leaves Pan alone has
        // a changed value to paint.
        controller->setParamNormalized(ControlMeter, 0.1);
        controller->appearance = c.appearance;
        v->attachAt(1.0);
        // Taken before any repaint is asked for, so it is what attaching itself produced.
        const Hardware::Canvas* first = v->shown();
        ASSERT_NE(first, nullptr);

        const Panel::Scale device{static_cast<double>(c.factor)};
        ASSERT_EQ(first->width(), device.deviceWidth()) << c.what;
        ASSERT_EQ(first->height(), device.deviceHeight()) << c.what;
        // The values are indexed by parameter tag, so the position in the array is the ID to ask
        // the controller for.
        ParamValues values{};
        for (std::size_t tag = 0; tag < values.size(); ++tag)
            values[tag] = controller->getParamNormalized(static_cast<Vst::ParamID>(tag));
        Hardware::Skin skin;
        const std::unique_ptr<Hardware::Canvas> full = canvases()(device.deviceWidth(), device.deviceHeight());
        // The reference is painted from nothing by a new skin, with the look, values and meter
        // level the controller now holds. The 0.1 must match the level set above.
        skin.paint(*full->draw(device.factor), c.appearance, values, 0.1);
        // Counts differing pixels instead of stopping at the first, so a failure tells a small
        // leftover from a wholly stale picture.
        int differ = 0;
        for (int y = 0; y < full->height(); ++y)
            for (int x = 0; x < full->width(); ++x)
                differ += pixelOf(*first, x, y) != pixelOf(*full, x, y) ? 1 : 0;
        EXPECT_EQ(differ, 0) << c.what;
        v->removed();
    }
    controller->appearance = 0;
}

TEST_F(PanelViewTest, ADragMovesAsFarPerPanelPixelAtEveryScale)
{
    for (double scale : {1.0, 1.5, 2.0}) {
        IPtr<TestView> v = owned(new TestView(controller));
        v->attachAt(scale);
        controller->setParamNormalized(Pan, 0.5);
        // Turns panel pixels into the device pixels a mouse would report. At 1.5 the drag from 300
        // to 250 runs from 450 to 375, which is 75 device pixels but still 50 panel pixels.
        const auto device = [scale](double panel) { return static_cast<int>(std::lround(panel * scale)); };
        v->pressAt(device(90 + 116), device(300));
        v->moveTo(device(250));  // 50 panel pixels up
        v->releaseButton();
        // 50 panel pixels upwards add 0.3 at every scale, 0.006 for each, so Pan goes from 0.5 to
        // 0.8. Without the conversion the drag at 2.0 would move twice as far.
        EXPECT_NEAR(controller->getParamNormalized(Pan), 0.8, 1e-9) << "scale " << scale;
        v->removed();
    }
}

TEST_F(PanelViewTest, FindsTheParameterOfTheControlUnderAPoint)
{
    // The sync value matters because the Rate column stands for Note as soon as Sync is on, and a
    // value of 0.5 already counts as on. A row without a tag expects the view to report no
    // parameter at that point.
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
        {"Mode key", 0, 80, 410, Mode},
        {"Waveform key", 0, 170, 410, Waveform},
        {"Range key", 0, 250, 410, Range},
        {"Sync key", 0, 316, 410, Sync},
        {"Sync key's caption", 0, 316, 388, std::nullopt},
        {"Stereo key", 0, 450, 410, Stereo},
        {"Stereo key at Tempo", 1, 450, 410, Stereo},
        {"rocker", 0, 780, 410, Bypass},
        {"rocker's lamp", 0, 801, 411, Bypass},
        {"Phase knob", 0, 738, 472, Phase},
        {"Phase readout", 0, 812, 482, Phase},
        {"Smooth knob", 0, 64, 472, Smooth},
        {"Smooth readout", 0, 126, 482, Smooth},
        {"Mix knob", 0, 194, 472, Mix},
        {"Mix readout", 0, 256, 482, Mix},
        {"between Smooth and Mix", 0, 168, 472, std::nullopt},
        {"Width knob", 0, 324, 472, Width},
        {"Width readout", 0, 386, 482, Width},
        {"Random knob", 0, 454, 472, Random},
        {"Seed window", 0, 525, 410, Seed},
        {"Seed's caption", 0, 525, 388, std::nullopt},
        {"Retrigger key", 0, 380, 410, Retrigger},
        {"Retrigger key's caption", 0, 380, 388, std::nullopt},
        {"Smooth knob at Tempo", 1, 64, 472, Smooth},
        {"Retrigger key at Tempo", 1, 380, 410, Retrigger},
        {"a preset key", 0, 200, 140, std::nullopt},
        {"an appearance key", 0, 640, 60, std::nullopt},
        {"the meter", 0, 625, 440, std::nullopt},
        {"the nameplate", 0, 200, 50, std::nullopt},
        {"outside", 0, -5, -5, std::nullopt},
        {"Rate knob at Tempo", 1, 92, 279, Note},
        {"Rate readout at Tempo", 1, 92, 355, Note},
        {"Rate knob with Sync at half", 0.5, 92, 279, Note},
        {"Pan column at Tempo", 1, 208, 279, Pan},
        {"Sync key at Tempo", 1, 316, 410, Sync},
    };
    for (double scale : {1.0, 2.0}) {
        IPtr<TestView> v = owned(new TestView(controller));
        v->attachAt(scale);
        for (const Case& c : cases) {
            // Set after attaching and changed from row to row, so the lookup must go by the
            // current value of Sync and not by its state when the view opened.
            controller->setParamNormalized(Sync, c.sync);
            // A start value that no row expects, so a lookup that reports success without writing
            // the tag is caught.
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
        // Walks the whole layout, so a control added to it is covered without a change here.
        // Elements that are not parameters, or that have an empty hit area, expect no call to the
        // host at all.
        for (const Panel::Element& e : Panel::elements) {
            host.events.clear();
            const Panel::Point c = e.hit.centre();
            // The host gets its popup position in device pixels, so the expected text uses these
            // scaled values and not the panel's own.
            const int x = static_cast<int>(c.x * scale), y = static_cast<int>(c.y * scale);
            v->rightClick(x, y);
            // The layout lists Rate for the first column whatever Sync says, so the expectation is
            // switched to Note by hand when Sync is on.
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
    // Counts references to menus that were not given back. The second check makes sure menus were
    // really created, since the first would also pass if there had been none.
    EXPECT_EQ(host.menusHeld(), 0) << "every menu let go";
    EXPECT_FALSE(host.menus.empty());

    // During a drag: the drag ends, its mouse let go, before the menu.
    host.events.clear();
    view->attachAt(1.0);
    view->log = &host;
    view->pressAt(90 + 116, 300);
    view->moveTo(290);
    view->rightClick(90 + 116, 290);
    // Parameter 1 is Pan. The edit is closed and the mouse let go before the menu is requested, so
    // the host never sees a menu open in the middle of an edit.
    EXPECT_EQ(Testing::describe(host.events),
              (std::vector<std::string>{"begin 1", "perform 1", "end 1", "release", "menu 1", "popup 206,290"}));
    view->releaseButton();
    EXPECT_EQ(host.events.size(), 6u) << "the release after the menu sends nothing";
    view->log = nullptr;
    view->removed();

    // A host without menus, or a click between the controls: nothing at all.
    host.events.clear();
    // Each click lacks one thing: the first hits the Rate knob of a host without menus, the second
    // has a host with menus but falls in the gap between two columns.
    host.offersMenus = false;
    view->attachAt(1.0);
    view->rightClick(92, 279);
    host.offersMenus = true;
    view->rightClick(150, 250);
    EXPECT_TRUE(host.events.empty());
    // The recorder is a local, so the controller has to drop it before the test ends; TearDown
    // still works with the controller afterwards.
    controller->setComponentHandler(nullptr);
}

// Sorvik's entries in the host's menu: what the menu description gives,
// with the current value checked; one chosen is one whole edit.
TEST_F(PanelViewTest, TheHostsMenuCarriesSorviksEntriesAndPerformsThem)
{
    Testing::EditRecorder host;
    controller->setComponentHandler(&host);
    view->attachAt(1.0);
    controller->setParamNormalized(Waveform, 1.0 / 3.0);
    const Panel::Point key = Panel::element(Panel::Area::WaveformKey).hit.centre();
    view->rightClick(key.x, key.y);
    ASSERT_EQ(host.menus.size(), 1u);
    const auto& items = host.menus[0]->items;
    // Built from the same parameter and value as the menu, so both lists must agree entry by
    // entry, including which one is checked.
    const std::vector<Panel::MenuEntry> entries = Panel::menuEntries(Waveform, 1.0 / 3.0);
    ASSERT_EQ(items.size(), entries.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [item, target] = items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.flags & Vst::IContextMenuItem::kIsSeparator,
                  entries[i].kind == Panel::MenuEntry::Kind::Separator ? Vst::IContextMenuItem::kIsSeparator : 0);
        EXPECT_EQ((item.flags & Vst::IContextMenuItem::kIsChecked) != 0, entries[i].checked);
        // Separators carry no target because there is nothing to perform; every other entry needs
        // one or the host could not run it.
        EXPECT_EQ(target != nullptr, entries[i].kind != Panel::MenuEntry::Kind::Separator);
        char label[256] = "";
        utf16ToUtf8(reinterpret_cast<const char16_t*>(item.name), 128, label, sizeof label);
        EXPECT_STREQ(label, entries[i].label ? entries[i].label : "");
    }
    EXPECT_TRUE(items[3].first.flags & Vst::IContextMenuItem::kIsChecked) << "Saw up, the current value";

    // "Saw down", then the default.
    host.events.clear();
    // The target is called with the item's own tag, as a host does when the user picks an entry.
    ASSERT_EQ(items[4].second->executeMenuItem(items[4].first.tag), kResultOk);
    ASSERT_EQ(items[0].second->executeMenuItem(items[0].first.tag), kResultOk);
    EXPECT_EQ(Testing::describe(host.events),
              (std::vector<std::string>{"begin 8", "perform 8", "end 8", "begin 8", "perform 8", "end 8"}));
    ASSERT_EQ(host.events.size(), 6u);
    // Events 1 and 4 are the two perform calls, each between its begin and end. "Saw down" sets
    // 2/3, one step above the 1/3 of "Saw up".
    EXPECT_DOUBLE_EQ(host.events[1].value, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(host.events[4].value, Mini::specs[Waveform].defaultNormalized);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(Waveform), Mini::specs[Waveform].defaultNormalized);
    view->removed();
    // The reference named items points into this list, so it must not be used after this line.
    host.menus.clear();
    controller->setComponentHandler(nullptr);
}

// -- Keys from the host ------------------------------------------------------

struct SdkKeyCase {
    const char* name;
    char16 character;
    int16 code;
    int16 modifiers;
    // Expected answer for key down and key up alike. A key the view does not use must be refused
    // on both, so that the host can act on it.
    bool used;
    double pan;  // Pan after the key, from 0.5
};

// The keys as hosts send them through the view, on the focused Pan column.
TEST_F(PanelViewTest, TheSdksKeysReachTheFocusedControlAndOnlyUsedOnesAreClaimed)
{
    Testing::EditRecorder host;
    controller->setComponentHandler(&host);
    EXPECT_EQ(view->onKeyDown(0, KEY_UP, 0), kResultFalse) << "no focus yet";
    ASSERT_EQ(view->onFocus(true), kResultTrue);
    // Tabs on until Pan has the focus. The assertion also ends the loop if Pan is never reached:
    // once the focus has left the panel, Tab is no longer claimed and the test fails instead of
    // running forever.
    while (view->focus().focusedElement() != &Panel::element(Panel::Area::Column, Pan))
        ASSERT_EQ(view->onKeyDown(0, KEY_TAB, 0), kResultTrue);
    EXPECT_TRUE(view->focus().ringShows());

    const SdkKeyCase cases[] = {
        {"Up", 0, KEY_UP, 0, true, 0.51},
        {"Right", 0, KEY_RIGHT, 0, true, 0.51},
        {"Down", 0, KEY_DOWN, 0, true, 0.49},
        {"Left", 0, KEY_LEFT, 0, true, 0.49},
        {"ShiftUp", 0, KEY_UP, kShiftKey, true, 0.501},
        {"PageUp", 0, KEY_PAGEUP, 0, true, 0.6},
        {"PageDown", 0, KEY_PAGEDOWN, 0, true, 0.4},
        {"Home", 0, KEY_HOME, 0, true, 0.0},
        {"End", 0, KEY_END, 0, true, 1.0},
        {"ControlUpIsTheHosts", 0, KEY_UP, kControlKey, false, 0.5},
        {"AltUpIsTheHosts", 0, KEY_UP, kAlternateKey, false, 0.5},
        {"CommandUpIsTheHosts", 0, KEY_UP, kCommandKey, false, 0.5},
        {"SpaceIsNotUsedHere", ' ', KEY_SPACE, 0, false, 0.5},
        {"ALetter", 'a', 0, 0, false, 0.5},
        {"F1", 0, KEY_F1, 0, false, 0.5},
    };
    for (const SdkKeyCase& c : cases) {
        // Every key starts from 0.5, so the expected values show single steps: 0.01 for an arrow,
        // 0.001 with Shift and 0.1 for a page key.
        controller->setParamNormalized(Pan, 0.5);
        const tresult want = c.used ? kResultTrue : kResultFalse;
        EXPECT_EQ(view->onKeyDown(c.character, c.code, c.modifiers), want) << c.name;
        EXPECT_EQ(view->onKeyUp(c.character, c.code, c.modifiers), want) << c.name;
        EXPECT_NEAR(controller->getParamNormalized(Pan), c.pan, 1e-12) << c.name;
    }
    // Delete and Backspace back to the default.
    for (const int16 code : {KEY_DELETE, KEY_BACK}) {
        // Starts away from the middle, and the result must equal the default exactly, as it is set
        // and not reached by steps.
        controller->setParamNormalized(Pan, 0.2);
        EXPECT_EQ(view->onKeyDown(0, code, 0), kResultTrue);
        view->onKeyUp(0, code, 0);
        EXPECT_EQ(controller->getParamNormalized(Pan), specOf(Pan).defaultNormalized);
    }
    controller->setComponentHandler(nullptr);
}

TEST_F(PanelViewTest, SpaceAndEnterAsHostsSendThemPressTheRocker)
{
    Testing::EditRecorder host;
    controller->setComponentHandler(&host);
    view->onFocus(true);
    while (view->focus().focusedElement() != &Panel::element(Panel::Area::BypassRocker))
        ASSERT_EQ(view->onKeyDown(0, KEY_TAB, 0), kResultTrue);
    // Space as a key code, as a bare character, and both Enter keys.
    const std::pair<char16, int16> presses[] = {{' ', KEY_SPACE}, {' ', 0}, {0, KEY_RETURN}, {0, KEY_ENTER}};
    // Follows the rocker's expected state: it starts at 0 and flips with each press, giving 1, 0,
    // 1, 0.
    double bypass = 0;
    for (const auto& [character, code] : presses) {
        EXPECT_EQ(view->onKeyDown(character, code, 0), kResultTrue);
        EXPECT_EQ(view->onKeyUp(character, code, 0), kResultTrue);
        bypass = 1 - bypass;
        EXPECT_EQ(controller->getParamNormalized(Bypass), bypass);
    }
    // Four presses make four edits, so letting a key go must not begin another one.
    EXPECT_EQ(host.count(Testing::EditEvent::Begin), 4);
    controller->setComponentHandler(nullptr);
}

TEST_F(PanelViewTest, TheLastTabAndEscapeHandTheFocusBackThroughTheWindow)
{
    view->onFocus(true);
    // Even the Tab that leaves the panel is claimed, since the view used it to hand the focus on.
    // The loop ends when the view itself reports that the focus is gone.
    while (view->focus().hasFocus())
        ASSERT_EQ(view->onKeyDown(0, KEY_TAB, 0), kResultTrue);
    view->onFocus(true);  // back on the last control
    while (view->focus().hasFocus())
        ASSERT_EQ(view->onKeyDown(0, KEY_TAB, kShiftKey), kResultTrue);
    view->onFocus(true);
    EXPECT_EQ(view->onKeyDown(0, KEY_ESCAPE, 0), kResultTrue);
    // One entry for each way out, in order: Tab past the last control, Shift+Tab past the first,
    // and Escape from where the focus was.
    EXPECT_EQ(view->handedBack,
              (std::vector<KeyResult>{KeyResult::FocusToNext, KeyResult::FocusToPrevious, KeyResult::FocusBack}));
    // Taken by the host: the keys are its own again.
    view->onFocus(true);
    // Here the host takes the focus itself, so nothing is handed back and the next Tab is refused.
    EXPECT_EQ(view->onFocus(false), kResultTrue);
    EXPECT_EQ(view->onKeyDown(0, KEY_TAB, 0), kResultFalse);
}

// The ring shows around the focused control after a key, in the look's
// colour at the display's scale, not after a click; every move of the focus
// is told (a screen reader hears of it through the Windows editor).
TEST_F(PanelViewTest, TheRingFollowsTheKeysAndEachMoveIsTold)
{
    constexpr std::uint32_t amber = 0xF2B33D;  // the ring of the "ORIGINAL" look
    for (const double scale : {1.0, 2.0}) {
        IPtr<TestView> shownView = owned(new TestView(controller));
        TestView& v = *shownView;
        v.attachAt(scale);
        // The middle of the ring's left side, two device pixels in.
        const auto ringAt = [&](const Panel::Element& e) {
            // The picture is refreshed first because a moved ring only appears with the next
            // paint. A missing picture counts as no ring, which the checks that expect one would
            // then report.
            const Hardware::Canvas* picture = v.updated();
            // The ring lies outside the control's face, starting two panel pixels to its left.
            // With a face at x 100 and scale 2 this reads column 197: 98 times 2, plus 1.
            const int x = static_cast<int>((e.face.x - 2) * scale) + 1;
            const int y = static_cast<int>((e.face.y + e.face.height / 2) * scale);
            return picture && pixelOf(*picture, x, y) == amber;
        };
        const Panel::Element& first = Panel::elements[Panel::readingOrder[0]];
        const Panel::Element& second = Panel::elements[Panel::readingOrder[1]];
        const Panel::Element& rate = Panel::element(Panel::Area::Column, Rate);

        v.onFocus(true);
        EXPECT_FALSE(ringAt(first)) << "the host's focus alone shows no ring";
        v.onKeyDown(0, KEY_TAB, 0);
        EXPECT_TRUE(ringAt(second)) << scale;
        EXPECT_FALSE(ringAt(first)) << scale;
        // A point inside the Rate column, in panel pixels. The click moves the focus there and
        // takes the ring away from the control that had it.
        v.clickAt(rate.face.x + 10, rate.face.y + 40);
        EXPECT_FALSE(ringAt(rate)) << "a click focuses without the ring";
        EXPECT_FALSE(ringAt(second));
        // Going back from the clicked control shows the ring again, so the keys continue from
        // where the click put the focus.
        v.onKeyDown(0, KEY_TAB, kShiftKey);
        EXPECT_TRUE(ringAt(Panel::elements[Panel::readingOrder[7]])) << "the last preset key, before Rate";
        v.onFocus(false);
        EXPECT_FALSE(ringAt(Panel::elements[Panel::readingOrder[7]]));
        // Places in the reading order: 0 on taking the focus, 1 after Tab, 8 for the click on
        // Rate, 7 after Shift+Tab, and no value when the focus leaves. The click is told although
        // it shows no ring.
        const std::vector<std::optional<std::size_t>> told{0, 1, 8, 7, std::nullopt};
        EXPECT_EQ(v.focusMoves, told) << scale;
        v.removed();
    }
}

}  // namespace
}  // namespace Sorvik::Editor
