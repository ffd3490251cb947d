// SPDX-License-Identifier: GPL-3.0-or-later
// Buses that give a screen reader nothing, for the editor to open among:
// a socket that takes connections and never says a word, a session bus of
// its own on which no accessibility bus is to be had, and the environment
// that points the editor at them for as long as it is set.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Testing {

// A listening Unix socket nobody reads: a connection to it is made at once
// and then waits for ever.
class SilentSocket {
public:
    SilentSocket();
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    // Its D-Bus address; empty if it could not be made.
    const std::string& address() const { return address_; }

private:
    int fd = -1;
    std::string path;
    std::string address_;
};

// dbus-daemon on a configuration with no services to start: no
// org.a11y.Bus is ever on it.
class PlainSessionBus {
public:
    PlainSessionBus();
    ~PlainSessionBus();
    PlainSessionBus(const PlainSessionBus&) = delete;
    PlainSessionBus& operator=(const PlainSessionBus&) = delete;
    const std::string& address() const { return address_; }

private:
    int pid = -1;
    std::string config;
    std::string address_;
};

// The variables set (or unset, for nothing) until it goes, then as before.
class ScopedEnvironment {
public:
    struct Variable {
        const char* name;
        std::optional<std::string> value;
    };
    explicit ScopedEnvironment(std::vector<Variable> variables);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const std::vector<Variable>& variables);
    std::vector<Variable> before;
};

}  // namespace Sorvik::Testing
