// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of CLAP 1.2 the plug-in offers beyond the 1.1.1 headers Debian
// ships (dpf-source), which stay the home of everything they have: the
// extension ids (the stable ones and the draft ids hosts of the 1.1 era
// still ask for), the structs and the constants, in CLAP's own C layout.
// tests/clap_adapter/clap_layout_test.cpp pins every struct's size and
// member offsets on both platforms.
//
// The declarations below are written from CLAP's published interface
// (include/clap/ext/*.h, include/clap/factory/preset-discovery.h), which
// carries this notice:
//
//   MIT License
//
//   Copyright (c) 2021 Alexandre BIQUE
//
//   Permission is hereby granted, free of charge, to any person obtaining a
//   copy of this software and associated documentation files (the
//   "Software"), to deal in the Software without restriction, including
//   without limitation the rights to use, copy, modify, merge, publish,
//   distribute, sublicense, and/or sell copies of the Software, and to
//   permit persons to whom the Software is furnished to do so, subject to
//   the following conditions:
//
//   The above copyright notice and this permission notice shall be included
//   in all copies or substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
//   OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
//   MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
//   IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
//   CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
//   TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
//   SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
#pragma once

#include "clap/host.h"
#include "clap/plugin.h"
#include "clap/stream.h"
#include "clap/string-sizes.h"
#include "clap/version.h"

#include <cstdint>

