// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP 1.2 extensions a host finds, under the ids it asks with (the
// stable ones and the draft ids of hosts of the 1.1 era, written here from
// CLAP's published interface), and the remote-control pages.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "clap_host/twin_run.h"
#include "params/params.h"

#include "clap_adapter/clap_1_2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace Sorvik::ClapHost {
namespace {

// One extension's ids. The stable one must be found, and the draft, where there is one, must lead
// to the same table.
struct ExtensionIds {
    const char* stable;
    const char* draft;  // null: none
};

// The draft ids are written out because they follow no single pattern: the context menu's draft
// has another number than its stable id, and audio-ports-activation puts the word "draft" after
// the slash.
const ExtensionIds offered[] = {
    {"clap.remote-controls/2", "clap.remote-controls.draft/2"},
    {"clap.context-menu/1", "clap.context-menu.draft/0"},
    {"clap.param-indication/4", "clap.param-indication.draft/4"},
    {"clap.preset-load/2", "clap.preset-load.draft/2"},
    {"clap.audio-ports-activation/2", "clap.audio-ports-activation/draft-2"},
    {"clap.tail", nullptr},
    {"clap.render", nullptr},
    {"clap.state-context/2", nullptr},
    {"clap.note-name", nullptr},
};

TEST(ClapExtensions, FoundUnderTheStableAndTheDraftIdAlike)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    for (const ExtensionIds& ids : offered) {
        SCOPED_TRACE(ids.stable);
        const void* stable = instance.plugin()->get_extension(instance.plugin(), ids.stable);
        EXPECT_NE(stable, nullptr);
        if (ids.draft) {
            // The same pointer, not just one that is not null, so a host of either era calls the
            // same functions.
            EXPECT_EQ(instance.plugin()->get_extension(instance.plugin(), ids.draft), stable);
        }
    }
#ifdef _WIN32
    // File descriptors belong to the event loops of POSIX systems, so a Windows build must not
    // offer this and the others must.
    EXPECT_EQ(instance.plugin()->get_extension(instance.plugin(), "clap.posix-fd-support"), nullptr);
#else
    EXPECT_NE(instance.plugin()->get_extension(instance.plugin(), "clap.posix-fd-support"), nullptr);
#endif
}

