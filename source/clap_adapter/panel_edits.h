// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's component handler under CLAP: the panel's edits (begin,
// value, end) go into the queue that the next block or flush hands to the
// host, and the host is asked for that flush; the appearance, a setting of
// the controller alone, marks the host's project as changed. It also tells
// which parameters the panel holds for now: one in a gesture, or with an
// edit the audio side has not taken yet, keeps the panel's value rather
// than the host's. A right-click on the panel pops up the host's context
// menu (host_menu.h).
#pragma once

#include "clap_adapter/edit_queue.h"
#include "params/params.h"

#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/host.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Sorvik::Clap {

class PanelEdits final : public Steinberg::Vst::IComponentHandler,
                         public Steinberg::Vst::IComponentHandler2,
                         public Steinberg::Vst::IComponentHandler3 {
public:
    explicit PanelEdits(EditQueue& edits) : queue(edits) {}
    void attach(const clap_host_t* host);

    // Main thread: whether the host's value of `tag` should be shown, given
    // the serial of the last edit the audio side has handed on.
    bool followsHost(std::uint32_t tag, std::uint64_t handedOn) const
    {
        return open[tag] == 0 && lastSerial[tag] <= handedOn;
    }

    // Main thread: the serial of the last edit queued.
    std::uint64_t lastQueued() const { return serial; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID tag,
                                              Steinberg::Vst::ParamValue normalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kNotImplemented; }

    // Null where the host pops up no menu.
    Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView* view,
                                                               const Steinberg::Vst::ParamID* tag) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override;
    // Owned by the plug-in, which takes it from the controller first.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    // Queues the edit and asks the host to take it; false when it did not fit.
    bool send(PanelEdit::Kind kind, std::uint32_t tag, double value = 0.0);

    EditQueue& queue;
    const clap_host_t* host = nullptr;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_state_t* hostState = nullptr;
    std::uint64_t serial = 0;
    std::array<int, kNumParams> open{};
    std::array<std::uint64_t, kNumParams> lastSerial{};
};

}  // namespace Sorvik::Clap
