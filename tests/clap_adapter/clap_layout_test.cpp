// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP 1.2 declarations of our own against CLAP's published C layout:
// each struct's size and every member's offset, as a C compiler lays out
// the published headers on both 64-bit targets (pointers and functions 8
// bytes, clap_id and uint32_t 4, bool 1). The figures are written here by
// hand from those headers, so a member added, dropped, moved or retyped
// in ours fails.
#include "clap_adapter/clap_1_2.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct Member {
    const char* name;
    std::size_t offset;
    std::size_t expected;
};

struct Layout {
    const char* name;
    std::size_t size;
    std::size_t expectedSize;
    std::vector<Member> members;
};

#define SORVIK_MEMBER(type, member, at) \
    Member { #member, offsetof(type, member), at }

std::vector<Layout> layouts()
{
    return {
        {"clap_color_t",
         sizeof(clap_color_t),
         4,
         {SORVIK_MEMBER(clap_color_t, alpha, 0), SORVIK_MEMBER(clap_color_t, red, 1),
          SORVIK_MEMBER(clap_color_t, green, 2), SORVIK_MEMBER(clap_color_t, blue, 3)}},
        {"clap_universal_plugin_id_t",
         sizeof(clap_universal_plugin_id_t),
         16,
         {SORVIK_MEMBER(clap_universal_plugin_id_t, abi, 0), SORVIK_MEMBER(clap_universal_plugin_id_t, id, 8)}},
        {"clap_plugin_posix_fd_support_t",
         sizeof(clap_plugin_posix_fd_support_t),
         8,
         {SORVIK_MEMBER(clap_plugin_posix_fd_support_t, on_fd, 0)}},
        {"clap_host_posix_fd_support_t",
         sizeof(clap_host_posix_fd_support_t),
         24,
         {SORVIK_MEMBER(clap_host_posix_fd_support_t, register_fd, 0),
          SORVIK_MEMBER(clap_host_posix_fd_support_t, modify_fd, 8),
          SORVIK_MEMBER(clap_host_posix_fd_support_t, unregister_fd, 16)}},
        {"clap_remote_controls_page_t",
         sizeof(clap_remote_controls_page_t),
         552,
         {SORVIK_MEMBER(clap_remote_controls_page_t, section_name, 0),
          SORVIK_MEMBER(clap_remote_controls_page_t, page_id, 256),
          SORVIK_MEMBER(clap_remote_controls_page_t, page_name, 260),
          SORVIK_MEMBER(clap_remote_controls_page_t, param_ids, 516),
          SORVIK_MEMBER(clap_remote_controls_page_t, is_for_preset, 548)}},
        {"clap_plugin_remote_controls_t",
         sizeof(clap_plugin_remote_controls_t),
         16,
         {SORVIK_MEMBER(clap_plugin_remote_controls_t, count, 0),
          SORVIK_MEMBER(clap_plugin_remote_controls_t, get, 8)}},
        {"clap_host_remote_controls_t",
         sizeof(clap_host_remote_controls_t),
         16,
         {SORVIK_MEMBER(clap_host_remote_controls_t, changed, 0),
          SORVIK_MEMBER(clap_host_remote_controls_t, suggest_page, 8)}},
        {"clap_context_menu_target_t",
         sizeof(clap_context_menu_target_t),
         8,
         {SORVIK_MEMBER(clap_context_menu_target_t, kind, 0), SORVIK_MEMBER(clap_context_menu_target_t, id, 4)}},
        {"clap_context_menu_entry_t",
         sizeof(clap_context_menu_entry_t),
         16,
         {SORVIK_MEMBER(clap_context_menu_entry_t, label, 0), SORVIK_MEMBER(clap_context_menu_entry_t, is_enabled, 8),
          SORVIK_MEMBER(clap_context_menu_entry_t, action_id, 12)}},
        {"clap_context_menu_check_entry_t",
         sizeof(clap_context_menu_check_entry_t),
         16,
         {SORVIK_MEMBER(clap_context_menu_check_entry_t, label, 0),
          SORVIK_MEMBER(clap_context_menu_check_entry_t, is_enabled, 8),
          SORVIK_MEMBER(clap_context_menu_check_entry_t, is_checked, 9),
          SORVIK_MEMBER(clap_context_menu_check_entry_t, action_id, 12)}},
        {"clap_context_menu_item_title_t",
         sizeof(clap_context_menu_item_title_t),
         16,
         {SORVIK_MEMBER(clap_context_menu_item_title_t, title, 0),
          SORVIK_MEMBER(clap_context_menu_item_title_t, is_enabled, 8)}},
        {"clap_context_menu_submenu_t",
         sizeof(clap_context_menu_submenu_t),
         16,
         {SORVIK_MEMBER(clap_context_menu_submenu_t, label, 0),
          SORVIK_MEMBER(clap_context_menu_submenu_t, is_enabled, 8)}},
        {"clap_context_menu_builder_t",
         sizeof(clap_context_menu_builder_t),
         24,
         {SORVIK_MEMBER(clap_context_menu_builder_t, ctx, 0), SORVIK_MEMBER(clap_context_menu_builder_t, add_item, 8),
          SORVIK_MEMBER(clap_context_menu_builder_t, supports, 16)}},
        {"clap_plugin_context_menu_t",
         sizeof(clap_plugin_context_menu_t),
         16,
         {SORVIK_MEMBER(clap_plugin_context_menu_t, populate, 0),
          SORVIK_MEMBER(clap_plugin_context_menu_t, perform, 8)}},
        {"clap_host_context_menu_t",
         sizeof(clap_host_context_menu_t),
         32,
         {SORVIK_MEMBER(clap_host_context_menu_t, populate, 0), SORVIK_MEMBER(clap_host_context_menu_t, perform, 8),
          SORVIK_MEMBER(clap_host_context_menu_t, can_popup, 16), SORVIK_MEMBER(clap_host_context_menu_t, popup, 24)}},
        {"clap_plugin_param_indication_t",
         sizeof(clap_plugin_param_indication_t),
         16,
         {SORVIK_MEMBER(clap_plugin_param_indication_t, set_mapping, 0),
          SORVIK_MEMBER(clap_plugin_param_indication_t, set_automation, 8)}},
        {"clap_plugin_preset_load_t",
         sizeof(clap_plugin_preset_load_t),
         8,
         {SORVIK_MEMBER(clap_plugin_preset_load_t, from_location, 0)}},
        {"clap_host_preset_load_t",
         sizeof(clap_host_preset_load_t),
         16,
         {SORVIK_MEMBER(clap_host_preset_load_t, on_error, 0), SORVIK_MEMBER(clap_host_preset_load_t, loaded, 8)}},
        {"clap_preset_discovery_metadata_receiver_t",
         sizeof(clap_preset_discovery_metadata_receiver_t),
         88,
         {SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, receiver_data, 0),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, on_error, 8),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, begin_preset, 16),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, add_plugin_id, 24),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, set_soundpack_id, 32),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, set_flags, 40),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, add_creator, 48),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, set_description, 56),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, set_timestamps, 64),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, add_feature, 72),
          SORVIK_MEMBER(clap_preset_discovery_metadata_receiver_t, add_extra_info, 80)}},
        {"clap_preset_discovery_filetype_t",
         sizeof(clap_preset_discovery_filetype_t),
         24,
         {SORVIK_MEMBER(clap_preset_discovery_filetype_t, name, 0),
          SORVIK_MEMBER(clap_preset_discovery_filetype_t, description, 8),
          SORVIK_MEMBER(clap_preset_discovery_filetype_t, file_extension, 16)}},
        {"clap_preset_discovery_location_t",
         sizeof(clap_preset_discovery_location_t),
         32,
         {SORVIK_MEMBER(clap_preset_discovery_location_t, flags, 0),
          SORVIK_MEMBER(clap_preset_discovery_location_t, name, 8),
          SORVIK_MEMBER(clap_preset_discovery_location_t, kind, 16),
          SORVIK_MEMBER(clap_preset_discovery_location_t, location, 24)}},
        {"clap_preset_discovery_soundpack_t",
         sizeof(clap_preset_discovery_soundpack_t),
         64,
         {SORVIK_MEMBER(clap_preset_discovery_soundpack_t, flags, 0),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, id, 8),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, name, 16),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, description, 24),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, homepage_url, 32),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, vendor, 40),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, image_path, 48),
          SORVIK_MEMBER(clap_preset_discovery_soundpack_t, release_timestamp, 56)}},
        {"clap_preset_discovery_provider_descriptor_t",
         sizeof(clap_preset_discovery_provider_descriptor_t),
         40,
         {SORVIK_MEMBER(clap_preset_discovery_provider_descriptor_t, clap_version, 0),
          SORVIK_MEMBER(clap_preset_discovery_provider_descriptor_t, id, 16),
          SORVIK_MEMBER(clap_preset_discovery_provider_descriptor_t, name, 24),
          SORVIK_MEMBER(clap_preset_discovery_provider_descriptor_t, vendor, 32)}},
        {"clap_preset_discovery_provider_t",
         sizeof(clap_preset_discovery_provider_t),
         48,
         {SORVIK_MEMBER(clap_preset_discovery_provider_t, desc, 0),
          SORVIK_MEMBER(clap_preset_discovery_provider_t, provider_data, 8),
          SORVIK_MEMBER(clap_preset_discovery_provider_t, init, 16),
          SORVIK_MEMBER(clap_preset_discovery_provider_t, destroy, 24),
          SORVIK_MEMBER(clap_preset_discovery_provider_t, get_metadata, 32),
          SORVIK_MEMBER(clap_preset_discovery_provider_t, get_extension, 40)}},
        {"clap_preset_discovery_indexer_t",
         sizeof(clap_preset_discovery_indexer_t),
         88,
         {SORVIK_MEMBER(clap_preset_discovery_indexer_t, clap_version, 0),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, name, 16),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, vendor, 24),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, url, 32),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, version, 40),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, indexer_data, 48),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, declare_filetype, 56),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, declare_location, 64),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, declare_soundpack, 72),
          SORVIK_MEMBER(clap_preset_discovery_indexer_t, get_extension, 80)}},
        {"clap_preset_discovery_factory_t",
         sizeof(clap_preset_discovery_factory_t),
         24,
         {SORVIK_MEMBER(clap_preset_discovery_factory_t, count, 0),
          SORVIK_MEMBER(clap_preset_discovery_factory_t, get_descriptor, 8),
          SORVIK_MEMBER(clap_preset_discovery_factory_t, create, 16)}},
        {"clap_plugin_tail_t", sizeof(clap_plugin_tail_t), 8, {SORVIK_MEMBER(clap_plugin_tail_t, get, 0)}},
        {"clap_host_tail_t", sizeof(clap_host_tail_t), 8, {SORVIK_MEMBER(clap_host_tail_t, changed, 0)}},
        {"clap_plugin_render_t",
         sizeof(clap_plugin_render_t),
         16,
         {SORVIK_MEMBER(clap_plugin_render_t, has_hard_realtime_requirement, 0),
          SORVIK_MEMBER(clap_plugin_render_t, set, 8)}},
        {"clap_plugin_state_context_t",
         sizeof(clap_plugin_state_context_t),
         16,
         {SORVIK_MEMBER(clap_plugin_state_context_t, save, 0), SORVIK_MEMBER(clap_plugin_state_context_t, load, 8)}},
        {"clap_plugin_audio_ports_activation_t",
         sizeof(clap_plugin_audio_ports_activation_t),
         16,
         {SORVIK_MEMBER(clap_plugin_audio_ports_activation_t, can_activate_while_processing, 0),
          SORVIK_MEMBER(clap_plugin_audio_ports_activation_t, set_active, 8)}},
        {"clap_note_name_t",
         sizeof(clap_note_name_t),
         262,
         {SORVIK_MEMBER(clap_note_name_t, name, 0), SORVIK_MEMBER(clap_note_name_t, port, 256),
          SORVIK_MEMBER(clap_note_name_t, key, 258), SORVIK_MEMBER(clap_note_name_t, channel, 260)}},
        {"clap_plugin_note_name_t",
         sizeof(clap_plugin_note_name_t),
         16,
         {SORVIK_MEMBER(clap_plugin_note_name_t, count, 0), SORVIK_MEMBER(clap_plugin_note_name_t, get, 8)}},
        {"clap_host_note_name_t", sizeof(clap_host_note_name_t), 8, {SORVIK_MEMBER(clap_host_note_name_t, changed, 0)}},
    };
}