// Pages of eight slots over the parameters the host lists, each on one page
// at most, and every automatable parameter on one.
TEST(ClapRemoteControls, PagesNameTheParametersTheHostLists)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* pages = instance.extension<clap_plugin_remote_controls_t>("clap.remote-controls/2");
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ASSERT_TRUE(pages && params);
    std::set<clap_id> listed;
    for (std::uint32_t i = 0; i < params->count(instance.plugin()); ++i) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(instance.plugin(), i, &info));
        // The filter leaves the meter out, since its flags are only read-only and hidden; a page
        // that named it would fail below.
        if (info.flags & CLAP_PARAM_IS_AUTOMATABLE)
            listed.insert(info.id);
    }

    const std::uint32_t count = pages->count(instance.plugin());
    // Two at least, because pages 0 and 1 are read by index further down.
    ASSERT_GE(count, 2u);
    std::set<clap_id> onPages, pageIds;
    std::vector<std::string> names;
    for (std::uint32_t p = 0; p < count; ++p) {
        clap_remote_controls_page_t page{};
        ASSERT_TRUE(pages->get(instance.plugin(), p, &page));
        SCOPED_TRACE(page.page_name);
        names.emplace_back(page.page_name);
        // insert() reports false in `second` when the id was already in the set, so the first
        // repeated page id fails.
        EXPECT_TRUE(pageIds.insert(page.page_id).second) << "page ids differ";
        EXPECT_STRNE(page.section_name, "");
        EXPECT_FALSE(page.is_for_preset);
        for (const clap_id id : page.param_ids) {
            // CLAP's mark for an empty slot, which may occur any number of times and so must not
            // reach the check for duplicates.
            if (id == CLAP_INVALID_ID)
                continue;
            EXPECT_TRUE(listed.count(id)) << "slot " << id << " is no parameter";
            EXPECT_TRUE(onPages.insert(id).second) << id << " on two pages";
        }
    }
    // The loop has shown that the slots hold only listed ids and none twice; equality adds that
    // none was left out.
    EXPECT_EQ(onPages, listed) << "every automatable parameter has a slot";
    clap_remote_controls_page_t beyond{};
    // `count` is the first index past the end. The next call has a valid index and nowhere to
    // write, and must be refused without a crash.
    EXPECT_FALSE(pages->get(instance.plugin(), count, &beyond));
    EXPECT_FALSE(pages->get(instance.plugin(), 0, nullptr));

    // The first two pages as a controller shows them: the panel's names, in
    // the knobs' order.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Motion");
    EXPECT_EQ(names[1], "Shape");
    clap_remote_controls_page_t motion{}, shape{};
    ASSERT_TRUE(pages->get(instance.plugin(), 0, &motion));
    ASSERT_TRUE(pages->get(instance.plugin(), 1, &shape));
    // Empty slots become "-" before specOf is asked, as CLAP_INVALID_ID is no tag it could look
    // up.
    const auto nameOf = [&](clap_id id) -> std::string { return id == CLAP_INVALID_ID ? "-" : specOf(id).name; };
    std::vector<std::string> motionNames, shapeNames;
    for (std::size_t k = 0; k < 8; ++k) {
        motionNames.push_back(nameOf(motion.param_ids[k]));
        shapeNames.push_back(nameOf(shape.param_ids[k]));
    }
    EXPECT_EQ(motionNames[0], "Rate");
    EXPECT_EQ(motionNames[1], "Depth");
    EXPECT_EQ(motionNames[2], "Smooth");
    EXPECT_EQ(motionNames[4], "Phase");
    EXPECT_EQ(motionNames[5], "Pan");
    EXPECT_EQ(motionNames[6], "Mix");
    EXPECT_EQ(motionNames[7], "Width");
    EXPECT_EQ(shapeNames[0], "Mode");
    EXPECT_EQ(shapeNames[1], "Waveform");
    EXPECT_EQ(shapeNames[2], "Sync");
    EXPECT_EQ(shapeNames[3], "Note");
    EXPECT_EQ(shapeNames[4], "Retrigger");
    EXPECT_EQ(shapeNames[5], "Stereo");
    EXPECT_EQ(shapeNames[6], "Contour");
    EXPECT_EQ(shapeNames[7], "Slew");
}

// A host's menu builder that writes down what it is given: "entry LABEL:ID",
// "check [x] LABEL:ID", "-"; with or without check entries and separators.
struct RecordingBuilder {
    // Cleared, this makes the builder a host with plain entries only: it refuses check entries and
    // separators and says so when asked what it supports.
    bool checks = true;
    std::vector<std::string> lines;
    // The table's context points back at this object, so a builder must stay where it was made: a
    // copy's callbacks would still write to the first one's lines.
    clap_context_menu_builder_t table{
        this,
        [](const clap_context_menu_builder_t* b, clap_context_menu_item_kind_t kind, const void* data) {
            auto& self = *static_cast<RecordingBuilder*>(b->ctx);
            if (kind == CLAP_CONTEXT_MENU_ITEM_ENTRY) {
                const auto& e = *static_cast<const clap_context_menu_entry_t*>(data);
                self.lines.push_back(std::string("entry ") + e.label + ":" + std::to_string(e.action_id));
            } else if (kind == CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY && self.checks) {
                const auto& e = *static_cast<const clap_context_menu_check_entry_t*>(data);
                self.lines.push_back(std::string("check ") + (e.is_checked ? "[x] " : "[ ] ") + e.label + ":" +
                                     std::to_string(e.action_id));
            } else if (kind == CLAP_CONTEXT_MENU_ITEM_SEPARATOR && self.checks) {
                self.lines.push_back("-");
            } else {
                // Refused items are not written down, so they show only as lines missing from the
                // record.
                return false;
            }
            return true;
        },
        [](const clap_context_menu_builder_t* b, clap_context_menu_item_kind_t kind) {
            // The plug-in can ask this before it adds an item. It is how the builder without
            // checks gets plain entries in place of check entries.
            return kind == CLAP_CONTEXT_MENU_ITEM_ENTRY || static_cast<RecordingBuilder*>(b->ctx)->checks;
        },
    };
};

