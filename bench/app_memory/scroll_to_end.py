"""Scrolls lurra's library to its end as a person would: the scroll bar's
thumb dragged to the bottom until the oldest save's tile is on the
screen. The accessibility tree finds the controls and tells when the end is
there; the stand-in's request log says when the next page has come.

    /usr/bin/python3 scroll_to_end.py PID ORIGIN "NAME OF THE LAST TILE" [TIMEOUT_SECONDS]

Exits 0 once the last tile shows, 1 when the time runs out, 2 when the
library goes back to its first page on the way and asks for pages it had
already (its regular refresh asks for the first page again; it must keep
the pages loaded so far).
"""

import json
import subprocess
import sys
import time
import urllib.request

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


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return


def pages_asked(origin):
    """The pages after the first that the service has been asked for so far
    (their queries, in order)."""
    with urllib.request.urlopen(origin.rstrip("/") + "/_standin/requests", timeout=120) as answer:
        items = json.loads(answer.read()).get("items", [])
    return [item["query"] for item in items
            if item.get("path") == "/v1/saves" and "limit=" in item.get("query", "") and "cursor=" in item["query"]]


def main():
    pid, origin, last = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 900
    end = time.monotonic() + timeout

    def wait(probe, what):
        while time.monotonic() < end:
            found = probe()
            if found:
                return found
            time.sleep(0.2)
        sys.exit("scroll_to_end: no %s" % what)

    # The log so far is the seeding's.
    urllib.request.urlopen(urllib.request.Request(origin.rstrip("/") + "/_standin/requests", method="DELETE"),
                           timeout=120).close()
    app = wait(lambda: application(pid), "lurra on the accessibility bus")
    # The first tiles, then a new account's welcome sheet skipped (it comes
    # with them), then the library tab.
    wait(lambda: any(b.name and "Thing " in b.name for b in showing_objects(app, "push button")), "tiles")
    welcome_until = time.monotonic() + 3
    while time.monotonic() < welcome_until:
        if any(d.name == "Welcome" for d in showing_objects(app, "dialog")):
            press(wait(lambda: next((b for b in showing_objects(app, "push button") if b.name == "Skip"), None),
                       "Skip on the welcome sheet"))
            wait(lambda: not any(d.name == "Welcome" for d in showing_objects(app, "dialog")), "welcome gone")
            break
        time.sleep(0.2)
    press(wait(lambda: next((b for b in showing_objects(app, "push button") if b.name == "Library"), None),
               "Library tab"))
    # The scroll bar's thumb dragged to the bottom, again each time a page
    # has come in and made the library longer (the wheel would take the
    # better part of an hour over 10,000 saves).
    def bar_box():
        # A busy application may not answer in time; asked again then.
        try:
            bar = next(iter(showing_objects(app, "scroll bar")), None)
            return bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if bar else None
        except Exception:
            return None
    box = wait(bar_box, "scroll bar")
    x, bottom = box.x + box.width // 2, box.y + box.height - 2
    # Dragged again and again: a drag before the page has come in finds the
    # thumb at the bottom already and does nothing; the one after it brings
    # the end into view again, and with it the next page.
    pages = len(pages_asked(origin))
    drags, last_page_at = 0, time.monotonic()
    while time.monotonic() < end:
        subprocess.run(["xdotool", "mousemove", str(x), str(bottom - 20), "mousedown", "1", "mousemove", str(x),
                        str(bottom), "mouseup", "1"], check=True)
        drags += 1
        time.sleep(0.25)
        asked = pages_asked(origin)
        now = len(asked)
        if now != len(set(asked)):
            # A page asked for twice: the library started over from its first page.
            print("scroll_to_end: the library went back to its first page after %d pages" % now, flush=True)
            return 2
        if now != pages:
            if now // 25 != pages // 25:
                print("scroll_to_end: %d pages loaded" % now, flush=True)
            pages, last_page_at = now, time.monotonic()
        elif time.monotonic() - last_page_at > 5:
            if any(b.name and last in b.name for b in showing_objects(app, "push button")):
                print("scroll_to_end: the last tile shows after %d pages, %d drags" % (pages, drags), flush=True)
                return 0
            last_page_at = time.monotonic()
    print("scroll_to_end: the last tile did not show in %.0f s" % timeout, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
