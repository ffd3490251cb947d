// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render into outputs that are not regular files: the render reaches
// a FIFO's reader and the file a link leads to, as a WAV file like
// any other, and each stays what it was.
#include "fifo_reader.h"
#include "sound_files.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

constexpr int rate = 48000;

// in.wav, and its render into the plain file plain.wav.
std::string plainRender(const ScratchDir& dir)
{
    Sound in;
    in.samples = testSignal(rate, 2, rate);
    writeSound(dir.path("in.wav"), in);
    const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, {dir.path("in.wav"), dir.path("plain.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readText(dir.path("plain.wav"));
}

TEST(RenderTool, AFifoGetsTheWholeWavFileAndStays)
{
    ScratchDir dir;
    const std::string plain = plainRender(dir);
    ASSERT_EQ(::mkfifo(dir.path("listen").c_str(), 0600), 0);
    auto reader = readFifo(dir.path("listen"));
    const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, {dir.path("in.wav"), dir.path("listen")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the FIFO was not opened";
    // Byte for byte: the header has the lengths a file on a disk gets.
    EXPECT_TRUE(reader.get() == plain);
    EXPECT_TRUE(fs::is_fifo(dir.path("listen")));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.wav", "listen", "plain.wav"}));
}

TEST(RenderTool, AFifoReaderThatLeavesEarlyEndsTheRenderWithoutLeftovers)
{
    ScratchDir dir;
    plainRender(dir);
    fs::remove(dir.path("plain.wav"));
    ASSERT_EQ(::mkfifo(dir.path("listen").c_str(), 0600), 0);
    // The render is far longer than a pipe holds.
    auto reader = readFifo(dir.path("listen"), 44);
    const ToolRun run =
        runTool(SORVIK_RENDER_TOOL, dir, {"--plot", dir.path("plot.png"), dir.path("in.wav"), dir.path("listen")});
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the FIFO was not opened";
    EXPECT_EQ(reader.get().substr(0, 4), "RIFF");
    // Ended by SIGPIPE, as a program in a pipeline is; the plot's temporary
    // file went with it.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.wav", "listen"}));
}

TEST(RenderTool, ALinkStaysAndTheFileItLeadsToGetsTheRender)
{
    for (const bool existing : {true, false}) {
        ScratchDir dir;
        const std::string plain = plainRender(dir);
        fs::create_directory(dir.path("takes"));
        fs::create_symlink("takes/take 2.wav", dir.path("latest.wav"));
        if (existing)
            writeText(dir.path("takes/take 2.wav"), "an earlier render");
        const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, {dir.path("in.wav"), dir.path("latest.wav")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(readText(dir.path("takes/take 2.wav")) == plain) << existing;
        EXPECT_EQ(fs::read_symlink(dir.path("latest.wav")), "takes/take 2.wav");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.wav", "latest.wav", "plain.wav", "takes"}));
    }
}

// Whatever signal ends a render, no temporary file of its output or plot
// stays behind and the earlier render is as it was: SIGKILL too.
TEST(RenderTool, NoSignalThatEndsARenderLeavesAFileBehind)
{
    ScratchDir dir;
    Sound in;
    in.samples = constantSignal(rate * 60, 2, 0.25);
    writeSound(dir.path("in.wav"), in);
    writeText(dir.path("out.wav"), "an earlier render");
    for (const int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGUSR1, SIGALRM, SIGKILL}) {
        ASSERT_TRUE(interruptTool(SORVIK_RENDER_TOOL,
                                  {"--plot", dir.path("plot.png"), dir.path("in.wav"), dir.path("out.wav")},
                                  writingAWhile(dir), sig))
            << strsignal(sig);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.wav", "out.wav"})) << strsignal(sig);
        EXPECT_EQ(readText(dir.path("out.wav")), "an earlier render") << strsignal(sig);
    }
}

}  // namespace
}  // namespace Sorvik::Render
