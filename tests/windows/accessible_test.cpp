// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window as a screen reader sees it: the bundle's editor in a
// host frame, its accessible object taken from the window as a reader takes
// it (AccessibleObjectFromWindow), every child's name, role, value, state and
// place on the screen, what acting through the object edits, and the events
// that announce value and focus changes (SetWinEventHook).
#include "editor_host.h"

#include "panel/layout.h"
#include "panel/reading_order.h"
#include "params/params.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <windows.h>
// The identifiers defined here: the import library's IID_IAccessible is not
// the one the system's oleacc answers to.
#include <initguid.h>
#include <oleacc.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ::testing::ElementsAre;

// Checks the accessible object of the plug-in's editor against a table of expected readings. main
// loads the bundle once and publishes it through this pointer; each test then opens an editor of
// its own in a fresh frame, hooks the window events and fetches the object. Tests act through the
// object, the controller or simulated input, then pump messages so that ticks and events arrive
// before they look at the recorded events and edits. The table's order ties it all together, as a
// control's position there gives its child id.
Bundle* bundle = nullptr;

constexpr int frameX = 40, frameY = 30;

// What a screen reader reads for each control at the table's defaults, in
// the panel's reading order.
struct Reading {
    const wchar_t* name;
    long role;
    const wchar_t* value;  // null: none
    long state;            // beyond focusable
};

