// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_file.h"
#include "render_error.h"
#include "sound_files.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;

TEST(SoundOpen, AnMp3FileIsToldApartFromOneThatIsNotAudio)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"song.mp3", "not really audio", "reads no MP3 files"},
        {"tagged.bin", std::string("ID3\x04\0\0\0\0\0\0", 10), "reads no MP3 files"},
        {"frame.dat", std::string("\xFF\xFB\x90\x64", 4), "reads no MP3 files"},
        {"notes.txt", "not audio at all", "not an audio file libsndfile can read"},
    };
    for (const Case& c : cases) {
        writeText(dir.path(c.name), c.bytes);
        try {
            AudioReader reader(dir.path(c.name));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Sorvik::Render
