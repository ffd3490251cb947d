// SPDX-License-Identifier: GPL-3.0-or-later
// The context-menu extension: Sorvik's entries for a parameter's menu
// (panel/control_menu.h) in the host's builder, at the value the host has,
// and an entry chosen as one whole edit, which reaches the host as the
// panel's edits do. The whole plug-in has no entries of its own.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/plugin.h"
#include "panel/control_menu.h"

#include <cassert>
#include <cstring>

namespace Sorvik::Clap {

namespace {

bool add(const clap_context_menu_builder_t& builder, const Panel::MenuEntry& entry)
{
    using Kind = Panel::MenuEntry::Kind;
    const auto supports = [&](clap_context_menu_item_kind_t kind) {
        return !builder.supports || builder.supports(&builder, kind);
    };
    if (entry.kind == Kind::Separator)
        return !supports(CLAP_CONTEXT_MENU_ITEM_SEPARATOR) ||
               builder.add_item(&builder, CLAP_CONTEXT_MENU_ITEM_SEPARATOR, nullptr);
    // A builder without check marks shows a value as a plain entry.
    if (entry.kind == Kind::Check && supports(CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY)) {
        const clap_context_menu_check_entry_t item{entry.label, true, entry.checked, entry.action};
        return builder.add_item(&builder, CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY, &item);
    }
    const clap_context_menu_entry_t item{entry.label, true, entry.action};
    return builder.add_item(&builder, CLAP_CONTEXT_MENU_ITEM_ENTRY, &item);
}

bool isParameter(const clap_context_menu_target_t* target)
{
    return target && target->kind == CLAP_CONTEXT_MENU_TARGET_KIND_PARAM && isTableTag(target->id);
}

const clap_plugin_context_menu_t table{
    [](const clap_plugin_t* p, const clap_context_menu_target_t* target, const clap_context_menu_builder_t* builder) {
        if (!builder || !builder->add_item)
            return false;
        if (!isParameter(target))
            return true;
        for (const Panel::MenuEntry& entry : Plugin::of(p).menuEntries(target->id))
            if (!add(*builder, entry))
                return false;
        return true;
    },
    [](const clap_plugin_t* p, const clap_context_menu_target_t* target, clap_id action) {
        return isParameter(target) && Plugin::of(p).performMenuAction(target->id, action);
    },
};

}  // namespace

std::vector<Panel::MenuEntry> Plugin::menuEntries(std::uint32_t tag) const
{
    assert(threads.main());
    return Panel::menuEntries(tag, base.current()[tag]);
}

bool Plugin::performMenuAction(std::uint32_t tag, std::uint32_t action)
{
    assert(threads.main());
    const std::optional<double> value = Panel::actionValue(tag, action);
    if (!value)
        return false;
    controller->beginEdit(tag);
    controller->setParamNormalized(tag, *value);
    controller->performEdit(tag, *value);
    controller->endEdit(tag);
    return true;
}

// The draft id's interface is the same.
const void* contextMenuExtension(const char* id)
{
    return std::strcmp(id, CLAP_EXT_CONTEXT_MENU) == 0 || std::strcmp(id, CLAP_EXT_CONTEXT_MENU_COMPAT) == 0 ? &table
                                                                                                             : nullptr;
}

}  // namespace Sorvik::Clap