// The order is part of the test: entry i is the child with id i + 1 and must match entry i of
// Panel::readingOrder. Adding or moving a control means changing both. Names must stay unique,
// because place() stops at the first match.
const std::vector<Reading> atDefaults{
    {L"Appearance: Original", ROLE_SYSTEM_PUSHBUTTON, nullptr, STATE_SYSTEM_PRESSED},
    {L"Appearance: Vintage", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Appearance: Silver", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Preset 1: CLASSIC", ROLE_SYSTEM_PUSHBUTTON, nullptr, STATE_SYSTEM_PRESSED},
    {L"Preset 2: CENTRE", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Preset 3: CHOP", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Preset 4: DISTANT", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Preset 5: CLOSE", ROLE_SYSTEM_PUSHBUTTON, nullptr, 0},
    {L"Rate", ROLE_SYSTEM_SLIDER, L"0.49 Hz", 0},
    {L"Pan", ROLE_SYSTEM_SLIDER, L"0.00 %", 0},
    {L"Depth", ROLE_SYSTEM_SLIDER, L"90.00 %", 0},
    {L"Contour", ROLE_SYSTEM_SLIDER, L"16.67 %", 0},
    {L"Input", ROLE_SYSTEM_SLIDER, L"0.00 dB", 0},
    {L"Output", ROLE_SYSTEM_SLIDER, L"0.00 dB", 0},
    {L"Slew", ROLE_SYSTEM_SLIDER, L"5.45 ms", 0},
    {L"Mode", ROLE_SYSTEM_COMBOBOX, L"LFO", 0},
    {L"Waveform", ROLE_SYSTEM_COMBOBOX, L"Triangle", 0},
    {L"Range", ROLE_SYSTEM_COMBOBOX, L"x1", 0},
    {L"Sync", ROLE_SYSTEM_COMBOBOX, L"Free", 0},
    {L"Retrigger", ROLE_SYSTEM_COMBOBOX, L"Off", 0},
    {L"Stereo", ROLE_SYSTEM_COMBOBOX, L"Sum", 0},
    {L"Seed", ROLE_SYSTEM_SLIDER, L"1", 0},
    {L"Bypass", ROLE_SYSTEM_CHECKBUTTON, L"Off", 0},
    {L"Smooth", ROLE_SYSTEM_SLIDER, L"0.00 %", 0},
    {L"Mix", ROLE_SYSTEM_SLIDER, L"100.00 %", 0},
    {L"Width", ROLE_SYSTEM_SLIDER, L"100.00 %", 0},
    {L"Random", ROLE_SYSTEM_SLIDER, L"0.00 %", 0},
    {L"Phase", ROLE_SYSTEM_SLIDER, L"0.00 \u00B0", 0},
};

// The child id of the control with this name at the defaults.
long place(const wchar_t* name)
{
    // Ids start at 1, as 0 is CHILDID_SELF, the panel itself. Rate is entry 8 of the table and so
    // child 9. The view compares the characters, not the pointers.
    for (std::size_t i = 0; i < atDefaults.size(); ++i)
        if (std::wstring_view(atDefaults[i].name) == name)
            return static_cast<long>(i) + 1;
    return -1;
}

VARIANT child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A BSTR answer as a string; "(none)" for no text. The text is read after
// the call that filled it.
std::wstring textOf(HRESULT result, BSTR& text)
{
    // Callers pass the call and its text as two arguments of one expression. Taking the text by
    // reference makes the order of evaluation harmless: the pointer is read only here, when the
    // call is done. The string is freed below, so a caller must not use it again. A null text
    // reads as (none), an empty one as an empty string.
    std::wstring out = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return out;
}

std::string narrow(const std::wstring& text)
{
    char out[256] = {};
    // Only for the log and the traces; the checks compare the wide strings. One byte less than the
    // buffer is offered, so the last zero stays and the result is terminated even when a text does
    // not fit.
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

// The events the hook saw, for the editor's window.
struct WinEvent {
    DWORD event;
    LONG object;
    LONG child;
};
// At file level because a hook procedure gets no pointer of the caller's. Out-of-context events
// are delivered on the thread that set the hook, while it pumps messages, so the list needs no
// lock.
std::vector<WinEvent> events;
HWND watched = nullptr;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG childId, DWORD, DWORD)
{
    // The hook covers the whole process, so events of the host frame and of other windows are
    // dropped here.
    if (window == watched)
        events.push_back({event, object, childId});
}

std::vector<LONG> childrenWith(DWORD event)
{
    std::vector<LONG> out;
    for (const WinEvent& e : events)
        if (e.event == event && e.object == OBJID_CLIENT)
            out.push_back(e.child);
    return out;
}

// Holds one open editor per test. SetUp acquires in the order controller, frame, view, hook,
// accessible object, and stops at the first failure. TearDown still runs then, which is why it
// checks each pointer before letting it go.
struct AccessibleTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(bundle, nullptr);
        controller = bundle->createController();
        ASSERT_NE(controller, nullptr);
        host.controller = controller;
        controller->setComponentHandler(&host);
        frame = createFrame(frameX, frameY);
        ASSERT_NE(frame, nullptr);
        hostFrame.window = frame;
        view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&hostFrame);
        ASSERT_EQ(view->attached(frame, kPlatformTypeHWND), kResultOk);
        editor = editorWindowIn(frame);
        ASSERT_NE(editor, nullptr);
        // Lets the events of opening pass before the list is cleared and the hook set, so that
        // tests start from an empty record.
        pump(100);
        watched = editor;
        events.clear();
        // The range from focus to value change also takes in the event numbers between them, such
        // as state and name changes. That is why childrenWith() picks one kind. Out of context,
        // events wait in the message queue, so nothing is recorded until a test pumps.
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, onEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
        ASSERT_EQ(AccessibleObjectFromWindow(editor, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&panel)),
                  S_OK);
        ASSERT_NE(panel, nullptr);
        host.events.clear();
    }

    void TearDown() override
    {
        if (panel)
            panel->Release();
        if (hook)
            UnhookWinEvent(hook);
        watched = nullptr;
        if (view) {
            // The view leaves the frame before the frame is destroyed. A test that has already
            // called removed() clears the flag, so it is not called twice.
            if (attached)
                view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        if (controller) {
            controller->setComponentHandler(nullptr);
            controller->terminate();
            controller->release();
        }
        if (frame)
            DestroyWindow(frame);
        pump(20);
    }

    std::wstring name(long id)
    {
        BSTR text = nullptr;
        return textOf(panel->get_accName(child(id), &text), text);
    }
    std::wstring value(long id)
    {
        BSTR text = nullptr;
        return textOf(panel->get_accValue(child(id), &text), text);
    }
    long numberOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), long id)
    {
        // Serves role and state alike, as both getters have the same signature. An answer that is
        // not a VT_I4 becomes -1, which no expected value equals.
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ((panel->*get)(child(id), &out), S_OK);
        return out.vt == VT_I4 ? out.lVal : -1;
    }
    // In screen pixels.
    Panel::Rect location(long id)
    {
        long x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(panel->accLocation(&x, &y, &w, &h, child(id)), S_OK);
        return {x, y, w, h};
    }
    // Where a face of the panel is on the screen at a scale.
    Panel::Rect onScreen(const Panel::Rect& face, double scale)
    {
        POINT origin{0, 0};
        ClientToScreen(editor, &origin);
        const Panel::Scale s{scale};
        // Both edges are scaled and the size is their difference, so faces that touch on the panel
        // still touch on the screen. With halves rounded up at scale 1.5, a face at 1 of width 1
        // runs from 2 to 3 and is 1 wide; scaling the width alone would give 2.
        const int left = s.device(face.x), top = s.device(face.y);
        return {origin.x + left, origin.y + top, s.device(face.right()) - left, s.device(face.bottom()) - top};
    }

    IEditController* controller = nullptr;
    EditRecorder host;
    HostFrame hostFrame{nullptr};
    IPlugView* view = nullptr;
    HWND frame = nullptr;
    HWND editor = nullptr;
    HWINEVENTHOOK hook = nullptr;
    IAccessible* panel = nullptr;
    bool attached = true;
};