// clang-format off
extern "C" {

// color.h
typedef struct clap_color {
   // Alpha comes first, unlike the common RGBA order, so opaque red is {255, 255, 0, 0}.
   uint8_t alpha;
   uint8_t red;
   uint8_t green;
   uint8_t blue;
} clap_color_t;

// timestamp.h
typedef uint64_t clap_timestamp_t;
// A zero-filled struct therefore reads as "date not known". Other values count seconds from the
// Unix epoch.
static const CLAP_CONSTEXPR clap_timestamp_t CLAP_TIMESTAMP_UNKNOWN = 0;

// universal-plugin-id.h
typedef struct clap_universal_plugin_id {
   // Says in which plug-in format `id` is to be read, "clap" for this one, so the same id text
   // under another abi names another plug-in.
   const char *abi;
   const char *id;
} clap_universal_plugin_id_t;

// ext/posix-fd-support.h
static CLAP_CONSTEXPR const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

// Bits to be combined: READ | WRITE is 3. They are CLAP's own and not poll(2)'s, which is why
// readyNow translates them in both directions.
enum {
   CLAP_POSIX_FD_READ = 1 << 0,
   CLAP_POSIX_FD_WRITE = 1 << 1,
   CLAP_POSIX_FD_ERROR = 1 << 2,
};
// The enum has no name and the interface carries a plain 32-bit integer, so the width does not
// hang on the compiler's choice and a combination of bits needs no cast.
typedef uint32_t clap_posix_fd_flags_t;

typedef struct clap_plugin_posix_fd_support {
   // `flags` is what happened, not what was asked for. A descriptor that stays ready is reported
   // again, so a watch for WRITE should be dropped with modify_fd once there is nothing left to
   // write.
   void(CLAP_ABI *on_fd)(const clap_plugin_t *plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

// The host's half. FdService::attach takes it up when all three pointers are set and otherwise
// leaves the descriptors to its own polling.
typedef struct clap_host_posix_fd_support {
   bool(CLAP_ABI *register_fd)(const clap_host_t *host, int fd, clap_posix_fd_flags_t flags);
   // `flags` replaces the earlier set instead of adding to it: going from READ to READ and WRITE
   // takes 3, not 2.
   bool(CLAP_ABI *modify_fd)(const clap_host_t *host, int fd, clap_posix_fd_flags_t flags);
   bool(CLAP_ABI *unregister_fd)(const clap_host_t *host, int fd);
} clap_host_posix_fd_support_t;

// ext/remote-controls.h
static CLAP_CONSTEXPR const char CLAP_EXT_REMOTE_CONTROLS[] = "clap.remote-controls/2";
// Ids are compared as whole strings, version suffix included, so an extension offered under both
// spellings needs a comparison with each.
static CLAP_CONSTEXPR const char CLAP_EXT_REMOTE_CONTROLS_COMPAT[] = "clap.remote-controls.draft/2";

// Sizes param_ids below and so belongs to the binary layout: another number would move
// is_for_preset and break the agreement with hosts.
enum { CLAP_REMOTE_CONTROLS_COUNT = 8 };

// The host owns this struct and the plug-in fills it in, names included. The texts are copied into
// the arrays, so no pointer to the plug-in's memory outlives the call.
typedef struct clap_remote_controls_page {
   // CLAP_NAME_SIZE counts the terminating zero, so a longer name has to be cut one byte short of
   // it.
   char    section_name[CLAP_NAME_SIZE];
   // Identifies the page itself, while get's page_index is just its present position. suggest_page
   // takes this id, so it should stay the same when pages are reordered.
   clap_id page_id;
   char    page_name[CLAP_NAME_SIZE];
   // A slot without a parameter holds CLAP_INVALID_ID. Zero will not do, as it can be a real
   // parameter's id.
   clap_id param_ids[CLAP_REMOTE_CONTROLS_COUNT];
   // True for a page that belongs to the loaded preset, false for one that belongs to the plug-in
   // as a whole.
   bool    is_for_preset;
} clap_remote_controls_page_t;

typedef struct clap_plugin_remote_controls {
   uint32_t(CLAP_ABI *count)(const clap_plugin_t *plugin);
   // page_index runs from 0 to count() - 1. After false the host has nothing to read in `page`.
   bool(CLAP_ABI *get)(const clap_plugin_t *plugin, uint32_t page_index, clap_remote_controls_page_t *page);
} clap_plugin_remote_controls_t;

typedef struct clap_host_remote_controls {
   // Tells the host that what it read through count and get is out of date and has to be read
   // again.
   void(CLAP_ABI *changed)(const clap_host_t *host);
   void(CLAP_ABI *suggest_page)(const clap_host_t *host, clap_id page_id);
} clap_host_remote_controls_t;

// ext/context-menu.h
static CLAP_CONSTEXPR const char CLAP_EXT_CONTEXT_MENU[] = "clap.context-menu/1";
// Kept as a separate string because its version number differs from the stable id's too (0 against
// 1); contextMenuExtension returns one table for both.
static CLAP_CONSTEXPR const char CLAP_EXT_CONTEXT_MENU_COMPAT[] = "clap.context-menu.draft/0";

enum {
   CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL = 0,
   CLAP_CONTEXT_MENU_TARGET_KIND_PARAM = 1,
};

// Says what was clicked. `id` has a meaning for the PARAM kind alone, so `kind` is tested first,
// as isParameter in context_menu.cpp does.
typedef struct clap_context_menu_target {
   uint32_t kind;
   clap_id  id;
} clap_context_menu_target_t;

// The numbers follow from the order, ENTRY 0 to TITLE 5, and are part of the interface: a value
// inserted in the middle would renumber those after it. The kind also fixes what add_item's
// item_data points to: the entry, check entry, submenu or title struct below, and null for
// SEPARATOR and END_SUBMENU.
enum {
   CLAP_CONTEXT_MENU_ITEM_ENTRY,
   CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY,
   CLAP_CONTEXT_MENU_ITEM_SEPARATOR,
   CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU,
   CLAP_CONTEXT_MENU_ITEM_END_SUBMENU,
   CLAP_CONTEXT_MENU_ITEM_TITLE,
};
typedef uint32_t clap_context_menu_item_kind_t;

typedef struct clap_context_menu_entry {
   const char *label;
   bool        is_enabled;
   // Comes back as perform's action_id when the user picks the entry, so it must tell the entries
   // of one menu apart.
   clap_id     action_id;
} clap_context_menu_entry_t;

// With 8-byte pointers this is 16 bytes with action_id at offset 12, exactly like the plain entry,
// as is_checked sits in what is padding there. Passing the wrong struct for a kind therefore shows
// up neither in size nor in the action.
typedef struct clap_context_menu_check_entry {
   const char *label;
   bool        is_enabled;
   bool        is_checked;
   clap_id     action_id;
} clap_context_menu_check_entry_t;

typedef struct clap_context_menu_item_title {
   const char *title;
   bool        is_enabled;
} clap_context_menu_item_title_t;

// Opens a nested level: the items added next go inside it until END_SUBMENU, so each begin needs
// its end.
typedef struct clap_context_menu_submenu {
   const char *label;
   bool        is_enabled;
} clap_context_menu_submenu_t;

typedef struct clap_context_menu_builder {
   // Belongs to whoever made the builder. The other side leaves it alone and passes the builder's
   // own pointer back as the first argument, which is how the functions find it.
   void *ctx;
   // item_data is untyped and read according to item_kind, so the two must match. False means the
   // item was not taken; the plug-in's populate then stops and returns false itself.
   bool(CLAP_ABI *add_item)(const struct clap_context_menu_builder *builder,
                            clap_context_menu_item_kind_t           item_kind,
                            const void                             *item_data);
   // Asked before an optional kind is added, so that the caller can leave it out or choose a
   // simpler one: add() in context_menu.cpp turns a check entry into a plain entry this way.
   bool(CLAP_ABI *supports)(const struct clap_context_menu_builder *builder,
                            clap_context_menu_item_kind_t           item_kind);
} clap_context_menu_builder_t;

typedef struct clap_plugin_context_menu {
   // Adding nothing is still a success: the plug-in returns true for a target that is not one of
   // its parameters and false for a missing builder or a refused item.
   bool(CLAP_ABI *populate)(const clap_plugin_t               *plugin,
                            const clap_context_menu_target_t  *target,
                            const clap_context_menu_builder_t *builder);
   // The target is passed again because an action id is read together with it: performMenuAction
   // looks up the value by parameter and action.
   bool(CLAP_ABI *perform)(const clap_plugin_t              *plugin,
                           const clap_context_menu_target_t *target,
                           clap_id                           action_id);
} clap_plugin_context_menu_t;

// The opposite direction, for a menu the plug-in draws itself: the host adds its items to the
// plug-in's builder, and the ids it gave them go back through the host's perform.
typedef struct clap_host_context_menu {
   bool(CLAP_ABI *populate)(const clap_host_t                 *host,
                            const clap_context_menu_target_t  *target,
                            const clap_context_menu_builder_t *builder);
   bool(CLAP_ABI *perform)(const clap_host_t                *host,
                           const clap_context_menu_target_t *target,
                           clap_id                           action_id);
   // Asked before popup, since a host may be unable to show a menu of its own.
   bool(CLAP_ABI *can_popup)(const clap_host_t *host);
   // x and y are relative to the plug-in's window when it is embedded in the host's, and absolute
   // otherwise, where screen_index comes in.
   bool(CLAP_ABI *popup)(const clap_host_t                *host,
                         const clap_context_menu_target_t *target,
                         int32_t                           screen_index,
                         int32_t                           x,
                         int32_t                           y);
} clap_host_context_menu_t;

// ext/param-indication.h
static CLAP_CONSTEXPR const char CLAP_EXT_PARAM_INDICATION[] = "clap.param-indication/4";
static CLAP_CONSTEXPR const char CLAP_EXT_PARAM_INDICATION_COMPAT[] = "clap.param-indication.draft/4";

// One state at a time, not bits: RECORDING is 3 but does not mean PRESENT together with PLAYING.
enum {
   CLAP_PARAM_INDICATION_AUTOMATION_NONE = 0,
   CLAP_PARAM_INDICATION_AUTOMATION_PRESENT = 1,
   CLAP_PARAM_INDICATION_AUTOMATION_PLAYING = 2,
   CLAP_PARAM_INDICATION_AUTOMATION_RECORDING = 3,
   CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING = 4,
};

typedef struct clap_plugin_param_indication {
   // has_mapping false takes the indication away. The colour and the texts are optional, so test
   // them for null before use.
   void(CLAP_ABI *set_mapping)(const clap_plugin_t *plugin,
                               clap_id              param_id,
                               bool                 has_mapping,
                               const clap_color_t  *color,
                               const char          *label,
                               const char          *description);
   // automation_state is one of the CLAP_PARAM_INDICATION_AUTOMATION values, and `color` may be
   // null here too.
   void(CLAP_ABI *set_automation)(const clap_plugin_t *plugin,
                                  clap_id              param_id,
                                  uint32_t             automation_state,
                                  const clap_color_t  *color);
} clap_plugin_param_indication_t;

// ext/preset-load.h
static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

typedef struct clap_plugin_preset_load {
   // location_kind decides how the rest is read. For FILE, `location` is a path and load_key picks
   // a preset inside it, null where the file holds just one; for PLUGIN, `location` is null and
   // load_key alone names the preset.
   bool(CLAP_ABI *from_location)(const clap_plugin_t *plugin,
                                 uint32_t             location_kind,
                                 const char          *location,
                                 const char          *load_key);
} clap_plugin_preset_load_t;

typedef struct clap_host_preset_load {
   // Repeats the location and key of the request, so the host can tell which load failed. os_error
   // is the system's error number where there is one.
   void(CLAP_ABI *on_error)(const clap_host_t *host,
                            uint32_t           location_kind,
                            const char        *location,
                            const char        *load_key,
                            int32_t            os_error,
                            const char        *msg);
   // The same three values as in the preset's metadata let the host mark the right entry in its
   // browser, also when the plug-in loaded the preset by itself.
   void(CLAP_ABI *loaded)(const clap_host_t *host,
                          uint32_t           location_kind,
                          const char        *location,
                          const char        *load_key);
} clap_host_preset_load_t;

// factory/preset-discovery.h
static const CLAP_CONSTEXPR char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
// The draft is written "/draft-2" here, not ".draft/2" as in the extension ids above, so the
// string cannot be derived from them by pattern.
static const CLAP_CONSTEXPR char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";

enum clap_preset_discovery_location_kind {
   CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
   CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
};

// Bits: factory content that is also a demo is 1 | 4 = 5.
enum clap_preset_discovery_flags {
   CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
   CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
   CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
   CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
};

// The host's receiver works as a sequence: begin_preset opens a preset, and the set and add calls
// after it describe that one until the next begin_preset.
typedef struct clap_preset_discovery_metadata_receiver {
   void *receiver_data;
   void(CLAP_ABI *on_error)(const struct clap_preset_discovery_metadata_receiver *receiver,
                            int32_t os_error, const char *error_message);
   // load_key is what from_location later gets to find this preset again, so it matters in a
   // container with several. False asks the provider to stop sending presets.
   bool(CLAP_ABI *begin_preset)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                const char *name, const char *load_key);
   // May be called more than once for a preset that suits several plug-ins.
   void(CLAP_ABI *add_plugin_id)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                 const clap_universal_plugin_id_t *plugin_id);
   // Refers to the `id` of a soundpack declared through the indexer.
   void(CLAP_ABI *set_soundpack_id)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                    const char *soundpack_id);
   // Without this call the preset takes the flags of the location it was found in.
   void(CLAP_ABI *set_flags)(const struct clap_preset_discovery_metadata_receiver *receiver, uint32_t flags);
   void(CLAP_ABI *add_creator)(const struct clap_preset_discovery_metadata_receiver *receiver,
                               const char *creator);
   void(CLAP_ABI *set_description)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                   const char *description);
   // Either time may be CLAP_TIMESTAMP_UNKNOWN.
   void(CLAP_ABI *set_timestamps)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                  clap_timestamp_t creation_time, clap_timestamp_t modification_time);
   void(CLAP_ABI *add_feature)(const struct clap_preset_discovery_metadata_receiver *receiver,
                               const char *feature);
   void(CLAP_ABI *add_extra_info)(const struct clap_preset_discovery_metadata_receiver *receiver,
                                  const char *key, const char *value);
} clap_preset_discovery_metadata_receiver_t;

