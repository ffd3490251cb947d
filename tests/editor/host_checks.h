// SPDX-License-Identifier: GPL-3.0-or-later
// What both editor hosts (Win32 under wine, X11 under Xvfb) check the same
// way: the edits of one gesture, the edits of a preset, and where a panel
// element is at a scale.
#pragma once

#include "editor/edit_recorder.h"
#include "panel/layout.h"

#include <gtest/gtest.h>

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

}  // namespace Sorvik::Testing
