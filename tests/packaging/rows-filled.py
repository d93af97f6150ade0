#!/usr/bin/python3
"""Waits until the running Cirrovane shows a report in COUNT city rows, read as a screen reader
reads them: over AT-SPI, a row is filled once its "Date and time, CITY" label has a caption
(its accessible description) other than "N/A".

    rows-filled.py COUNT SECONDS

Looks every quarter of a second. Once COUNT shown rows are filled it prints the wall-clock
time it saw them (seconds since the epoch) and then each shown row's captions, and exits 0;
after SECONDS without that it prints the rows as they are and exits 1. Runs with the system
Python, which has pyatspi, on the session bus of the application, which must run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
"""
import sys
import time

import pyatspi

CAPTIONS = ["City", "Date and time", "Temperature", "Humidity", "Wind in mph", "Pressure",
            "Current conditions"]


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "cirrovane":
            return app
    return None


def labels(node, found):
    """Every shown label of the tree, by accessible name: its caption."""
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if child.getRoleName() in ("label", "static"):
            found[child.name] = child.description
        labels(child, found)
    return found


def rows(app):
    """The shown rows: (city, {caption name: caption})."""
    found = labels(app, {})
    cities = sorted(name.split(", ", 1)[1] for name in found
                    if name.startswith("Date and time, "))
    return [(city, {c: found.get(f"{c}, {city}", "") for c in CAPTIONS}) for city in cities]


def main():
    count, seconds = int(sys.argv[1]), float(sys.argv[2])
    deadline = time.monotonic() + seconds
    shown, done = [], False
    while not done and time.monotonic() < deadline:
        try:
            app = find_app()
            shown = rows(app) if app is not None else []
        except Exception:  # the tree changed while it was read: look again
            shown = []
        done = len([r for r in shown if r[1]["Date and time"] not in ("", "N/A")]) >= count
        if not done:
            time.sleep(0.25)
    print(f"{time.time():.3f}" if done else "not filled")
    for city, captions in shown:
        print(city + ": " + " | ".join(captions[c] for c in CAPTIONS[1:]))
    sys.exit(0 if done else 1)


if __name__ == "__main__":
    main()
