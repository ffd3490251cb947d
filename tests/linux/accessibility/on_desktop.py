#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether a screen reader finds Sorvik's panel on the accessibility bus:
#   on_desktop.py [SECONDS]
# Waits up to SECONDS (10) for an application named "Sorvik" holding a
# frame with controls, says what it found and exits 0; else exits 1.
import sys
import time

import pyatspi


def found():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Sorvik" and app.childCount == 1 and app[0].childCount > 0:
            frame = app[0]
            return f"application Sorvik: {frame.getRoleName()} of {frame.childCount} controls, " \
                   f"the first {frame[0].name!r} ({frame[0].getRoleName()})"
    return None


end = time.monotonic() + (float(sys.argv[1]) if len(sys.argv) > 1 else 10)
while time.monotonic() < end:
    what = found()
    if what:
        print(what)
        sys.exit(0)
    time.sleep(0.2)
names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
print(f"no Sorvik on the desktop; its applications: {names}")
sys.exit(1)
