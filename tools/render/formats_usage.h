// SPDX-License-Identifier: GPL-3.0-or-later
// The paragraph of sorvik-render's --help that says which audio files this
// build reads: the libsndfile it links decides, so each build says it of
// itself.
#pragma once

#include "audio_file.h"

#include <string>

namespace Sorvik::Render {

// `formats` as readableFormats() gives them; lines end with '\n' and hold
// at most `width` characters.
std::string formatsUsage(const ReadableFormats& formats, std::size_t width = 78);

}  // namespace Sorvik::Render
