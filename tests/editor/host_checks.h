// SPDX-License-Identifier: GPL-3.0-or-later
// What both editor hosts (Win32 under wine, X11 under Xvfb) check the same
// way: the edits of one gesture, the edits of a preset, where a panel
// element is at a scale, and the orders in which hosts tell a view its size
// and scale (the platform-free view takes them too).
#pragma once

#include "editor/edit_recorder.h"
#include "panel/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Testing {

// The edits for one tag form one begin ... end with performs between, each
// found by the controller already holding its value, the last one `last`.
inline void expectOneEdit(const EditRecorder& host, Steinberg::Vst::ParamID tag, double last)
{
    const std::vector<EditEvent> edits = host.edits();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(describe(edits.front()), "begin " + std::to_string(tag));
    EXPECT_EQ(describe(edits.back()), "end " + std::to_string(tag));
    EXPECT_EQ(host.count(EditEvent::Begin), 1);
    EXPECT_EQ(host.count(EditEvent::End), 1);
    for (std::size_t i = 1; i + 1 < edits.size(); ++i) {
        EXPECT_EQ(describe(edits[i]), "perform " + std::to_string(tag));
        EXPECT_EQ(edits[i].controllerValue, edits[i].value);
    }
    EXPECT_NEAR(edits[edits.size() - 2].value, last, 1e-9);
}

// A preset key's edits as the host sees them: eleven begin, perform, end
// in tag order.
inline std::vector<std::string> presetEdits()
{
    std::vector<std::string> expected;
    for (int tag = 0; tag < kNumParams; ++tag) {
        const std::string t = std::to_string(tag);
        expected.insert(expected.end(), {"begin " + t, "perform " + t, "end " + t});
    }
    return expected;
}

// The centre of a panel element's hit area, in device pixels at a scale.
inline Panel::Point centreAt(Panel::Area area, int index, double scale)
{
    const Panel::Point c = Panel::element(area, index).hit.centre();
    return {static_cast<int>(c.x * scale), static_cast<int>(c.y * scale)};
}

// A host's calls about a view's size, in the order it makes them: getSize
// (and its window made at that size), the content scale factor, setFrame,
// attached.
enum class HostCall { GetSize, Factor, Frame, Attach };

struct SizeOrder {
    const char* what;
    std::vector<HostCall> calls;
    std::optional<double> factor;  // what Factor sends
    double display;                // the display scale of the host's window
    int width, height;             // where the host's window, the view and the view's window end
    int resizes;                   // resizeView calls on the way
};

// Hosts' orders, as real ones make them. The SDK's editor host on Windows
// sends the factor after getSize and before setFrame and attached.
inline std::vector<SizeOrder> sizeOrders()
{
    using enum HostCall;
    return {
        {"scale 1 throughout", {GetSize, Frame, Attach}, std::nullopt, 1, 900, 560, 0},
        {"factor before getSize", {Factor, GetSize, Frame, Attach}, 1.5, 1, 1350, 840, 0},
        {"factor after getSize", {GetSize, Factor, Frame, Attach}, 1.5, 1, 1350, 840, 1},
        {"factor once attached", {GetSize, Frame, Attach, Factor}, 2, 1, 1800, 1120, 1},
        {"frame after attached", {GetSize, Factor, Attach, Frame}, 1.5, 1, 1350, 840, 1},
        {"factor between attached and the frame", {GetSize, Attach, Factor, Frame}, 2, 1, 1800, 1120, 1},
        {"display DPI, no factor", {GetSize, Frame, Attach}, std::nullopt, 1.5, 1350, 840, 1},
        {"display DPI, frame after attached", {GetSize, Attach, Frame}, std::nullopt, 1.5, 1350, 840, 1},
        {"display DPI and a host factor", {GetSize, Factor, Frame, Attach}, 2, 1.5, 1800, 1120, 1},
        {"display DPI and a factor of 1", {GetSize, Factor, Frame, Attach}, 1, 1.5, 1350, 840, 1},
    };
}

// The orders an X11 host can make: the view attaches only once a frame
// offers the host's run loop, and X tells it no display scale.
inline bool x11CanTake(const SizeOrder& order)
{
    const auto& calls = order.calls;
    const auto at = [&](HostCall call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    return order.display == 1 && at(HostCall::Frame) < at(HostCall::Attach);
}

}  // namespace Sorvik::Testing
