// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of XEmbed, the protocol through which an X11 host embeds a
// client's window in its own (freedesktop.org's XEmbed 0.5): the version the
// editor speaks and the client messages it answers or sends.
#pragma once

#include <cstdint>

namespace Sorvik::Editor::XEmbed {

inline constexpr std::uint32_t version = 0;

// _XEMBED_INFO's flag: the client wants its window shown.
inline constexpr std::uint32_t mapped = 1;

// A client message of type _XEMBED carries five words: the time, one of
// these, a detail, and two words of data.
enum Message : std::uint32_t {
    embeddedNotify = 0,  // embedder to client; the first data word is the embedder's window
    windowActivate = 1,
    windowDeactivate = 2,
    requestFocus = 3,  // client to embedder: the client wants the focus (it was clicked)
    focusIn = 4,       // the detail says how the focus arrives
    focusOut = 5,
    focusNext = 6,  // client to embedder: Tab went past the client's last widget
    focusPrev = 7,  // and Shift+Tab past its first
};

// How focusIn arrives: given outright, or by Tab from before or Shift+Tab
// from after the client.
enum FocusDetail : std::uint32_t { focusCurrent = 0, focusFirst = 1, focusLast = 2 };

}  // namespace Sorvik::Editor::XEmbed
