"""Drives the built programs as a person would: through the accessibility
tree (AT-SPI), the keyboard and pointer (xdotool) and the command line.

Runs inside tests/e2e/session.sh (a session bus, a virtual display, the
accessibility bus). A failed step leaves a screenshot and the accessibility
tree of the moment in the output folder and names them in the failure.
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import pyatspi
from gi.repository import GLib

DEFAULT_TIMEOUT = 15.0


class StepFailed(AssertionError):
    pass


def png_bytes(width, height, rgb_rows):
    """A PNG of 8-bit RGB rows (bytes of width * 3 each)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rgb_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def screenshot(path):
    """The whole virtual display as a PNG (X's 32-bit BGRX pixels)."""
    from Xlib import X, display
    d = display.Display()
    root = d.screen().root
    geometry = root.get_geometry()
    w, h = geometry.width, geometry.height
    data = root.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data
    rows = []
    for y in range(h):
        line = data[y * w * 4:(y + 1) * w * 4]
        row = bytearray(w * 3)
        row[0::3] = line[2::4]
        row[1::3] = line[1::4]
        row[2::3] = line[0::4]
        rows.append(bytes(row))
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, rows))
    d.close()


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def tree_text(acc, depth=0):
    lines = []
    try:
        states = acc.getState()
        flags = "".join(flag for flag, state in (("S", pyatspi.STATE_SHOWING), ("F", pyatspi.STATE_FOCUSED),
                                                 ("*", pyatspi.STATE_SELECTED), ("C", pyatspi.STATE_CHECKED))
                        if states.contains(state))
        lines.append("%s%s %r [%s]" % ("  " * depth, acc.getRoleName(), acc.name, flags))
        for child in acc:
            if child is not None:
                lines.extend(tree_text(child, depth + 1))
    except Exception as error:  # an object gone while we walk
        lines.append("%s(gone: %s)" % ("  " * depth, error))
    return lines