typedef struct clap_preset_discovery_filetype {
   const char *name;
   const char *description;
   // Written without the dot. Null or empty matches files of whatever extension.
   const char *file_extension;
} clap_preset_discovery_filetype_t;

typedef struct clap_preset_discovery_location {
   uint32_t    flags;
   const char *name;
   // For PLUGIN, `location` below is null, as the presets are inside the module; for FILE it is a
   // path to a file or directory.
   uint32_t    kind;
   const char *location;
} clap_preset_discovery_location_t;

// With 8-byte pointers `flags` is followed by 4 bytes of padding: id is at offset 8,
// release_timestamp at 56, and the whole is 64 bytes.
typedef struct clap_preset_discovery_soundpack {
   uint32_t         flags;
   const char      *id;
   const char      *name;
   const char      *description;
   const char      *homepage_url;
   const char      *vendor;
   const char      *image_path;
   clap_timestamp_t release_timestamp;
} clap_preset_discovery_soundpack_t;

typedef struct clap_preset_discovery_provider_descriptor {
   // Three 32-bit numbers, 12 bytes, so with 8-byte pointers `id` starts at offset 16.
   clap_version_t clap_version;
   const char    *id;
   const char    *name;
   const char    *vendor;
} clap_preset_discovery_provider_descriptor_t;

