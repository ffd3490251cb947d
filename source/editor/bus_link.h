// SPDX-License-Identifier: GPL-3.0-or-later
// One private connection to a D-Bus bus, served on the host's run loop and
// never waited on: the socket is watched through the loop, every read and
// write is one that does not block, and every call's answer comes to a
// callback. It says Hello itself (the library's own bus registration waits
// for the answer) and knows its name once the bus has answered.
#pragma once

#include "editor/dbus_library.h"
#include "editor/run_loop_hooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sorvik::Editor {

class BusLink : private RunLoopClient {
public:
    // The answer to a call, null where the call failed (an error, the bus
    // gone); it belongs to the link.
    using Answer = std::function<void(DBusMessage* reply)>;
    // What the bus sends the connection: method calls to its objects.
    using Requests = std::function<DBusHandlerResult(DBusMessage* request)>;

    // Connects to the bus at `address`, watched through `loop`, and says
    // Hello; `joined` is called once the bus has named the connection.
    // Null where the address does not connect at once.
    static std::unique_ptr<BusLink> open(const DBusLibrary& dbus, const std::string& address,
                                         Steinberg::Linux::IRunLoop& loop, std::function<void()> joined);
    // Pending calls are dropped unanswered and the connection closed.
    ~BusLink();
    BusLink(const BusLink&) = delete;
    BusLink& operator=(const BusLink&) = delete;

    // Calls to objects under this path go to `requests`.
    bool serveObjects(const char* path, Requests requests);

    // Sends the message (taking it), its answer to come to `answer`.
    void call(DBusMessage* message, Answer answer);
    // Sends the message (taking it) and expects nothing back.
    void send(DBusMessage* message);

    // The connection's name on the bus; empty until Hello's answer.
    const std::string& name() const { return name_; }
    const DBusLibrary& library() const { return dbus; }
    bool connected() const;
    // Reads and writes what can be without waiting, and handles what came.
    void serve();

private:
    BusLink(const DBusLibrary& dbus_, DBusConnection* connection_) : dbus(dbus_), connection(connection_) {}
    void timerTick() override { serve(); }
    void eventsReady() override { serve(); }
    static void answered(DBusPendingCall* pending, void* data);
    static DBusHandlerResult request(DBusConnection*, DBusMessage* message, void* data);

    const DBusLibrary& dbus;
    DBusConnection* connection;
    Steinberg::IPtr<DescriptorWatch> watch;
    std::vector<DBusPendingCall*> pending;
    Requests requests;
    std::string name_;
    bool serving = false;
};

}  // namespace Sorvik::Editor
