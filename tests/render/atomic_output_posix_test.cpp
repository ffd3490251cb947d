// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;

TEST(AtomicOutput, CommittedFileHasOrdinaryPermissions)
{
    ScratchDir dir;
    const mode_t mask = ::umask(022);
    {
        AtomicOutput out(dir.path("o.wav"));
        out.commit();
    }
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(dir.path("o.wav")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

}  // namespace
}  // namespace Sorvik::Render
