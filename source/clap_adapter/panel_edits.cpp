// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/panel_edits.h"

#include "clap_adapter/host_menu.h"

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
// Kept free for the end of every gesture that may be open, so that a full
// queue never leaves the host inside one.
constexpr std::size_t endsReserve = kNumParams;
}  // namespace

void PanelEdits::attach(const clap_host_t* h)
{
    host = h;
    if (!h || !h->get_extension)
        return;
    hostParams = static_cast<const clap_host_params_t*>(h->get_extension(h, CLAP_EXT_PARAMS));
    hostState = static_cast<const clap_host_state_t*>(h->get_extension(h, CLAP_EXT_STATE));
}

bool PanelEdits::send(PanelEdit::Kind kind, std::uint32_t tag, double value)
{
    const bool ending = kind == PanelEdit::Kind::End;
    if (!ending && !queue.hasRoom(endsReserve + 1))
        return false;
    if (!queue.push({kind, tag, value, ++serial}))
        return false;
    if (kind == PanelEdit::Kind::Value)
        lastSerial[tag] = serial;
    // Safe whether or not the host is processing: it then takes the edits
    // with the next block.
    if (hostParams && hostParams->request_flush)
        hostParams->request_flush(host);
    return true;
}

tresult PLUGIN_API PanelEdits::beginEdit(ParamID tag)
{
    if (!isTableTag(tag))
        return kInvalidArgument;
    // A begin that did not fit has no end to send either.
    if (open[tag] == 0 && !send(PanelEdit::Kind::Begin, tag))
        return kResultFalse;
    ++open[tag];
    return kResultOk;
}

tresult PLUGIN_API PanelEdits::performEdit(ParamID tag, ParamValue normalized)
{
    if (!isTableTag(tag))
        return kInvalidArgument;
    return send(PanelEdit::Kind::Value, tag, normalized) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API PanelEdits::endEdit(ParamID tag)
{
    if (!isTableTag(tag) || open[tag] == 0)
        return kInvalidArgument;
    if (--open[tag] == 0)
        send(PanelEdit::Kind::End, tag);
    return kResultOk;
}

// The controller changes no parameter list and no latency on its own.
tresult PLUGIN_API PanelEdits::restartComponent(int32 /*flags*/) { return kResultOk; }

tresult PLUGIN_API PanelEdits::setDirty(TBool state)
{
    if (state && hostState && hostState->mark_dirty)
        hostState->mark_dirty(host);
    return kResultOk;
}

IContextMenu* PLUGIN_API PanelEdits::createContextMenu(IPlugView*, const ParamID* tag)
{
    const clap_host_context_menu_t* menu = tag ? HostMenu::of(host) : nullptr;
    // The caller's reference.
    return menu ? new HostMenu(host, *menu, *tag) : nullptr;
}

tresult PLUGIN_API PanelEdits::queryInterface(const TUID wanted, void** obj)
{
    if (FUnknownPrivate::iidEqual(wanted, FUnknown::iid) || FUnknownPrivate::iidEqual(wanted, IComponentHandler::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(wanted, IComponentHandler2::iid)) {
        *obj = static_cast<IComponentHandler2*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(wanted, IComponentHandler3::iid)) {
        *obj = static_cast<IComponentHandler3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace Sorvik::Clap
