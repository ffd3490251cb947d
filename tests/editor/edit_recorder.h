// SPDX-License-Identifier: GPL-3.0-or-later
// A component handler that plays the host's side of the edit protocol and
// writes down what reaches it, with the controller's own value at the moment
// of each performEdit (which shows that setParamNormalized came first). As a
// host with context menus (IComponentHandler3) it hands out menus that write
// down where they pop up and whether they are let go.
#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sorvik::Testing {

struct EditEvent {
    enum Kind { Begin, Perform, End, Dirty, Repaint, Capture, Release, Group, Menu, Popup };
    Kind kind;
    Steinberg::Vst::ParamID tag = 0;
    double value = 0;            // performEdit's value; setDirty's state
    double controllerValue = 0;  // the controller's value at performEdit
    int x = 0, y = 0;            // where a menu popped up
};

// "begin 1", "perform 1", "end 1", "dirty", "repaint", "capture", "release".
inline std::string describe(const EditEvent& e)
{
    switch (e.kind) {
    case EditEvent::Begin:
        return "begin " + std::to_string(e.tag);
    case EditEvent::Perform:
        return "perform " + std::to_string(e.tag);
    case EditEvent::End:
        return "end " + std::to_string(e.tag);
    case EditEvent::Dirty:
        return e.value != 0 ? "dirty" : "clean";
    case EditEvent::Repaint:
        return "repaint";
    case EditEvent::Capture:
        return "capture";
    case EditEvent::Release:
        return "release";
    case EditEvent::Group:
        return "group";
    case EditEvent::Menu:
        return "menu " + std::to_string(e.tag);
    case EditEvent::Popup:
        return "popup " + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    return "?";
}

inline std::vector<std::string> describe(const std::vector<EditEvent>& events)
{
    std::vector<std::string> out;
    for (const EditEvent& e : events)
        out.push_back(describe(e));
    return out;
}

// A host's context menu that writes its popup into the host's log and counts
// the references the plug-in holds.
class RecordingMenu final : public Steinberg::Vst::IContextMenu {
public:
    explicit RecordingMenu(std::vector<EditEvent>& log_) : log(log_) {}

    Steinberg::int32 PLUGIN_API getItemCount() override { return static_cast<Steinberg::int32>(items.size()); }
    Steinberg::tresult PLUGIN_API getItem(Steinberg::int32, Item&, Steinberg::Vst::IContextMenuTarget**) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API addItem(const Item& item, Steinberg::Vst::IContextMenuTarget* target) override
    {
        items.push_back({item, target});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API removeItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override
    {
        EditEvent e{EditEvent::Popup};
        e.x = x;
        e.y = y;
        log.push_back(e);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override
    {
        using namespace Steinberg;
        if (FUnknownPrivate::iidEqual(wanted, Vst::IContextMenu::iid) ||
            FUnknownPrivate::iidEqual(wanted, FUnknown::iid)) {
            addRef();
            *obj = static_cast<Vst::IContextMenu*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++references); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--references); }

    int references = 0;
    // What the plug-in added, each with its target (held as a host holds it).
    std::vector<std::pair<Item, Steinberg::IPtr<Steinberg::Vst::IContextMenuTarget>>> items;

private:
    std::vector<EditEvent>& log;
};

class EditRecorder : public Steinberg::Vst::IComponentHandler,
                     public Steinberg::Vst::IComponentHandler2,
                     public Steinberg::Vst::IComponentHandler3 {
public:
    // Whether the host offers context menus (IComponentHandler3).
    bool offersMenus = true;
    // The menus handed out; the plug-in must let go of each.
    std::vector<std::unique_ptr<RecordingMenu>> menus;
    // Called as a menu is asked for, where a real host's menu would take the
    // mouse.
    std::function<void()> onMenu;

    // The controller whose values performEdit is checked against; may be set
    // after construction.
    Steinberg::Vst::IEditController* controller = nullptr;
    std::vector<EditEvent> events;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        events.push_back({EditEvent::Begin, id});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        events.push_back({EditEvent::Perform, id, value, controller ? controller->getParamNormalized(id) : -1});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        events.push_back({EditEvent::End, id});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView*,
                                                               const Steinberg::Vst::ParamID* paramID) override
    {
        events.push_back({EditEvent::Menu, paramID ? *paramID : 0});
        if (onMenu)
            onMenu();
        menus.push_back(std::make_unique<RecordingMenu>(events));
        menus.back()->addRef();  // the caller's reference
        return menus.back().get();
    }

    // Menus the plug-in still holds.
    int menusHeld() const
    {
        int held = 0;
        for (const auto& menu : menus)
            held += menu->references;
        return held;
    }

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override
    {
        events.push_back({EditEvent::Dirty, 0, state ? 1.0 : 0.0});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API startGroupEdit() override
    {
        events.push_back({EditEvent::Group});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override
    {
        events.push_back({EditEvent::Group});
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        using namespace Steinberg;
        if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            *obj = static_cast<Vst::IComponentHandler*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler2::iid)) {
            *obj = static_cast<Vst::IComponentHandler2*>(this);
            return kResultOk;
        }
        if (offersMenus && FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler3::iid)) {
            *obj = static_cast<Vst::IComponentHandler3*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Lives on the test's stack and outlives the controller's reference.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Only the host-side edit calls, in order.
    std::vector<EditEvent> edits() const
    {
        std::vector<EditEvent> out;
        for (const EditEvent& e : events)
            if (e.kind == EditEvent::Begin || e.kind == EditEvent::Perform || e.kind == EditEvent::End)
                out.push_back(e);
        return out;
    }
    int count(EditEvent::Kind kind) const
    {
        int n = 0;
        for (const EditEvent& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
};

}  // namespace Sorvik::Testing
