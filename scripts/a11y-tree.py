#!/usr/bin/python3
"""Shows a running application as a screen reader sees it through AT-SPI.

    a11y-tree.py tree [--app NAME] [--all]      prints the accessible tree: role, name,
                                                 (description), states; hidden objects are
                                                 left out unless --all is given
    a11y-tree.py listen SECONDS [--app NAME]    prints the application's name and description
                                                 changes for SECONDS seconds

Runs with the system Python, which has pyatspi (Debian package python3-pyatspi), on the
session's accessibility bus: start the application with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
in the same D-Bus session (see a11y-check.sh).
"""
import argparse
import sys
import time

import pyatspi
from gi.repository import GLib


def find_app(name, wait=30):
    deadline = time.monotonic() + wait
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == name.lower():
                return app
        if time.monotonic() > deadline:
            sys.exit(f"a11y-tree.py: no application named {name} on the accessibility bus")
        time.sleep(0.5)


def describe(node):
    text = f"[{node.getRoleName()}] {node.name!r}"
    if node.description:
        text += f" ({node.description!r})"
    states = node.getState()
    flags = []
    if states.contains(pyatspi.STATE_FOCUSABLE):
        flags.append("focusable")
    if states.contains(pyatspi.STATE_CHECKED):
        flags.append("checked")
    if not states.contains(pyatspi.STATE_ENABLED) and node.getRoleName() != "application":
        flags.append("disabled")
    return text + (" {" + ", ".join(flags) + "}" if flags else "")


def dump(node, depth, show_all):
    showing = node.getState().contains(pyatspi.STATE_SHOWING)
    if depth > 1 and not showing and not show_all:
        return
    print("  " * depth + describe(node) + ("" if showing or depth <= 1 else " <hidden>"))
    for child in node:
        if child is not None:
            dump(child, depth + 1, show_all)


def listen(app_name, seconds):
    def on_event(event):
        source = event.source
        try:
            if source.getApplication().name.lower() != app_name.lower():
                return
            print(f"{event.type}: [{source.getRoleName()}] name={source.name!r} "
                  f"description={source.description!r}", flush=True)
        except Exception:  # the object may be gone by now
            pass

    pyatspi.Registry.registerEventListener(on_event,
                                           "object:property-change:accessible-name",
                                           "object:property-change:accessible-description")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["tree", "listen"])
    parser.add_argument("seconds", nargs="?", type=float, default=10)
    parser.add_argument("--app", default="Cirrovane")
    parser.add_argument("--all", action="store_true")
    args = parser.parse_args()
    if args.mode == "tree":
        dump(find_app(args.app), 0, args.all)
    else:
        find_app(args.app)
        listen(args.app, args.seconds)


if __name__ == "__main__":
    main()
