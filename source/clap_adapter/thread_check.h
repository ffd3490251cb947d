// SPDX-License-Identifier: GPL-3.0-or-later
// Which thread a call comes on, as the host tells through its thread-check
// extension; asserted in debug builds. A host without it passes every check.
#pragma once

#include "clap/ext/thread-check.h"
#include "clap/host.h"

namespace Sorvik::Clap {

class ThreadCheck {
public:
    void attach(const clap_host_t* h)
    {
        host = h;
        ext = h && h->get_extension
                  ? static_cast<const clap_host_thread_check_t*>(h->get_extension(h, CLAP_EXT_THREAD_CHECK))
                  : nullptr;
    }
    bool main() const { return !ext || !ext->is_main_thread || ext->is_main_thread(host); }
    bool audio() const { return !ext || !ext->is_audio_thread || ext->is_audio_thread(host); }

private:
    const clap_host_t* host = nullptr;
    const clap_host_thread_check_t* ext = nullptr;
};

}  // namespace Sorvik::Clap
