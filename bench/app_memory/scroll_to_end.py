"""Scrolls lurra's library to its end as a person would: the pointer over the
library, the mouse wheel turned until the oldest save's tile is on the
screen. Watches through the accessibility tree only.

    /usr/bin/python3 scroll_to_end.py PID "NAME OF THE LAST TILE" [TIMEOUT_SECONDS]

Exits 0 once the last tile shows, 1 when the time runs out.
"""

import re
import subprocess
import sys
import time

import pyatspi


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(acc, found):
    try:
        if acc.getRoleName() != "application" and not showing(acc):
            return
        found(acc)
        for child in acc:
            if child is not None:
                walk(child, found)
    except Exception:
        pass  # an object gone while we walk


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def showing_objects(app, role):
    out = []
    walk(app, lambda acc: out.append(acc) if acc.getRoleName() == role else None)
    return out


def main():
    pid, last = int(sys.argv[1]), sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 900
    end = time.monotonic() + timeout
    app = None
    while app is None and time.monotonic() < end:
        app = application(pid)
        time.sleep(0.2)
    if app is None:
        sys.exit("scroll_to_end: lurra is not on the accessibility bus")

    # The library tab, then the pointer over its grid.
    library = None
    while library is None and time.monotonic() < end:
        buttons = showing_objects(app, "push button")
        library = next((b for b in buttons if b.name == "Library"), None)
        time.sleep(0.2)
    if library is None:
        sys.exit("scroll_to_end: no Library tab")
    action = library.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
    frame = None
    while frame is None and time.monotonic() < end:
        frame = next((f for f in showing_objects(app, "frame") if f.name == "Lurra"), None)
        time.sleep(0.2)
    box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Right of the sidebar, in the middle of the screen's height.
    x, y = box.x + box.width * 2 // 3, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)

    number = re.compile(r"Thing (\d+) ")
    lowest = None
    turns = 0
    while time.monotonic() < end:
        tiles = [b.name for b in showing_objects(app, "push button") if b.name and "Thing " in b.name]
        if any(last in name for name in tiles):
            print("scroll_to_end: the last tile shows after %d turns of the wheel" % turns, flush=True)
            return 0
        numbers = [int(m.group(1)) for m in (number.search(name) for name in tiles) if m]
        if numbers and (lowest is None or min(numbers) < lowest - 500):
            lowest = min(numbers)
            print("scroll_to_end: at %s" % lowest, flush=True)
        subprocess.run(["xdotool", "click", "--repeat", "40", "--delay", "8", "5"], check=True)
        turns += 40
    print("scroll_to_end: the last tile did not show in %.0f s" % timeout, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
