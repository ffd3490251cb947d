#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's side of the panel on the accessibility bus, in a process
# of its own, through Debian's pyatspi as Orca reads it:
#   reader.py EXPECTED.json [--tree-only] [--host-changes]
# EXPECTED.json lists each control of the reading order as the host test
# knows it (name, role, value text, lit, checked, extents on the screen).
# The reader finds the application "Sorvik", checks every control, then
# (unless --tree-only) follows a Tab through the panel, sets a value and
# presses a key as a reader does, and sees the application go when the
# editor closes. Where it needs the host it writes "ask WHAT" and waits for
# "done" (or "failed ...") on its input: "tab N" (N presses of Tab in the
# panel), "host-change" (the host moves Pan several times within one of the
# panel's ticks), "edit NAME" (did the host hear an edit of that control?),
# "close". It ends with "ok", or "fail WHY" and exit code 1.
import json
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

context = GLib.MainContext.default()
events = []


def fail(why):
    print("fail", why, flush=True)
    sys.exit(1)


def check(condition, why):
    if not condition:
        fail(why)


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def ask(what):
    print("ask", what, flush=True)
    answer = sys.stdin.readline().strip()
    check(answer == "done", f"the host answered {answer!r} to {what!r}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Sorvik":
            return app
    return None


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        pump(0.05)
    return None



def listen(event):
    try:
        name = event.source.name
    except Exception:  # a source already gone
        name = None
    events.append((event.type, name, event.detail1))


def taken(kind):
    """The events of this kind since the last look, and none kept."""
    global events
    mine = [(name, detail) for (type_, name, detail) in events if type_ == kind]
    events = [e for e in events if e[0] != kind]
    return mine


def set_value_text(accessible, text):
    """Sets a control's value by its text as a reader does, straight through
    D-Bus (libatspi has no call for it); whether the application took it."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        bus.call_sync(accessible.app.bus_name, accessible.path, "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "Text", GLib.Variant("s", text))), None,
                      Gio.DBusCallFlags.NONE, 2000, None)
        return True
    except GLib.Error:
        return False
    finally:
        bus.close_sync(None)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def check_control(child, want, index):
    where = f"control {index} ({want['name']})"
    check(child.name == want["name"], f"{where}: named {child.name!r}")
    check(child.getRoleName() == want["role"], f"{where}: role {child.getRoleName()!r}")
    have = states(child)
    for state in ("focusable", "showing", "visible", "enabled"):
        check(state in have, f"{where}: not {state} ({sorted(have)})")
    check(("pressed" in have) == want["pressed"], f"{where}: pressed is {'pressed' in have}")
    check(("checked" in have) == want["checked"], f"{where}: checked is {'checked' in have}")
    box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check([box.x, box.y, box.width, box.height] == want["extents"],
          f"{where}: extents {[box.x, box.y, box.width, box.height]}, not {want['extents']}")
    if want["role"] != "slider":
        action = child.queryAction()
        check(action.nActions == 1 and action.getName(0) == "press", f"{where}: no press action")
    if want["text"]:
        value = child.queryValue()
        check(value.minimumValue == 0 and value.maximumValue == 1, f"{where}: range")
        check(0 <= value.currentValue <= 1, f"{where}: value {value.currentValue}")
        check(Atspi.Value.get_text(child) == want["text"], f"{where}: text {Atspi.Value.get_text(child)!r}")
        # What Orca says in place of the number, and a combo box's setting.
        check(child.getAttributes() == ["valuetext:" + want["text"]], f"{where}: {child.getAttributes()}")
        if want["role"] == "combo box":
            text = child.queryText()
            check(text.getText(0, text.characterCount) == want["text"], f"{where}: its text")


def check_tree(expected):
    app = wait_for(application, 20)
    check(app is not None, "no application named Sorvik on the desktop")
    check(app.getRoleName() == "application" and app.childCount == 1, "the application holds no frame")
    frame = app[0]
    check(frame.getRoleName() == "frame" and frame.name == "Sorvik", f"the frame is {frame.getRoleName()}")
    check(frame.childCount == len(expected), f"{frame.childCount} controls, not {len(expected)}")
    for index, want in enumerate(expected):
        check_control(frame[index], want, index)
    return frame


def by_name(frame, name):
    for child in frame:
        if child.name == name:
            return child
    fail(f"no control named {name}")


def check_focus(frame, expected):
    names = [want["name"] for want in expected]
    taken("object:state-changed:focused")
    # Taken where it is not yet, then to the first control: a move each.
    for index in (1, 0):
        check(frame[index].queryComponent().grabFocus(), "GrabFocus refused")
        pump(0.3)
    moves = [name for (name, detail) in taken("object:state-changed:focused") if detail == 1]
    check(moves == names[1::-1], f"GrabFocus moved the focus through {moves}")
    ask(f"tab {len(names) - 1}")
    pump(0.5)
    moves = [name for (name, detail) in taken("object:state-changed:focused") if detail == 1]
    check(moves == names[1:], f"Tab moved the focus through {moves}")
    check("focused" in states(frame[len(names) - 1]), "the last control is not focused")


def check_host_change(frame):
    pump(0.3)
    taken("object:property-change:accessible-value")
    ask("host-change")
    pump(0.5)
    changes = taken("object:property-change:accessible-value")
    check(changes == [("Pan", 0)], f"value events {changes} for one change of Pan by the host")


def check_edits(frame, host_changes):
    rate = by_name(frame, "Rate")
    value = rate.queryValue()
    before = Atspi.Value.get_text(rate)
    taken("object:property-change:accessible-value")
    value.currentValue = 0.25
    pump(0.5)
    check(abs(value.currentValue - 0.25) < 1e-9, f"Rate reads {value.currentValue} once set to 0.25")
    check(Atspi.Value.get_text(rate) != before, "Rate's text did not change")
    check(taken("object:property-change:accessible-value") == [("Rate", 0)], "no value event for Rate")
    if host_changes:
        ask("edit Rate")
    # A text the controller cannot read is refused at once; one it reads is
    # taken, the edit following at the panel's next tick.
    check(not set_value_text(rate, "fast"), "Rate took the text 'fast'")
    check(set_value_text(rate, "1.5 Hz"), "Rate refused the text '1.5 Hz'")
    pump(0.5)
    check(Atspi.Value.get_text(rate) == "1.50 Hz", f"Rate reads {Atspi.Value.get_text(rate)!r} once set to '1.5 Hz'")
    taken("object:property-change:accessible-value")

    chop = by_name(frame, "Preset 3: CHOP")
    taken("object:state-changed:pressed")
    check(chop.queryAction().doAction(0), "the press action was refused")
    pump(0.5)
    check("pressed" in states(chop), "Preset 3 is not lit after its press")
    pressed = taken("object:state-changed:pressed")
    check(("Preset 3: CHOP", 1) in pressed, f"no state event for Preset 3 ({pressed})")
    changed = [name for (name, detail) in taken("object:property-change:accessible-value")]
    check(len(changed) == len(set(changed)) and changed, f"value events {changed} for one preset")
    if host_changes:
        ask("edit Pan")


def main():
    expected = json.load(open(sys.argv[1]))
    tree_only = "--tree-only" in sys.argv
    host_changes = "--host-changes" in sys.argv
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused", "object:state-changed:pressed",
                                           "object:property-change:accessible-value")
    frame = check_tree(expected)
    if not tree_only:
        check_focus(frame, expected)
        if host_changes:
            check_host_change(frame)
        check_edits(frame, host_changes)
    ask("close")
    check(wait_for(lambda: application() is None, 10), "the application stayed on the desktop after the editor closed")
    print("ok", flush=True)


try:
    main()
except Exception as error:  # a reader's call that failed outright
    fail(f"{type(error).__name__}: {error}")