TEST_F(AccessibleTest, ThePanelIsAClientNamedSorvikWithAChildPerControl)
{
    EXPECT_EQ(name(CHILDID_SELF), L"Sorvik");
    EXPECT_EQ(numberOf(&IAccessible::get_accRole, CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    long count = 0;
    EXPECT_EQ(panel->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, static_cast<long>(atDefaults.size()));
    RECT client{};
    GetClientRect(editor, &client);
    // GetClientRect already answers in window pixels, hence scale 1.
    EXPECT_EQ(location(CHILDID_SELF), onScreen({0, 0, client.right, client.bottom}, 1));
}

TEST_F(AccessibleTest, EachChildReadsItsNameRoleValueStateAndPlace)
{
    ASSERT_EQ(Panel::readingOrder.size(), atDefaults.size());
    for (long id = 1; id <= static_cast<long>(atDefaults.size()); ++id) {
        const Reading& expected = atDefaults[static_cast<std::size_t>(id - 1)];
        const long role = numberOf(&IAccessible::get_accRole, id);
        const std::wstring text = value(id);
        std::printf("%2ld  %-22s role %2ld  value %s\n", id, narrow(name(id)).c_str(), role, narrow(text).c_str());
        SCOPED_TRACE(narrow(expected.name));
        EXPECT_EQ(name(id), expected.name);
        EXPECT_EQ(role, expected.role);
        EXPECT_EQ(text, expected.value ? expected.value : L"(none)");
        EXPECT_EQ(numberOf(&IAccessible::get_accState, id), STATE_SYSTEM_FOCUSABLE | expected.state);
        // The reading order holds indices into the elements, so the id leads to the face in two
        // steps.
        const Panel::Element& element = Panel::elements[Panel::readingOrder[static_cast<std::size_t>(id - 1)]];
        EXPECT_EQ(location(id), onScreen(element.face, 1));
        // The point a reader finds under the control's centre is the control.
        const Panel::Point centre = location(id).centre();
        VARIANT hit;
        EXPECT_EQ(panel->accHitTest(centre.x, centre.y, &hit), S_OK);
        EXPECT_EQ(hit.vt == VT_I4 ? hit.lVal : -1, id);
    }
}

TEST_F(AccessibleTest, PlacesFollowTheScale)
{
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(2), kResultTrue);
    pump(50);
    const long rate = place(L"Rate");
    EXPECT_EQ(location(rate), onScreen(Panel::elements[Panel::readingOrder[rate - 1]].face, 2));
}

TEST_F(AccessibleTest, AValueChangeFromTheHostIsAnnouncedOnceATick)
{
    pump(250);  // the first ticks: nothing has changed
    EXPECT_TRUE(childrenWith(EVENT_OBJECT_VALUECHANGE).empty());
    // Two changes with no pump between them fall into the same tick. One event must come of them,
    // and the value read afterwards is the later one, 0.31.
    controller->setParamNormalized(Depth, 0.3);
    controller->setParamNormalized(Depth, 0.31);
    pump(350);
    EXPECT_THAT(childrenWith(EVENT_OBJECT_VALUECHANGE), ElementsAre(place(L"Depth")));
    EXPECT_EQ(value(place(L"Depth")), L"31.00 %");
}

TEST_F(AccessibleTest, ADragOfManyMovesIsAnnouncedAtMostOnceATick)
{
    pump(250);
    const Panel::Point pan = Panel::element(Panel::Area::Column, Pan).hit.centre();
    mouseTo(editor, pan.x, pan.y);
    leftButton(true);
    pump(20);
    // Ten moves within a few milliseconds: at most one tick falls among them.
    for (int step = 1; step <= 10; ++step)
        mouseTo(editor, pan.x, pan.y - 3 * step);
    pump(30);
    leftButton(false);
    pump(250);
    const std::vector<LONG> changes = childrenWith(EVENT_OBJECT_VALUECHANGE);
    EXPECT_GE(changes.size(), 1u);
    EXPECT_LE(changes.size(), 3u) << "the drag's ticks and the one after it";
    for (LONG id : changes)
        EXPECT_EQ(id, place(L"Pan"));
    // The drag ends at 0.5 + 0.18 = 0.68, which is 0.18 x 200 = 36 on a range 200 wide.
    EXPECT_EQ(value(place(L"Pan")), L"36.00 %");  // 30 pixels up: 0.5 + 30 x 0.006 of -100 to 100 %
}

TEST_F(AccessibleTest, SettingASlidersValueIsOneEditTheHostSees)
{
    BSTR text = SysAllocString(L"1 Hz");
    EXPECT_EQ(panel->put_accValue(child(place(L"Rate")), text), S_OK);
    // A null text must be refused without an edit: the list below holds a single begin, perform
    // and end, all from the first call. The string stays the caller's, so the test frees it.
    EXPECT_EQ(panel->put_accValue(child(place(L"Rate")), nullptr), E_INVALIDARG);
    SysFreeString(text);
    EXPECT_THAT(describe(host.events), ElementsAre("begin 0", "perform 0", "end 0"));
    EXPECT_EQ(value(place(L"Rate")), L"1.00 Hz");
    pump(250);
    EXPECT_THAT(childrenWith(EVENT_OBJECT_VALUECHANGE), ElementsAre(place(L"Rate")));
}

TEST_F(AccessibleTest, AKeysDefaultActionPressesIt)
{
    BSTR action = nullptr;
    EXPECT_EQ(textOf(panel->get_accDefaultAction(child(place(L"Preset 3: CHOP")), &action), action), L"Press");
    EXPECT_EQ(panel->accDoDefaultAction(child(place(L"Preset 3: CHOP"))), S_OK);
    EXPECT_EQ(numberOf(&IAccessible::get_accState, place(L"Preset 3: CHOP")),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PRESSED);
    // The key's effect is read back through another control: the preset moves Waveform from
    // Triangle to Square. Below, the same action takes Mode from LFO to its next choice and
    // switches Bypass on.
    EXPECT_EQ(value(place(L"Waveform")), L"Square");
    EXPECT_EQ(panel->accDoDefaultAction(child(place(L"Mode"))), S_OK);
    EXPECT_EQ(value(place(L"Mode")), L"External");
    EXPECT_EQ(panel->accDoDefaultAction(child(place(L"Bypass"))), S_OK);
    EXPECT_EQ(numberOf(&IAccessible::get_accState, place(L"Bypass")), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    // A slider has no default action.
    EXPECT_EQ(panel->accDoDefaultAction(child(place(L"Depth"))), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessibleTest, TakingTheFocusMovesItAndIsAnnounced)
{
    EXPECT_EQ(panel->accSelect(SELFLAG_TAKEFOCUS, child(place(L"Pan"))), S_OK);
    pump(50);
    // The window's own focus event (child 0) may come first; the reader
    // ends on the control.
    const std::vector<LONG> moves = childrenWith(EVENT_OBJECT_FOCUS);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), place(L"Pan"));
    VARIANT focus;
    EXPECT_EQ(panel->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt == VT_I4 ? focus.lVal : -1, place(L"Pan"));
    EXPECT_EQ(numberOf(&IAccessible::get_accState, place(L"Pan")), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);

    // Tab and Shift+Tab move it on and back, each move announced.
    events.clear();
    // Sent straight to the window procedure, so the test does not depend on which window has the
    // keyboard. Depth follows Pan in the reading order, and exactly one focus event is expected
    // for the step.
    SendMessageW(editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(editor, WM_KEYUP, VK_TAB, 0);
    pump(50);
    EXPECT_EQ(childrenWith(EVENT_OBJECT_FOCUS), std::vector<LONG>{place(L"Depth")});
    EXPECT_EQ(numberOf(&IAccessible::get_accState, place(L"Depth")), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(numberOf(&IAccessible::get_accState, place(L"Pan")), STATE_SYSTEM_FOCUSABLE);
}

TEST_F(AccessibleTest, TheObjectOutlivesTheWindowAndSaysItIsGone)
{
    // The fixture still holds its reference to the object, so the calls below reach it after the
    // editor has gone. They must answer with an error rather than touch the closed panel.
    view->removed();
    attached = false;
    BSTR text = nullptr;
    EXPECT_EQ(panel->get_accName(child(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);
    long count = 0;
    EXPECT_EQ(panel->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

}  // namespace
}  // namespace Sorvik::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own flags out of argv by now, so the first argument left is the
    // bundle.
    if (argc < 2) {
        std::fprintf(stderr, "usage: accessible_test BUNDLE_BINARY\n");
        return 2;
    }
    // Must come before any window is made. Otherwise Windows may scale coordinates for this
    // process on a high-DPI screen, and the places compared in pixels would not match.
    SetProcessDPIAware();
    // A host's window thread is a single-threaded apartment, where screen
    // readers' calls arrive.
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    // Stays 1 when the bundle cannot be loaded, so a run without tests does not count as passed.
    int result = 1;
    {
        // The inner scope destroys the bundle before CoUninitialize. This local hides nothing the
        // tests use: they read the pointer in the namespace, which is set only while they run.
        Sorvik::Testing::Bundle bundle(argv[1]);
        if (!bundle) {
            std::fprintf(stderr, "cannot load %s\n", argv[1]);
        } else {
            Sorvik::Testing::bundle = &bundle;
            result = RUN_ALL_TESTS();
            Sorvik::Testing::bundle = nullptr;
        }
    }
    CoUninitialize();
    return result;
}
