// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's edit queue: a full ring refuses without losing what it holds,
// and a writer and a reader on two threads pass every edit once, in order
// (run under ThreadSanitizer too).
#include "clap_adapter/edit_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace Sorvik::Clap {
namespace {

PanelEdit editNumber(std::uint64_t n)
{
    return {static_cast<PanelEdit::Kind>(n % 3), static_cast<std::uint32_t>(n % 17), n / 7.0, n};
}

void expectEdit(const PanelEdit& got, std::uint64_t n)
{
    const PanelEdit want = editNumber(n);
    ASSERT_EQ(got.serial, want.serial);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.tag, want.tag);
    EXPECT_EQ(got.value, want.value);
}

TEST(EditQueue, AFullRingRefusesAndKeepsWhatItHolds)
{
    EditQueue queue;
    PanelEdit edit;
    EXPECT_FALSE(queue.pop(edit));
    for (std::uint64_t n = 1; n <= EditQueue::capacity; ++n) {
        EXPECT_TRUE(queue.hasRoom(EditQueue::capacity - n + 1));
        ASSERT_TRUE(queue.push(editNumber(n)));
    }
    EXPECT_FALSE(queue.hasRoom(1));
    EXPECT_FALSE(queue.push(editNumber(0)));
    // Round the ring's end more than once.
    for (std::uint64_t n = 1; n <= 3 * EditQueue::capacity; ++n) {
        ASSERT_TRUE(queue.pop(edit));
        expectEdit(edit, n);
        ASSERT_TRUE(queue.push(editNumber(n + EditQueue::capacity)));
    }
    EXPECT_FALSE(queue.push(editNumber(0)));
}

TEST(EditQueue, TwoThreadsPassEveryEditOnceInOrder)
{
    constexpr std::uint64_t count = 200000;
    EditQueue queue;
    std::thread writer([&] {
        for (std::uint64_t n = 1; n <= count;)
            if (queue.push(editNumber(n)))
                ++n;
            else
                std::this_thread::yield();
    });
    PanelEdit edit;
    for (std::uint64_t n = 1; n <= count;) {
        if (!queue.pop(edit)) {
            std::this_thread::yield();
            continue;
        }
        expectEdit(edit, n);
        if (edit.serial != n)
            break;
        ++n;
    }
    writer.join();
    EXPECT_FALSE(queue.pop(edit));
}

}  // namespace
}  // namespace Sorvik::Clap
