// SPDX-License-Identifier: GPL-3.0-or-later
// The remote-controls extension: the pages of remote_pages.h. They are the
// same whatever the values (Note has a slot of its own beside Sync, so the
// Rate slot stays Rate at Tempo), so the host is never told of a change.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/remote_pages.h"

#include <cstring>

namespace Sorvik::Clap {

namespace {

void copyName(char (&out)[CLAP_NAME_SIZE], const char* name)
{
    std::strncpy(out, name, CLAP_NAME_SIZE - 1);
    out[CLAP_NAME_SIZE - 1] = '\0';
}

bool page(const clap_plugin_t*, std::uint32_t index, clap_remote_controls_page_t* out)
{
    if (!out || index >= remotePages.size())
        return false;
    const RemotePage& row = remotePages[index];
    *out = clap_remote_controls_page_t{};
    copyName(out->section_name, remoteSection);
    out->page_id = index;
    copyName(out->page_name, row.name);
    for (std::size_t slot = 0; slot < controlsOnAPage; ++slot)
        out->param_ids[slot] = row.tags[slot] == noControl ? CLAP_INVALID_ID : row.tags[slot];
    out->is_for_preset = false;
    return true;
}

const clap_plugin_remote_controls_t table{
    [](const clap_plugin_t*) { return static_cast<std::uint32_t>(remotePages.size()); },
    page,
};

}  // namespace

// The draft id's interface is the same.
const void* remoteControlsExtension(const char* id)
{
    return std::strcmp(id, CLAP_EXT_REMOTE_CONTROLS) == 0 || std::strcmp(id, CLAP_EXT_REMOTE_CONTROLS_COMPAT) == 0
               ? &table
               : nullptr;
}

}  // namespace Sorvik::Clap
