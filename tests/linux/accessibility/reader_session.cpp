// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_session.h"

#include "controller/controller.h"
#include "editor/control_description.h"
#include "params/utf8.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace Sorvik::Testing {

namespace {

std::string json(const std::u16string& text)
{
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        char bytes[4];
        const char32_t c = decodeUtf16(text.data() + at, text.size() - at, length);
        at += length;
        if (c == u'"' || c == u'\\')
            out.push_back('\\');
        out.append(bytes, encodeUtf8(c, bytes));
    }
    return out + "\"";
}

// The roles readers name, for the kinds of control MSAA names alike.
const char* roleName(Editor::ControlRole role)
{
    switch (role) {
    case Editor::ControlRole::Slider:
        return "slider";
    case Editor::ControlRole::PushButton:
        return "push button";
    case Editor::ControlRole::List:
        return "combo box";
    case Editor::ControlRole::CheckButton:
        return "check box";
    }
    return "";
}

}  // namespace

std::string expectedPanel(double scale, Panel::Point origin)
{
    const Steinberg::IPtr<Controller> controller = Steinberg::owned(new Controller());
    controller->initialize(nullptr);
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < Editor::controlCount; ++i) {
        const Editor::ControlDescription d = Editor::describeControl(*controller, i);
        const Panel::Rect r = Editor::deviceRect(d.face, scale);
        out << (i ? ",\n" : "\n") << "{\"name\": " << json(d.name) << ", \"role\": \"" << roleName(d.role)
            << "\", \"text\": " << json(d.value) << ", \"pressed\": " << (d.pressed ? "true" : "false")
            << ", \"checked\": " << (d.checked ? "true" : "false") << ", \"extents\": [" << origin.x + r.x << ", "
            << origin.y + r.y << ", " << r.width << ", " << r.height << "]}";
    }
    out << "]\n";
    controller->terminate();
    return out.str();
}

namespace {

// The reader's output, line by line, read without waiting.
class Lines {
public:
    explicit Lines(int fd_) : fd(fd_) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }
    // The next whole line, if one has come; `ended` once the pipe closed.
    bool next(std::string& line)
    {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            pending.append(buffer, static_cast<std::size_t>(n));
        if (n == 0)
            ended = true;
        const std::size_t end = pending.find('\n');
        if (end == std::string::npos)
            return false;
        line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return true;
    }
    bool ended = false;

private:
    int fd;
    std::string pending;
};

}  // namespace

std::string runReader(const std::string& expected, const std::vector<std::string>& flags, const ReaderRun& run,
                      int timeoutMs)
{
    char path[] = "/tmp/sorvik-reader-XXXXXX.json";
    const int file = mkstemps(path, 5);
    if (file < 0 || write(file, expected.data(), expected.size()) != static_cast<ssize_t>(expected.size()))
        return "no reader";
    close(file);
    int toReader[2], fromReader[2];
    if (pipe(toReader) != 0 || pipe(fromReader) != 0)
        return "no reader";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toReader[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromReader[1], 1);
    std::vector<std::string> arguments{"/usr/bin/python3", SORVIK_READER, path};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toReader[0]);
    close(fromReader[1]);
    std::string last = started ? "timeout" : "no reader";
    Lines lines(fromReader[0]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (started && !lines.ended && std::chrono::steady_clock::now() < end) {
        std::string line;
        if (!lines.next(line)) {
            run.serve(20);
            continue;
        }
        std::fprintf(stderr, "reader: %s\n", line.c_str());
        if (line.rfind("ask ", 0) == 0) {
            const std::string reply = run.answer(line.substr(4)) ? "done\n" : "failed\n";
            (void)!write(toReader[1], reply.data(), reply.size());
        } else {
            last = line;
        }
    }
    if (lines.ended && last == "timeout")
        last = "the reader ended without a verdict";
    close(toReader[1]);
    close(fromReader[0]);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::remove(path);
    return last;
}

}  // namespace Sorvik::Testing