// A parameter's menu at the value the host set, with and without check
// marks; an entry performed is one gesture the host receives at its next
// flush; the plug-in as a whole and the meter have no entries.
TEST(ClapContextMenu, AParametersEntriesBuiltAndOnePerformed)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* menu = instance.extension<clap_plugin_context_menu_t>("clap.context-menu/1");
    ASSERT_TRUE(menu);
    OutputEvents out;
    instance.recordOutput(&out);
    InputEvents set;
    // The menu marks the current value, so the parameter is moved first and the flush delivers the
    // change before populate() is called.
    set.value(Waveform, 0, 1.0);  // Saw up, as CLAP's step index
    instance.flush(set);

    const clap_context_menu_target_t waveform{CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, Waveform};
    RecordingBuilder full, plain;
    plain.checks = false;
    ASSERT_TRUE(menu->populate(instance.plugin(), &waveform, &full.table));
    ASSERT_TRUE(menu->populate(instance.plugin(), &waveform, &plain.table));
    // Action 0 restores the default, and each choice has its step index plus one: Saw up is index
    // 1, so it has id 2 and the mark.
    EXPECT_EQ(full.lines,
              (std::vector<std::string>{"entry Set to default:0", "-", "check [ ] Triangle:1", "check [x] Saw up:2",
                                        "check [ ] Saw down:3", "check [ ] Square:4"}));
    // The same actions under the same ids. Without check marks the current value cannot be seen,
    // and the separator is gone.
    EXPECT_EQ(plain.lines, (std::vector<std::string>{"entry Set to default:0", "entry Triangle:1", "entry Saw up:2",
                                                     "entry Saw down:3", "entry Square:4"}));

    for (const clap_context_menu_target_t& none :
         {clap_context_menu_target_t{CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0},
          clap_context_menu_target_t{CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, ControlMeter}}) {
        RecordingBuilder b;
        // Having nothing to add is a success with an empty menu. Performing is not: even action 0,
        // which resets a parameter, has nothing to act on here.
        EXPECT_TRUE(menu->populate(instance.plugin(), &none, &b.table));
        EXPECT_TRUE(b.lines.empty()) << none.kind << " " << none.id;
        EXPECT_FALSE(menu->perform(instance.plugin(), &none, 0));
    }
    RecordingBuilder global;
    // A null target is taken like the global one.
    EXPECT_TRUE(menu->populate(instance.plugin(), nullptr, &global.table));
    EXPECT_TRUE(global.lines.empty());

    // Drops whatever the first flush recorded, so the lines compared below come from the performed
    // action alone.
    out.clear();
    // Action 3 is step index 2, the value expected below. The ids end at 4, so 5 is the first that
    // must be refused.
    ASSERT_TRUE(menu->perform(instance.plugin(), &waveform, 3));  // Saw down
    EXPECT_FALSE(menu->perform(instance.plugin(), &waveform, 5)) << "no such entry";
    InputEvents none;
    // It carries no events; it is there to give the plug-in an output queue through which the
    // gesture can reach the host.
    instance.flush(none);
    // Exactly one begin, value and end in that order, so the refused action has left nothing
    // behind.
    EXPECT_EQ(out.lines, (std::vector<std::string>{"begin 8", "value 8", "end 8"}));
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.values[0].value, 2.0);
    EXPECT_EQ(instance.value(Waveform), 2.0);
}

