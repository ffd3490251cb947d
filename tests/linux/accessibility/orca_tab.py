#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What Orca says on a Tab through the panel, run by hand where Debian's orca
# is installed, on a display and with the buses of with-accessibility-bus.sh:
#   run-on-display.sh with-accessibility-bus.sh orca_tab.py EDITORHOST SORVIK.VST3
# Opens the bundle in the SDK's editor host, starts Orca (speech and braille
# off, its debug output kept), gives the editor the keyboard as a click in a
# host would, presses Tab once per control and prints Orca's speech.
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
tab = 0xFF09  # XK_Tab


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Sorvik":
            return app
    return None


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end and not condition():
        time.sleep(0.1)
    return condition()


def editor_window(width, height):
    """The host's frame's innermost window at the panel's size."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    found = re.findall(rf"(0x[0-9a-f]+) .*: \(\)  {width}x{height}\+", tree)
    return int(found[-1], 16) if found else None


def main():
    # The host looks up the XEmbed atoms that a desktop's toolkits make.
    for atom in (b"_XEMBED_INFO", b"_XEMBED"):
        x11.XInternAtom(display, atom, 0)
    host = subprocess.Popen([sys.argv[1], sys.argv[2]])
    if not wait_for(application, 30):
        sys.exit("no Sorvik on the desktop")
    frame = application()[0]
    extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    window = editor_window(extents.width, extents.height)
    log = os.path.join(tempfile.mkdtemp(prefix="sorvik-orca-"), "orca.debug")
    orca = subprocess.Popen(["orca", "--debug-file", log, "-d", "speech", "-d", "braille"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: os.path.exists(log) and "SPEECH OUTPUT" in open(log).read(), 30)
    x11.XSetInputFocus(display, ctypes.c_ulong(window), 1, 0)
    x11.XFlush(display)
    time.sleep(1)
    key = x11.XKeysymToKeycode(display, ctypes.c_ulong(tab))
    for _ in range(frame.childCount):
        xtest.XTestFakeKeyEvent(display, key, 1, 0)
        xtest.XTestFakeKeyEvent(display, key, 0, 0)
        x11.XFlush(display)
        time.sleep(0.7)
    orca.terminate()
    orca.wait()
    host.kill()
    for line in open(log):
        if "SPEECH OUTPUT:" in line:
            print(line.split("SPEECH OUTPUT: ", 1)[1].split("{", 1)[0].strip())


main()