// Made by the factory's create and used in this order: init, then get_metadata for the locations
// found, and destroy last.
typedef struct clap_preset_discovery_provider {
   const clap_preset_discovery_provider_descriptor_t *desc;
   void *provider_data;
   // The place to declare file types, locations and soundpacks to the indexer; create is too early
   // for that.
   bool(CLAP_ABI *init)(const struct clap_preset_discovery_provider *provider);
   void(CLAP_ABI *destroy)(const struct clap_preset_discovery_provider *provider);
   // Reads one location and reports what it holds through metadata_receiver, which may be several
   // presets for one file.
   bool(CLAP_ABI *get_metadata)(const struct clap_preset_discovery_provider     *provider,
                                uint32_t                                         location_kind,
                                const char                                      *location,
                                const clap_preset_discovery_metadata_receiver_t *metadata_receiver);
   const void *(CLAP_ABI *get_extension)(const struct clap_preset_discovery_provider *provider,
                                         const char                                  *extension_id);
} clap_preset_discovery_provider_t;

// The host's side of the indexing, handed to create. The provider has to keep the pointer, since
// init does not pass it again.
typedef struct clap_preset_discovery_indexer {
   clap_version_t clap_version;
   const char    *name;
   const char    *vendor;
   const char    *url;
   const char    *version;
   void          *indexer_data;
   bool(CLAP_ABI *declare_filetype)(const struct clap_preset_discovery_indexer *indexer,
                                    const clap_preset_discovery_filetype_t     *filetype);
   bool(CLAP_ABI *declare_location)(const struct clap_preset_discovery_indexer *indexer,
                                    const clap_preset_discovery_location_t     *location);
   bool(CLAP_ABI *declare_soundpack)(const struct clap_preset_discovery_indexer *indexer,
                                     const clap_preset_discovery_soundpack_t    *soundpack);
   const void *(CLAP_ABI *get_extension)(const struct clap_preset_discovery_indexer *indexer,
                                         const char                                 *extension_id);
} clap_preset_discovery_indexer_t;

