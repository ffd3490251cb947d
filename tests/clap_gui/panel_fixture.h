// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel's tests do alike on every platform: an instance of the
// built Sorvik.clap, active and processing, with its gui extension; the
// host's blocks and flushes, recording the plug-in's output events; the
// values the host reads, as a full paint of the panel should show them.
#pragma once

#include "gui_host.h"

#include "clap_host/clap_instance.h"
#include "clap_host/clap_module.h"
#include "params/params.h"

#include "clap/ext/gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Sorvik::ClapGui {

// The built Sorvik.clap, opened once for the whole run.
const ClapHost::ClapModule& clapModule();

using Lines = std::vector<std::string>;

// A table value as CLAP offers it: a stepped parameter's step index.
double clapValueOf(std::uint32_t tag, double normalized);

// A value the panel shows before the host has it.
struct Held {
    std::uint32_t tag = kNumParams;
    double value = 0.0;
};

struct PanelFixture : ::testing::Test {
    void SetUp() override;
    // The instance goes, and its timer with it.
    void TearDown() override;
    // A new instance in place of the last, active and processing, for a
    // host that offers other extensions now.
    void makeInstance();

    const clap_plugin_t* plugin() const { return instance->plugin(); }

    // One block of 64 frames with the events, and what the plug-in sent.
    Lines block(ClapHost::InputEvents* events = nullptr);
    // A flush with the events, and what the plug-in sent.
    Lines flush(ClapHost::InputEvents* events = nullptr);
    // Through a block while processing, a flush while not.
    Lines take(bool processing, ClapHost::InputEvents* events = nullptr)
    {
        return processing ? block(events) : flush(events);
    }
    // Neither active nor processing.
    void stopAudio();

    // The host's value of a parameter (or the meter), normalized.
    double normalized(std::uint32_t tag);
    // What the panel should show: the host's values but for one it holds.
    ParamValues shownValues(Held held = {});

    std::unique_ptr<ClapHost::ClapInstance> instance;
    const clap_plugin_gui_t* gui = nullptr;
    ClapHost::OutputEvents out;
};

}  // namespace Sorvik::ClapGui