// The VST 3 processor's tail, one second at the host's rate; offline the
// same as in real time.
TEST(ClapTailAndRender, OneSecondsTailAndNothingChangesOffline)
{
    for (const double rate : {44100.0, 96000.0}) {
        ClapInstance instance(clapModule());
        // The tail is counted in frames and depends on the rate, so it is read after activation,
        // from a new instance for each rate.
        ASSERT_TRUE(instance.plugin() && instance.activate(rate));
        const auto* tail = instance.extension<clap_plugin_tail_t>("clap.tail");
        ASSERT_TRUE(tail);
        // One second is as many frames as the rate: 44100 at the first, 96000 at the second.
        EXPECT_EQ(tail->get(instance.plugin()), static_cast<std::uint32_t>(rate));
    }
    ClapInstance instance(clapModule());
    const auto* render = instance.extension<clap_plugin_render_t>("clap.render");
    ASSERT_TRUE(render);
    EXPECT_FALSE(render->has_hard_realtime_requirement(instance.plugin()));
    EXPECT_TRUE(render->set(instance.plugin(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE(render->set(instance.plugin(), CLAP_RENDER_REALTIME));
    // CLAP knows two render modes, and 7 is neither, so it must be refused.
    EXPECT_FALSE(render->set(instance.plugin(), 7));
}

// The Trigger port's notes have one name for every key and channel.
TEST(ClapNoteName, EveryTriggerNoteIsTrigger)
{
    ClapInstance instance(clapModule());
    const auto* names = instance.extension<clap_plugin_note_name_t>("clap.note-name");
    ASSERT_TRUE(names);
    ASSERT_EQ(names->count(instance.plugin()), 1u);
    clap_note_name_t name{};
    ASSERT_TRUE(names->get(instance.plugin(), 0, &name));
    EXPECT_STREQ(name.name, "Trigger");
    EXPECT_EQ(name.port, 0);
    // In CLAP -1 stands for every key, and likewise for every channel below, which is how a single
    // entry names all the notes of port 0.
    EXPECT_EQ(name.key, -1);
    EXPECT_EQ(name.channel, -1);
    EXPECT_FALSE(names->get(instance.plugin(), 1, &name));
}

// The side-chain switched off while deactivated is read as absent: in
// External mode the output is that of a host that hands over no side-chain
// at all, whatever signal its buffer holds. The main ports stay on.
TEST(ClapPortsActivation, TheSideChainSwitchedOffIsAbsent)
{
    // Runs one block in a new instance and returns its left output. The checks inside are EXPECTs
    // because GoogleTest's ASSERTs return without a value, which a lambda returning a vector does
    // not allow.
    const auto run = [](bool switchedOff, bool withSide) {
        ClapInstance instance(clapModule());
        const auto* ports = instance.extension<clap_plugin_audio_ports_activation_t>("clap.audio-ports-activation/2");
        EXPECT_TRUE(ports);
        EXPECT_FALSE(ports->can_activate_while_processing(instance.plugin()));
        EXPECT_FALSE(ports->set_active(instance.plugin(), true, 0, false, 32)) << "the main input stays";
        EXPECT_FALSE(ports->set_active(instance.plugin(), false, 0, false, 32)) << "the main output stays";
        EXPECT_FALSE(ports->set_active(instance.plugin(), true, 2, true, 32)) << "no such port";
        if (switchedOff) {
            // It has to come before activate(): the plug-in says it cannot switch ports while
            // processing, and the same call made after activation is expected to fail.
            EXPECT_TRUE(ports->set_active(instance.plugin(), true, 1, false, 32));
        }
        EXPECT_TRUE(instance.activate(48000.0) && instance.start());
        EXPECT_FALSE(ports->set_active(instance.plugin(), true, 1, true, 32)) << "not while active";
        InputEvents events;
        // At frame 0, so the whole block is rendered in External mode.
        events.value(Mode, 0, 2.0);  // External
        BlockAudio<float> audio;
        for (int i = 0; i < 512; ++i) {
            audio.inL.push_back(static_cast<float>(inputAt(i, 0)));
            audio.inR.push_back(static_cast<float>(inputAt(i, 1)));
            // Left empty otherwise, and process() then hands over the main input alone, which is
            // the host without a side-chain that the others are compared with.
            if (withSide)
                audio.side.push_back(static_cast<float>(inputAt(i, 2)));
        }
        // The output's size sets the block's length, so it must be given its 512 frames before
        // process() is called.
        audio.outL.assign(512, 0.0f);
        audio.outR.assign(512, 0.0f);
        instance.process(audio, &events);
        return audio.outL;
    };
    // Compared sample for sample: a signal is in the buffer of the first run, and the switched-off
    // port must keep every trace of it out.
    EXPECT_EQ(run(true, true), run(false, false)) << "off: as if there were none";
    // Gives the line above its meaning: if the side-chain had no effect in this mode, the first
    // comparison would hold even with the switch ignored.
    EXPECT_NE(run(false, true), run(false, false)) << "on: the side-chain moves the position";
}

}  // namespace
}  // namespace Sorvik::ClapHost
