"""A person's road through Lurra, from the first start to the saves."""

import os
import sys
import time

from lurra_e2e import StepFailed, containing, main, png_bytes, strings_in

EMAIL = "ada@example.org"
LINK = "https://example.org/a-lamp-for-the-desk"
# What the service makes of the link's path.
TITLE = "A lamp for the desk"
NOTE = "for the reading corner"
SEARCHED = "corner"
PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui", "picture.png")


def shared_picture_on(saves):
    """Whether the shared picture (the only one 64 x 48) is among `saves`."""
    return any(save.get("kind") == "image" and (save.get("image") or {}).get("width") == 64
               and save["image"].get("height") == 48 for save in saves)


def save_of(desktop, link):
    for save in desktop.standin.saves(EMAIL):
        if save.get("url") == link:
            return save
    raise StepFailed("the link %s is not among the saves on the service" % link)


def road(desktop):
    desktop.step("first start shows the sign-in")
    desktop.wait_for_tray()
    lurra = desktop.start_lurra()
    app = desktop.application()
    desktop.press(desktop.find("push button", "Use email instead", app))

    desktop.step("sign in with the e-mail code")
    desktop.type_into(desktop.find("text", "Email address", app), EMAIL)
    desktop.press(desktop.find("push button", "Send code", app))
    code = desktop.standin.latest_code(EMAIL)
    desktop.type_into(desktop.find("text", "Sign-in code", app), code)
    desktop.press(desktop.find("push button", "Create an account", app))
    sections = desktop.find("panel", "Sections", app, timeout=20)

    desktop.step("the welcome sheet of a new account, skipped")
    welcome = desktop.find("dialog", "Welcome", app)
    desktop.press(desktop.find("push button", "Skip", welcome))
    desktop.gone("dialog", "Welcome", app)

    desktop.step("a lurra: link from a second process")
    status, _ = desktop.run_lurra("lurra://projects")
    if status != 0:
        raise StepFailed("the second lurra ended with %d" % status)
    projects = desktop.find("push button", "Projects", sections)
    desktop.wait(lambda: desktop.selected(projects), "the projects tab selected")

    # Early on purpose: lurra takes the waiting picture up on its next
    # regular round, which comes while the rest of the road goes on.
    desktop.step("a picture shared while the service is away waits")
    shelf = os.path.join(desktop.folder, "shelf.png")
    with open(shelf, "wb") as f:
        f.write(png_bytes(64, 48, [bytes([40, 110, 200]) * 64] * 48))
    desktop.standin.stop()
    share = desktop.start_share(shelf)
    sheet = desktop.application("lurra-share")
    desktop.find("heading", "Saved for later", sheet, timeout=20)
    desktop.find("label", "It goes up as soon as Lurra is reachable.", sheet)
    desktop.press(desktop.find("push button", "Done", sheet))
    desktop.wait(lambda: share.poll() is not None, "lurra-share to end once its sheet is closed")
    if share.returncode != 0:
        raise StepFailed("lurra-share ended with %d" % share.returncode)
    desktop.standin.start(desktop.standin.port)
    shared_at = time.monotonic()

    desktop.step("the hot key from another program opens quick capture")
    desktop.other_window()
    desktop.key("ctrl+alt+k")
    panel = desktop.find("frame", "Quick capture", app)

    desktop.step("a link pasted into quick capture is saved")
    desktop.copy(LINK)
    field = desktop.find("text", "Paste or type a link", panel)
    desktop.click(field)
    desktop.key("ctrl+v")
    desktop.wait(lambda: desktop.text_of(desktop.find("text", "Paste or type a link", panel)) == LINK,
                 "the pasted link in the field")
    desktop.press(desktop.find("push button", "Save", panel))
    desktop.find("heading", "Saved to Lurra", panel, timeout=20)
    desktop.press(desktop.find("push button", "Done", panel))
    desktop.gone("frame", "Quick capture", app)
    saves = desktop.standin.saves(EMAIL)
    if not any(LINK in strings_in(save) for save in saves):
        raise StepFailed("the link is not among the saves on the service: %s" % saves)

    desktop.step("a picture opened with lurra from the file manager")
    status, _ = desktop.run_lurra(PICTURE)
    if status != 0:
        raise StepFailed("lurra %s ended with %d" % (PICTURE, status))
    panel = desktop.find("frame", "Quick capture", app)
    desktop.find("heading", "Saved to Lurra", panel, timeout=20)
    desktop.press(desktop.find("push button", "Done", panel))
    desktop.gone("frame", "Quick capture", app)

    desktop.step("the library shows the link's tile")
    desktop.press(desktop.find("push button", "Library", sections))
    tile = desktop.find("push button", containing(TITLE), app, timeout=30)

    desktop.step("the tile opens the details pane")
    desktop.press(tile)
    details = desktop.find("panel", "Save details", app)

    desktop.step("intent and note changed reach the service")
    intents = desktop.find("panel", "Why you saved it", details)
    desktop.press(desktop.find("push button", "Buy", intents))
    # The chips are made anew for the changed save.
    desktop.wait(lambda: any(desktop.selected(chip) for chip in desktop.find_all(intents, "push button", "Buy")),
                 "Buy chosen")
    desktop.type_into(desktop.find("text", "Note", details), NOTE)
    desktop.key("Return")
    desktop.wait(lambda: (lambda save: save.get("intent") == "Buy" and save.get("why") == NOTE)(save_of(desktop, LINK)),
                 "the intent and the note on the service", timeout=20)

    desktop.step("search finds the save by a word of its note")
    desktop.press(desktop.find("push button", "Search", sections))
    desktop.type_into(desktop.find("text", "Search your saves", app), SEARCHED)
    desktop.find("push button", containing(TITLE, NOTE), app, timeout=20)

    desktop.step("the tray's popover lists the save")
    desktop.click_tray_icon(lurra)
    row = desktop.find("push button", TITLE, app, timeout=20)
    desktop.key("Escape")
    desktop.wait(lambda: not desktop.find_all(app, "push button", TITLE), "the popover closed")
    del row

    desktop.step("a lurra: link to the save from a second process opens it")
    save_id = save_of(desktop, LINK)["id"]
    desktop.press(desktop.find("push button", "Close details", app))
    desktop.gone("panel", "Save details", app)
    desktop.press(desktop.find("push button", "Projects", sections))
    status, _ = desktop.run_lurra("lurra://save/%s" % save_id)
    if status != 0:
        raise StepFailed("lurra lurra://save/%s ended with %d" % (save_id, status))
    details = desktop.find("panel", "Save details", app)
    desktop.wait(lambda: desktop.text_of(desktop.find("text", "Title", details)) == TITLE,
                 "the save's title in the details pane")

    desktop.step("lurra delivers the shared picture now that the service is back")
    # lurra's next regular round (a minute apart) takes it up, once its wait
    # after the failed try has passed.
    left = max(150 - (time.monotonic() - shared_at), 10)
    desktop.wait(lambda: shared_picture_on(desktop.standin.saves(EMAIL)), "the shared picture on the service",
                 timeout=left)
    desktop.gone("label", containing("waiting to go up"), app)

if __name__ == "__main__":
    sys.exit(main(road))