typedef struct clap_preset_discovery_factory {
   uint32_t(CLAP_ABI *count)(const struct clap_preset_discovery_factory *factory);
   const clap_preset_discovery_provider_descriptor_t *(CLAP_ABI *get_descriptor)(
      const struct clap_preset_discovery_factory *factory, uint32_t index);
   // Takes the provider's id from its descriptor, not the index given to get_descriptor. Null
   // means that no provider was made.
   const clap_preset_discovery_provider_t *(CLAP_ABI *create)(
      const struct clap_preset_discovery_factory *factory,
      const clap_preset_discovery_indexer_t      *indexer,
      const char                                 *provider_id);
} clap_preset_discovery_factory_t;

// ext/tail.h
static CLAP_CONSTEXPR const char CLAP_EXT_TAIL[] = "clap.tail";

typedef struct clap_plugin_tail {
   // Length in samples, not seconds. INT32_MAX or more stands for a tail without end.
   uint32_t(CLAP_ABI *get)(const clap_plugin_t *plugin);
} clap_plugin_tail_t;

typedef struct clap_host_tail {
   // Called from the audio thread, unlike most of the changed callbacks here.
   void(CLAP_ABI *changed)(const clap_host_t *host);
} clap_host_tail_t;

// ext/render.h
static CLAP_CONSTEXPR const char CLAP_EXT_RENDER[] = "clap.render";

