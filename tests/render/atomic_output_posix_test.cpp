// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"
#include "fifo_reader.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

void put(AtomicOutput& out, const std::string& text) { out.write(text.data(), text.size()); }

// Each case with the temporary file of each kind.
template <typename Case, std::size_t n>
std::vector<std::pair<Case, Temporary>> casesOfBothKinds(const Case (&cases)[n])
{
    std::vector<std::pair<Case, Temporary>> both;
    for (const Temporary kind : {Temporary::UnnamedWherePossible, Temporary::Named})
        for (const Case& c : cases)
            both.emplace_back(c, kind);
    return both;
}

// Whether the file system of `dir` makes files with no name (O_TMPFILE).
bool makesUnnamedFiles(const ScratchDir& dir)
{
    const int fd = ::open(dir.path("").c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// How a process ends that is writing `target` and gets `sig` halfway,
// where it ignores the signal if asked to.
int statusAfterSignal(const std::string& target, Temporary kind, int sig, bool ignored = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // No core file for the signals that dump one.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (ignored)
            std::signal(sig, SIG_IGN);
        try {
            AtomicOutput out(target, kind);
            put(out, "half a render");
            ::kill(::getpid(), sig);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(AtomicOutput, AnUnnamedTemporaryFileShowsNoNameUntilTheCommit)
{
    ScratchDir dir;
    if (!makesUnnamedFiles(dir))
        GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
    writeText(dir.path("out.wav"), "old");
    AtomicOutput out(dir.path("out.wav"));
    put(out, "new");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.wav"});
    out.commit();
    EXPECT_EQ(readText(dir.path("out.wav")), "new");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.wav"});
}

// However the process ends, the temporary file goes with it: unnamed even
// on SIGKILL, named on every signal that can be caught.
TEST(AtomicOutput, ASignalThatEndsTheProcessTakesTheTemporaryFileWithIt)
{
    ScratchDir dir;
    const int signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT,      SIGXFSZ, SIGUSR1,
                           SIGUSR2, SIGALRM, SIGABRT, SIGSEGV, SIGRTMIN + 1, SIGKILL};
    for (const Temporary kind : {Temporary::UnnamedWherePossible, Temporary::Named}) {
        for (const int sig : signals) {
            // AddressSanitizer takes SIGSEGV for itself and ends the process
            // with its report instead, so the handler never sees it there.
            if (sig == SIGSEGV && underAddressSanitizer)
                continue;
            const bool named = kind == Temporary::Named || !makesUnnamedFiles(dir);
            if (sig == SIGKILL && named)
                continue;
            writeText(dir.path("out.wav"), "old");
            const int status = statusAfterSignal(dir.path("out.wav"), kind, sig);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig) << ": " << status;
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.wav"}) << strsignal(sig) << ", named " << named;
            EXPECT_EQ(readText(dir.path("out.wav")), "old") << strsignal(sig);
        }
    }
}

// As under nohup: a signal the process was started ignoring stays ignored.
TEST(AtomicOutput, AnIgnoredSignalStaysIgnored)
{
    ScratchDir dir;
    const int status = statusAfterSignal(dir.path("out.wav"), Temporary::Named, SIGHUP, true);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST(AtomicOutput, CommittedFileHasOrdinaryPermissions)
{
    ScratchDir dir;
    const mode_t mask = ::umask(022);
    {
        AtomicOutput out(dir.path("o.wav"));
        out.commit();
    }
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.path("o.wav")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicOutput, FifoGetsTheWholeDataInPlaceAndStays)
{
    ScratchDir dir;
    const std::string fifo = dir.path("listen.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 300 kB: more than a pipe holds, so the copy meets a full pipe.
    const std::string data(300000, 'x');
    for (const bool committed : {true, false}) {
        auto reader = readFifo(fifo);
        {
            AtomicOutput out(fifo);
            // A writer such as libsndfile goes back to finish a header.
            put(out, "head" + data);
            ASSERT_EQ(::lseek(out.fd(), 0, SEEK_SET), 0);
            put(out, "HEAD");
            if (committed)
                out.commit();
        }
        ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the FIFO was not opened";
        // An abandoned output reaches the reader as nothing at all.
        EXPECT_EQ(reader.get(), committed ? "HEAD" + data : "");
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"listen.wav"});
    }
}

TEST(AtomicOutput, ALinkStaysAndTheFileItLeadsToIsReplaced)
{
    struct Case {
        const char* what;
        const char* link;  // made in the scratch folder, leading to "to"
        const char* to;    // "@" stands for the scratch folder
        const char* file;  // where the data lands
        bool existing;
    } cases[] = {
        {"relative", "out.wav", "takes/real.wav", "takes/real.wav", true},
        {"absolute", "out.wav", "@/takes/real.wav", "takes/real.wav", true},
        {"chain", "out.wav", "mid.wav", "takes/real.wav", true},
        {"leading nowhere yet", "out.wav", "takes/new.wav", "takes/new.wav", false},
    };
    for (const auto& [c, kind] : casesOfBothKinds(cases)) {
        ScratchDir dir;
        fs::create_directory(dir.path("takes"));
        fs::create_symlink("takes/real.wav", dir.path("mid.wav"));
        const std::string to = c.to[0] == '@' ? dir.path(c.to + 2) : c.to;
        fs::create_symlink(to, dir.path(c.link));
        if (c.existing)
            writeText(dir.path(c.file), "old");
        {
            AtomicOutput out(dir.path(c.link), kind);
            put(out, "new");
            // A named temporary file is made beside the file it replaces,
            // and until the commit that file is as it was.
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir.path("takes")))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names.size(), (c.existing ? 1u : 0u) + (kind == Temporary::Named ? 1u : 0u)) << c.what;
            if (c.existing) {
                EXPECT_EQ(readText(dir.path(c.file)), "old") << c.what;
            }
            out.commit();
        }
        EXPECT_EQ(readText(dir.path(c.file)), "new") << c.what;
        EXPECT_TRUE(fs::is_symlink(dir.path(c.link))) << c.what;
        EXPECT_EQ(fs::read_symlink(dir.path(c.link)), to) << c.what;
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"mid.wav", "out.wav", "takes"})) << c.what;
    }
}

TEST(AtomicOutput, ADeviceIsWrittenInPlaceAndStays)
{
    ScratchDir dir;
    // A null device of the test's own: only root may make one.
    const std::string device = dir.path("null");
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod: " << std::strerror(errno) << " (a device node needs root)";
    {
        AtomicOutput out(device);
        put(out, "into nothing");
        out.commit();
    }
    struct stat status {};
    ASSERT_EQ(::stat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"null"});
}

TEST(AtomicOutput, SameFileFollowsLinks)
{
    ScratchDir dir;
    fs::create_directory(dir.path("takes"));
    writeText(dir.path("takes/in.wav"), "recording");
    fs::create_symlink("takes/in.wav", dir.path("link.wav"));
    fs::create_symlink("takes/new.wav", dir.path("nowhere.wav"));
    EXPECT_TRUE(sameFile(dir.path("link.wav"), dir.path("takes/in.wav")));
    EXPECT_TRUE(sameFile(dir.path("takes/in.wav"), dir.path("link.wav")));
    // A link that leads nowhere yet is the file it will make.
    EXPECT_TRUE(sameFile(dir.path("nowhere.wav"), dir.path("takes/new.wav")));
    EXPECT_FALSE(sameFile(dir.path("nowhere.wav"), dir.path("new.wav")));
    // A device is written in place, however often it is named.
    EXPECT_FALSE(sameFile("/dev/null", "/dev/null"));
}

}  // namespace
}  // namespace Sorvik::Render
