// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/bus_link.h"

#include "editor/dbus_values.h"

#include <algorithm>

namespace Sorvik::Editor {

namespace {

// Runs one private D-Bus connection without blocking. Opening it hooks the socket to the host's
// loop and sends Hello; from then on the loop's callbacks, and each outgoing message, lead to
// serve, which reads, dispatches and writes. A call in flight stays in the pending list until its
// answer arrives or the destructor cancels it, while incoming calls pass to the handler that
// serveObjects stored.
struct Waiting {
    BusLink* link;
    BusLink::Answer answer;
};

}  // namespace

std::unique_ptr<BusLink> BusLink::open(const DBusLibrary& dbus, const std::string& address,
                                       Steinberg::Linux::IRunLoop& loop, std::function<void()> joined)
{
    DBusError error;
    dbus.dbus_error_init(&error);
    DBusConnection* connection = dbus.dbus_connection_open_private(address.c_str(), &error);
    // The error's text is dropped here; a null connection is the only sign of failure used.
    // Freeing an error that was never set is allowed.
    dbus.dbus_error_free(&error);
    if (!connection)
        return nullptr;
    std::unique_ptr<BusLink> link(new BusLink(dbus, connection));
    // The host's process is not ours to end when a bus goes away.
    dbus.dbus_connection_set_exit_on_disconnect(connection, FALSE);
    int fd = -1;
    // On failure the unique_ptr destroys the link, which also closes the connection.
    if (!dbus.dbus_connection_get_unix_fd(connection, &fd) || !(link->watch = DescriptorWatch::attach(loop, fd, *link)))
        return nullptr;
    // The callback may keep a bare pointer because the destructor cancels calls still pending. The
    // call below also serves the connection, so joined can run before open has returned the link.
    BusLink* const self = link.get();
    link->call(dbus.dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"),
               [self, joined = std::move(joined)](DBusMessage* reply) {
                   const std::optional<std::string> name =
                       reply ? DBusReader(self->dbus, reply).string() : std::nullopt;
                   // Hello was sent by hand, so the library has to be told the name it brought. If
                   // either step fails, name_ stays empty and joined is not called.
                   if (!name || !self->dbus.dbus_bus_set_unique_name(self->connection, name->c_str()))
                       return;
                   self->name_ = *name;
                   joined();
               });
    return link;
}

BusLink::~BusLink()
{
    if (watch)
        watch->detach();
    for (DBusPendingCall* call : pending) {
        // After cancelling, no answer is delivered; dropping the reference then lets the library
        // free the Waiting record.
        dbus.dbus_pending_call_cancel(call);
        dbus.dbus_pending_call_unref(call);
    }
    // libdbus requires a private connection to be closed before its last reference goes.
    dbus.dbus_connection_close(connection);
    dbus.dbus_connection_unref(connection);
}

bool BusLink::serveObjects(const char* path, Requests handler)
{
    requests = std::move(handler);
    static const DBusObjectPathVTable table{nullptr, &BusLink::request, nullptr, nullptr, nullptr, nullptr};
    // A fallback covers the path and everything beneath it, so one handler receives the calls for
    // the whole tree.
    return dbus.dbus_connection_register_fallback(connection, path, &table, this) == TRUE;
}

DBusHandlerResult BusLink::request(DBusConnection*, DBusMessage* message, void* data)
{
    auto* self = static_cast<BusLink*>(data);
    // Without a handler the library is left to reply with its own error.
    return self->requests ? self->requests(message) : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void BusLink::call(DBusMessage* message, Answer answer)
{
    if (!message)
        return;
    // Stays null if the connection is already down, even when the send reports success, which is
    // why both are tested.
    DBusPendingCall* call = nullptr;
    // No time limit: an answer that never comes costs one entry here until
    // the editor closes, and nothing waits for it.
    if (dbus.dbus_connection_send_with_reply(connection, message, &call, DBUS_TIMEOUT_INFINITE) && call) {
        // The call owns this record through the free function given with it, so no other code here
        // deletes it.
        auto* waiting = new Waiting{this, std::move(answer)};
        if (dbus.dbus_pending_call_set_notify(call, &BusLink::answered, waiting,
                                              [](void* data) { delete static_cast<Waiting*>(data); }))
            pending.push_back(call);
        else
            dbus.dbus_pending_call_unref(call);
    }
    dbus.dbus_message_unref(message);
    serve();
}

void BusLink::answered(DBusPendingCall* call, void* data)
{
    auto* waiting = static_cast<Waiting*>(data);
    BusLink& self = *waiting->link;
    // The list's reference is released at the end of this function; an entry left behind would be
    // released again by the destructor.
    std::erase(self.pending, call);
    DBusMessage* reply = self.dbus.dbus_pending_call_steal_reply(call);
    // An error reply counts as a failure and reaches the callback as null, but it is still a
    // message that must be released below.
    const bool failed = !reply || self.dbus.dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN;
    waiting->answer(failed ? nullptr : reply);
    if (reply)
        self.dbus.dbus_message_unref(reply);
    // Last: the call's last reference takes `waiting` with it.
    self.dbus.dbus_pending_call_unref(call);
}

void BusLink::send(DBusMessage* message)
{
    if (!message)
        return;
    // Queuing takes the library's own reference, so ours can go at once; serve then writes the
    // message out.
    dbus.dbus_connection_send(connection, message, nullptr);
    dbus.dbus_message_unref(message);
    serve();
}

bool BusLink::connected() const { return dbus.dbus_connection_get_is_connected(connection) == TRUE; }

void BusLink::serve()
{
    // A callback's own send comes back here: the outer round handles what
    // it brings.
    if (serving)
        return;
    serving = true;
    // Dispatch handles one message a round. With three queued, it reports data remaining after the
    // first two and the loop ends after the third.
    while (dbus.dbus_connection_read_write(connection, 0) &&
           dbus.dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // What the last message's handling sent.
    dbus.dbus_connection_read_write(connection, 0);
    serving = false;
}

}  // namespace Sorvik::Editor