#undef SORVIK_MEMBER

TEST(ClapLayout, EveryStructHasThePublishedSizeAndOffsets)
{
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(layout.size, layout.expectedSize);
        for (const Member& m : layout.members)
            EXPECT_EQ(m.offset, m.expected) << m.name;
    }
}

// The constants hosts and plug-ins exchange as numbers.
TEST(ClapLayout, TheConstantsHaveThePublishedValues)
{
    struct Constant {
        const char* name;
        long long value;
        long long expected;
    };
    const Constant constants[] = {
        {"CLAP_POSIX_FD_READ", CLAP_POSIX_FD_READ, 1},
        {"CLAP_POSIX_FD_WRITE", CLAP_POSIX_FD_WRITE, 2},
        {"CLAP_POSIX_FD_ERROR", CLAP_POSIX_FD_ERROR, 4},
        {"CLAP_REMOTE_CONTROLS_COUNT", CLAP_REMOTE_CONTROLS_COUNT, 8},
        {"CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL", CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0},
        {"CLAP_CONTEXT_MENU_TARGET_KIND_PARAM", CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 1},
        {"CLAP_CONTEXT_MENU_ITEM_ENTRY", CLAP_CONTEXT_MENU_ITEM_ENTRY, 0},
        {"CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY", CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY, 1},
        {"CLAP_CONTEXT_MENU_ITEM_SEPARATOR", CLAP_CONTEXT_MENU_ITEM_SEPARATOR, 2},
        {"CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU", CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU, 3},
        {"CLAP_CONTEXT_MENU_ITEM_END_SUBMENU", CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, 4},
        {"CLAP_CONTEXT_MENU_ITEM_TITLE", CLAP_CONTEXT_MENU_ITEM_TITLE, 5},
        {"CLAP_PARAM_INDICATION_AUTOMATION_NONE", CLAP_PARAM_INDICATION_AUTOMATION_NONE, 0},
        {"CLAP_PARAM_INDICATION_AUTOMATION_PRESENT", CLAP_PARAM_INDICATION_AUTOMATION_PRESENT, 1},
        {"CLAP_PARAM_INDICATION_AUTOMATION_PLAYING", CLAP_PARAM_INDICATION_AUTOMATION_PLAYING, 2},
        {"CLAP_PARAM_INDICATION_AUTOMATION_RECORDING", CLAP_PARAM_INDICATION_AUTOMATION_RECORDING, 3},
        {"CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING", CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING, 4},
        {"CLAP_PRESET_DISCOVERY_LOCATION_FILE", CLAP_PRESET_DISCOVERY_LOCATION_FILE, 0},
        {"CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, 1},
        {"CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT", CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, 1},
        {"CLAP_PRESET_DISCOVERY_IS_USER_CONTENT", CLAP_PRESET_DISCOVERY_IS_USER_CONTENT, 2},
        {"CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT", CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT, 4},
        {"CLAP_PRESET_DISCOVERY_IS_FAVORITE", CLAP_PRESET_DISCOVERY_IS_FAVORITE, 8},
        {"CLAP_TIMESTAMP_UNKNOWN", static_cast<long long>(CLAP_TIMESTAMP_UNKNOWN), 0},
        {"CLAP_RENDER_REALTIME", CLAP_RENDER_REALTIME, 0},
        {"CLAP_RENDER_OFFLINE", CLAP_RENDER_OFFLINE, 1},
        {"CLAP_STATE_CONTEXT_FOR_PRESET", CLAP_STATE_CONTEXT_FOR_PRESET, 1},
        {"CLAP_STATE_CONTEXT_FOR_DUPLICATE", CLAP_STATE_CONTEXT_FOR_DUPLICATE, 2},
        {"CLAP_STATE_CONTEXT_FOR_PROJECT", CLAP_STATE_CONTEXT_FOR_PROJECT, 3},
    };
    for (const Constant& c : constants)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