enum {
   CLAP_RENDER_REALTIME = 0,
   CLAP_RENDER_OFFLINE = 1,
};
typedef int32_t clap_plugin_render_mode;

typedef struct clap_plugin_render {
   // True for a plug-in that cannot run faster or slower than real time, such as one that passes
   // audio through hardware; offline rendering does not suit it.
   bool(CLAP_ABI *has_hard_realtime_requirement)(const clap_plugin_t *plugin);
   bool(CLAP_ABI *set)(const clap_plugin_t *plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

// ext/state-context.h
static CLAP_CONSTEXPR const char CLAP_EXT_STATE_CONTEXT[] = "clap.state-context/2";

// Starts at 1, so a zeroed context_type matches none of them.
enum clap_plugin_state_context_type {
   CLAP_STATE_CONTEXT_FOR_PRESET = 1,
   CLAP_STATE_CONTEXT_FOR_DUPLICATE = 2,
   CLAP_STATE_CONTEXT_FOR_PROJECT = 3,
};

typedef struct clap_plugin_state_context {
   // What is written must also load through the plain state extension, whatever the context. A
   // stream may accept fewer bytes than offered, so writing goes on in a loop until the rest is
   // out.
   bool(CLAP_ABI *save)(const clap_plugin_t *plugin, const clap_ostream_t *stream, uint32_t context_type);
   bool(CLAP_ABI *load)(const clap_plugin_t *plugin, const clap_istream_t *stream, uint32_t context_type);
} clap_plugin_state_context_t;

// ext/audio-ports-activation.h
static CLAP_CONSTEXPR const char CLAP_EXT_AUDIO_PORTS_ACTIVATION[] = "clap.audio-ports-activation/2";
static CLAP_CONSTEXPR const char CLAP_EXT_AUDIO_PORTS_ACTIVATION_COMPAT[] = "clap.audio-ports-activation/draft-2";

typedef struct clap_plugin_audio_ports_activation {
   // Decides when set_active may be called: with true also during processing, from the audio
   // thread; with false just while the plug-in is deactivated.
   bool(CLAP_ABI *can_activate_while_processing)(const clap_plugin_t *plugin);
   // sample_size is in bits, 32 or 64, and 0 when the host does not say.
   bool(CLAP_ABI *set_active)(const clap_plugin_t *plugin,
                              bool                 is_input,
                              uint32_t             port_index,
                              bool                 is_active,
                              uint32_t             sample_size);
} clap_plugin_audio_ports_activation_t;

// ext/note-name.h
static CLAP_CONSTEXPR const char CLAP_EXT_NOTE_NAME[] = "clap.note-name";

// The three numbers are signed because -1 means "all of them": key 36 with port and channel -1
// names that key on all ports and channels.
typedef struct clap_note_name {
   char    name[CLAP_NAME_SIZE];
   int16_t port;
   int16_t key;
   int16_t channel;
} clap_note_name_t;

typedef struct clap_plugin_note_name {
   uint32_t(CLAP_ABI *count)(const clap_plugin_t *plugin);
   bool(CLAP_ABI *get)(const clap_plugin_t *plugin, uint32_t index, clap_note_name_t *note_name);
} clap_plugin_note_name_t;

typedef struct clap_host_note_name {
   void(CLAP_ABI *changed)(const clap_host_t *host);
} clap_host_note_name_t;

}  // extern "C"
// clang-format on
