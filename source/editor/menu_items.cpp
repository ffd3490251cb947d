// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/menu_items.h"

#include "panel/control_menu.h"
#include "params/utf8.h"

#include "pluginterfaces/base/funknownimpl.h"

#include <utility>

namespace Sorvik::Editor {

using namespace Steinberg;

namespace {

// The host calls back with the item's tag, which is the entry's action.
class MenuTarget final : public U::Implements<U::Directly<Vst::IContextMenuTarget>> {
public:
    explicit MenuTarget(std::function<void(std::uint32_t)> perform_) : perform(std::move(perform_)) {}
    tresult PLUGIN_API executeMenuItem(int32 tag) override
    {
        if (tag < 0)
            return kInvalidArgument;
        perform(static_cast<std::uint32_t>(tag));
        return kResultOk;
    }

private:
    std::function<void(std::uint32_t)> perform;
};

Vst::IContextMenuItem itemOf(const Panel::MenuEntry& entry)
{
    Vst::IContextMenuItem item{};
    if (entry.label)
        utf8ToUtf16(entry.label, reinterpret_cast<char16_t*>(item.name), 128);
    item.tag = static_cast<int32>(entry.action);
    if (entry.kind == Panel::MenuEntry::Kind::Separator)
        item.flags = Vst::IContextMenuItem::kIsSeparator;
    else if (entry.checked)
        item.flags = Vst::IContextMenuItem::kIsChecked;
    return item;
}

}  // namespace

void addMenuItems(Vst::IContextMenu& menu, std::uint32_t tag, double normalized,
                  std::function<void(std::uint32_t)> perform)
{
    const std::vector<Panel::MenuEntry> entries = Panel::menuEntries(tag, normalized);
    if (entries.empty())
        return;
    const IPtr<MenuTarget> target = owned(new MenuTarget(std::move(perform)));
    // The host's entries come first; a line parts them from ours.
    if (menu.getItemCount() > 0)
        menu.addItem(itemOf({}), nullptr);
    for (const Panel::MenuEntry& entry : entries)
        menu.addItem(itemOf(entry), entry.kind == Panel::MenuEntry::Kind::Separator ? nullptr : target.get());
}

}  // namespace Sorvik::Editor
