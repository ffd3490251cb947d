// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/accessible_linux.h"

#include "editor/atspi_objects.h"
#include "editor/dbus_values.h"

#include <cstdlib>
#include <utility>

namespace Sorvik::Editor {

namespace {

constexpr const char* registry = "org.a11y.atspi.Registry";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

Accessibility::Accessibility(Controller& controller_, Gestures& gestures_, Keyboard& keyboard_, const PanelView& view_)
    : controller(controller_), gestures(gestures_), keyboard(keyboard_), view(view_)
{
}

Accessibility::~Accessibility() { windowGone(); }

void Accessibility::windowMade(Steinberg::Linux::IRunLoop& loop, Window window)
{
    window_ = std::move(window);
    if (!DBusLibrary::get())
        return;
    // The address readers are told to use where the desktop sets one, as
    // the toolkits' own bridges take it; else the session bus knows it.
    const std::string direct = environment("AT_SPI_BUS_ADDRESS");
    if (!direct.empty())
        joinAccessibilityBus(loop, direct);
    else
        askForAddress(loop);
}

void Accessibility::askForAddress(Steinberg::Linux::IRunLoop& loop)
{
    // No session bus, nothing to ask: a program started outside a desktop's
    // session has no screen reader either.
    const std::string address = environment("DBUS_SESSION_BUS_ADDRESS");
    const DBusLibrary& dbus = *DBusLibrary::get();
    if (address.empty() || !(session = BusLink::open(dbus, address, loop, [] {})))
        return;
    session->call(dbus.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
                  [this, &loop, &dbus](DBusMessage* reply) {
                      const std::optional<std::string> found = reply ? DBusReader(dbus, reply).string() : std::nullopt;
                      if (found && !found->empty() && !bus)
                          joinAccessibilityBus(loop, *found);
                  });
}

void Accessibility::joinAccessibilityBus(Steinberg::Linux::IRunLoop& loop, const std::string& address)
{
    bus = BusLink::open(*DBusLibrary::get(), address, loop, [this] { embed(); });
    if (!bus)
        return;
    objects = std::make_unique<AtspiObjects>(*this, *bus);
    if (!bus->serveObjects(AtspiObjects::served, [this](DBusMessage* m) { return objects->handle(m); })) {
        objects = nullptr;
        bus = nullptr;
    }
}

void Accessibility::embed()
{
    const DBusLibrary& dbus = bus->library();
    DBusMessage* call =
        dbus.dbus_message_new_method_call(registry, AtspiObjects::rootPath, "org.a11y.atspi.Socket", "Embed");
    if (!call)
        return;
    DBusWriter(dbus, call).reference(bus->name(), AtspiObjects::rootPath);
    // Announcements start from the panel as readers first see it.
    (void)watch.look(controller);
    bus->call(call, [this, &dbus](DBusMessage* reply) {
        if (!reply)
            return;
        DBusReader in(dbus, reply);
        std::optional<DBusReader> parent = in.enter(DBUS_TYPE_STRUCT);
        const std::optional<std::string> name = parent ? parent->string() : std::nullopt;
        const std::optional<std::string> path = parent ? parent->string() : std::nullopt;
        if (name && path)
            objects->embeddedUnder(*name, *path);
    });
}

void Accessibility::tick()
{
    if (session)
        session->serve();
    if (!bus)
        return;
    bus->serve();
    if (bus->name().empty())
        return;
    // Taken first: an edit may end in windowGone.
    const std::vector<std::function<void()>> asked = std::exchange(requests, {});
    for (const std::function<void()>& request : asked)
        request();
    if (!bus)
        return;
    const ChangeWatch::Changes changes = watch.look(controller);
    for (std::size_t index : changes.values)
        objects->valueChanged(index);
    for (std::size_t index : changes.states)
        objects->stateChanged(index);
}

void Accessibility::setFocus(std::optional<std::size_t> index)
{
    if (index == focused)
        return;
    const std::optional<std::size_t> from = focused;
    focused = index;
    if (objects && !bus->name().empty())
        objects->focusMoved(from, focused);
}

void Accessibility::windowGone()
{
    // Closing the connection is what takes the application off the desktop:
    // the registry drops an application whose connection has gone.
    objects = nullptr;
    bus = nullptr;
    session = nullptr;
    focused.reset();
    requests.clear();
    window_ = {};
}

}  // namespace Sorvik::Editor