class StandIn:
    """The local stand-in of the service, on an ephemeral port, with a mail
    folder for sign-in codes."""

    def __init__(self, build, folder, port=0):
        self.build = build
        self.folder = folder
        self.mail = os.path.join(folder, "mail")
        os.makedirs(self.mail, exist_ok=True)
        self.database = os.path.join(folder, "standin.sqlite")
        self.tokens = {}
        self.start(port)

    def start(self, port=0):
        self.process = subprocess.Popen(
            [os.path.join(self.build, "standin", "lurra-standin"), "--port", str(port), "--db", self.database,
             "--mail-dir", self.mail], stdout=subprocess.PIPE, text=True)
        self.origin = self.process.stdout.readline().strip()
        if not self.origin:
            raise StepFailed("the stand-in did not start")
        self.port = int(self.origin.rsplit(":", 1)[1].rstrip("/"))

    def token(self, email):
        """An access token of `email`'s account, signed in by a code of its
        own (as a second device), to look at what reached the service."""
        http(self.origin, "POST", "v1/auth/email/start", {"email": email})
        answer = http(self.origin, "POST", "v1/auth/email/verify",
                      {"email": email, "code": self.latest_code(email), "deviceId": "e2e-check"})
        return answer["accessToken"]

    def call(self, email, method, path, body=None):
        """A request of `email`'s account to the service (signed in anew
        when its token has run out)."""
        import urllib.error
        if email not in self.tokens:
            self.tokens[email] = self.token(email)
        try:
            return http(self.origin, method, path, body, token=self.tokens[email])
        except urllib.error.HTTPError as error:
            if error.code != 401:
                raise
            self.tokens[email] = self.token(email)
            return http(self.origin, method, path, body, token=self.tokens[email])

    def saves(self, email):
        """The saves of `email`'s account as the service has them."""
        return self.call(email, "GET", "v1/saves?limit=100").get("items", [])

    def me(self, email):
        """`email`'s account as the service has it (name, preferences)."""
        return self.call(email, "GET", "v1/me")

    def capture(self, email, links, timeout=DEFAULT_TIMEOUT):
        """Saves `links` to `email`'s account as another device would, and
        waits until the service has read each of them."""
        import uuid
        jobs = []
        for link in links:
            answer = self.call(email, "POST", "v1/capture", {"url": link, "clientId": str(uuid.uuid4())})
            if answer.get("captureJobId"):
                jobs.append(answer["captureJobId"])
        end = time.monotonic() + timeout
        while jobs:
            if time.monotonic() > end:
                raise StepFailed("the service did not read %d of the saved links" % len(jobs))
            jobs = [job for job in jobs if self.call(email, "GET", "v1/capture/" + job).get("status") == "processing"]
            if jobs:
                time.sleep(0.2)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def latest_code(self, email, timeout=DEFAULT_TIMEOUT):
        """The code of the newest sign-in mail to `email`."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            mails = sorted(name for name in os.listdir(self.mail) if name.endswith(".eml") and email in name)
            if mails:
                with open(os.path.join(self.mail, mails[-1]), encoding="utf-8") as f:
                    for line in f:
                        if line.startswith("Your code: "):
                            return line.split(":", 1)[1].strip()
            time.sleep(0.1)
        raise StepFailed("no sign-in mail reached %s" % email)


def http(origin, method, path, body=None, token=None):
    import urllib.request
    request = urllib.request.Request(origin.rstrip("/") + "/" + path, method=method,
                                     data=None if body is None else json.dumps(body).encode())
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=10) as answer:
        text = answer.read()
        return json.loads(text) if text else None


def containing(*words):
    """A name test: the name holds every one of `words`."""
    def test(text):
        return text is not None and all(word in text for word in words)
    test.words = words
    return test


def described(name):
    if callable(name):
        return "with %s" % " and ".join(repr(word) for word in getattr(name, "words", ("?",)))
    return repr(name)


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)


class Desktop:
    """The programs under test and the steps a person takes with them."""

    def __init__(self, build, output):
        self.build = build
        self.output = output
        os.makedirs(output, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="lurra-e2e-")
        self.standin = StandIn(build, self.folder)
        self.info = os.path.join(self.folder, "info.json")
        with open(self.info, "w") as f:
            json.dump({"LurraAPIOrigin": self.standin.origin}, f)
        self.apps = []
        self.buses = []
        self.others = []
        self.clipboard = None
        self.step_name = "start"

    # Programs ---------------------------------------------------------------

    def environment(self, person=None):
        env = dict(os.environ)
        env["LURRA_INFO"] = self.info
        env.update(person or {})
        return env

    def second_person(self, name):
        """What a second person's session on this display differs in: a home
        and folders of their own (their own lurra, not taken for the first
        one's), a session bus of their own with no keyring on it (so their
        lurra keeps its session in its storage folder), and this session's
        accessibility bus (so the road sees their lurra too)."""
        home = os.path.join(self.folder, name)
        person = {"HOME": home}
        for key, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                            ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            person[key] = os.path.join(home, folder)
            os.makedirs(person[key], mode=0o700, exist_ok=True)
        config = os.path.join(home, "bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>"
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow receive_sender="*"/><allow own="*"/></policy>'
                    "</busconfig>\n" % person["XDG_RUNTIME_DIR"])
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, text=True)
        self.buses.append(bus)
        person["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if not person["DBUS_SESSION_BUS_ADDRESS"]:
            raise StepFailed("the second person's session bus did not start")
        from gi.repository import Gio
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        answer = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                   GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
        # Qt finds the accessibility bus by asking the session bus for it.
        name = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "a11y_bus.py"),
                                 answer.unpack()[0]], env=self.environment(person), stdout=subprocess.PIPE, text=True)
        self.buses.insert(0, name)
        if name.stdout.readline().strip() != "ready":
            raise StepFailed("the second person's session bus does not name the accessibility bus")
        return person

    def lurra_path(self):
        return os.path.join(self.build, "src", "app", "lurra")

    def start_lurra(self, *args, person=None):
        process = subprocess.Popen([self.lurra_path(), *args], env=self.environment(person))
        self.apps.append(process)
        return process

    def run_lurra(self, *args, timeout=10, person=None):
        """A second `lurra ARGS…`: its exit status and how long it took."""
        began = time.monotonic()
        done = subprocess.run([self.lurra_path(), *args], env=self.environment(person), timeout=timeout)
        return done.returncode, time.monotonic() - began

    def share_path(self):
        return os.path.join(self.build, "src", "extensions", "share", "lurra-share")

    def start_share(self, *args):
        """`lurra-share ARGS…`, as the file manager's "Open With" starts it."""
        process = subprocess.Popen([self.share_path(), *args], env=self.environment())
        self.apps.append(process)
        return process

    def close(self):
        if self.clipboard is not None and self.clipboard.poll() is None:
            self.clipboard.terminate()
            self.clipboard.wait(10)
        for process in self.apps:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        for bus in self.buses:
            if bus.poll() is None:
                bus.terminate()
                bus.wait(10)
        self.standin.stop()

    # The accessibility tree -------------------------------------------------

    def application(self, name="lurra", timeout=DEFAULT_TIMEOUT, process=None):
        """The application of that name (of that process, when given) on the
        accessibility bus."""
        def find():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name and (process is None or app.get_process_id() == process.pid):
                    return app
            return None
        return self.wait(find, "the application %r on the accessibility bus" % name, timeout)

    def find_all(self, root, role=None, name=None, only_showing=True):
        """Every (showing) object below `root` with the role and the name;
        `name` is the name itself, or a test of it."""
        found = []
        matches = name if callable(name) else (lambda text: name is None or text == name)

        def walk(acc):
            try:
                if only_showing and acc.getRoleName() != "application" and not showing(acc):
                    return
                if (role is None or acc.getRoleName() == role) and matches(acc.name):
                    found.append(acc)
                for child in acc:
                    if child is not None:
                        walk(child)
            except Exception:
                pass
        walk(root)
        return found

    def find(self, role, name, app=None, timeout=DEFAULT_TIMEOUT):
        root = app or self.application()

        def one():
            found = self.find_all(root, role, name)
            return found[0] if found else None
        return self.wait(one, "a showing %s named %s" % (role, described(name)), timeout)

    def gone(self, role, name, app=None, timeout=DEFAULT_TIMEOUT):
        root = app or self.application()
        self.wait(lambda: not self.find_all(root, role, name), "no %s named %s any more" % (role, described(name)),
                  timeout)

    def press(self, acc):
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("Press", "press", "click"):
                try:
                    action.doAction(i)
                except GLib.GError as error:
                    # The application answers a press once it has acted on
                    # it; one that opens a screen not made yet (a sheet's
                    # first showing, on a busy machine) answers after the
                    # bus stopped waiting. The press was taken: the next step
                    # waits for what it shows, as a person does.
                    if "Did not receive a reply" not in str(error):
                        raise
                    print("step: (the press is answered late)", flush=True)
                return
        raise StepFailed("%s %r has no Press action" % (acc.getRoleName(), acc.name))

    def selected(self, acc):
        try:
            return acc.getState().contains(pyatspi.STATE_SELECTED)
        except Exception:
            return False

    def text_of(self, acc):
        text = acc.queryText()
        return text.getText(0, text.characterCount)

    # Keyboard and pointer ---------------------------------------------------

    def click(self, acc):
        extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def type_into(self, field, text):
        """Types into a text field: the pointer into it (without a window
        manager the keyboard follows the pointer), a click, then the keys."""
        self.click(field)
        time.sleep(0.1)
        self.type_text(text)

    def type_text(self, text):
        """Types `text` where the keyboard is."""
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def scroll(self, acc, clicks):
        """The pointer's wheel turned down `clicks` times over `acc`."""
        extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "--repeat", str(clicks), "--delay", "30", "5"],
                       check=True)

    def pasted(self):
        """What the clipboard holds now, as pasting it elsewhere would give."""
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=5)
        return done.stdout.decode() if done.returncode == 0 else ""

    def key(self, *keys):
        subprocess.run(["xdotool", "key", *keys], check=True)

    def copy(self, text):
        """Puts `text` on the clipboard, as copying it in another program
        would; that program keeps offering it until the road ends."""
        if self.clipboard is not None and self.clipboard.poll() is None:
            self.clipboard.terminate()
            self.clipboard.wait(10)
        self.clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()

        def offered():
            done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=5)
            return done.returncode == 0 and done.stdout.decode() == text
        self.wait(offered, "the clipboard to hold %r" % text)

    def wait_for_tray(self):
        """The tray of the session, ready to take icons."""
        from Xlib import display
        d = display.Display()
        selection = d.intern_atom("_NET_SYSTEM_TRAY_S%d" % d.get_default_screen())
        try:
            def owner():
                found = d.get_selection_owner(selection)
                return getattr(found, "id", found) != 0
            self.wait(owner, "a tray on the display")
        finally:
            d.close()

    def tray_icon(self, process):
        """The X window of `process`'s icon, embedded in the tray (a tray icon
        is not part of the accessibility tree)."""
        from Xlib import X, display
        d = display.Display()
        root = d.screen().root
        pid_atom = d.intern_atom("_NET_WM_PID")

        def embedded(window, parent):
            try:
                children = window.query_tree().children
            except Exception:
                return None
            for child in children:
                try:
                    pid = child.get_full_property(pid_atom, X.AnyPropertyType)
                    attributes = child.get_attributes()
                except Exception:
                    continue
                if (parent is not None and pid is not None and pid.value and pid.value[0] == process.pid
                        and attributes.map_state == X.IsViewable):
                    return child.id
                found = embedded(child, window)
                if found:
                    return found
            return None
        try:
            return self.wait(lambda: embedded(root, None), "lurra's icon in the tray")
        finally:
            d.close()

    def click_tray_icon(self, process):
        window = self.tray_icon(process)
        subprocess.run(["xdotool", "mousemove", "--window", str(window), "8", "8", "click", "1"], check=True)

    def other_window(self):
        """Another program's window, mapped and holding the keyboard focus
        (as a person's browser would when they press the hot key)."""
        from Xlib import X, display
        d = display.Display()
        screen = d.screen()
        window = screen.root.create_window(1100, 40, 400, 300, 0, screen.root_depth, X.InputOutput,
                                           X.CopyFromParent, background_pixel=screen.white_pixel,
                                           event_mask=X.ExposureMask)
        window.set_wm_name("Another program")
        window.map()
        d.sync()
        time.sleep(0.2)
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
        self.others.append(d)
        return window

    # Steps ------------------------------------------------------------------

    def wait(self, probe, what, timeout=DEFAULT_TIMEOUT):
        """Asks `probe` until it answers; an object that went away under it
        (a view made anew) counts as no answer yet."""
        end = time.monotonic() + timeout
        while True:
            try:
                result = probe()
            except GLib.GError as error:
                result, last = None, error
            else:
                last = None
            if result:
                return result
            if time.monotonic() > end:
                raise StepFailed("waited %.0f s for %s%s" % (timeout, what, " (%s)" % last if last else ""))
            time.sleep(0.1)

    def step(self, name):
        self.step_name = name
        print("step:", name, flush=True)

    def record_failure(self):
        """The screen and the accessibility tree of the moment, kept."""
        stem = os.path.join(self.output, "failed-" + self.step_name.replace(" ", "-"))
        kept = []
        try:
            screenshot(stem + ".png")
            kept.append(stem + ".png")
        except Exception as error:
            print("no screenshot:", error)
        try:
            lines = []
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None:
                    lines.extend(tree_text(app))
            with open(stem + ".tree.txt", "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            kept.append(stem + ".tree.txt")
            print("\n".join(lines))
        except Exception as error:
            print("no accessibility tree:", error)
        return kept


def main(road):
    """Runs `road(desktop)`; on a failure keeps what was on the screen."""
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--output", required=True)
    options = parser.parse_args()
    desktop = Desktop(options.build, options.output)
    try:
        road(desktop)
        print("road: every step passed")
        return 0
    except Exception as error:
        import traceback
        traceback.print_exc()
        print("FAILED at step %r: %s" % (desktop.step_name, error), flush=True)
        for path in desktop.record_failure():
            print("kept:", path)
        return 1
    finally:
        desktop.close()


if __name__ == "__main__":
    sys.exit("import this module; tests/e2e/road.py is the road")
