"""A person's road through Lurra, from the first start to the saves, a project
shared with a second person in a lurra of their own, the digest, the
profile, and out again."""

import os
import sys
import time

import pyatspi

from lurra_e2e import StepFailed, containing, main, png_bytes, strings_in

EMAIL = "ada@example.org"
# The second person, who joins a shared project.
GUEST = "grace@example.org"
LINK = "https://example.org/a-lamp-for-the-desk"
# What the service makes of the link's path.
TITLE = "A lamp for the desk"
NOTE = "for the reading corner"
SEARCHED = "corner"
# Saved from another device right after the sign-in: the week's digest picks
# them (the service picks the oldest open saves), and the projects take them.
CHAIR, SHELF, RUG = "A chair by the window", "A shelf for paperbacks", "A rug for the hall"
ELSEWHERE = ["https://example.org/a-chair-by-the-window", "https://example.org/a-shelf-for-paperbacks",
             "https://example.org/a-rug-for-the-hall"]
PROJECT, RENAMED = "Reading corner", "Reading nook"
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


def save_titled(desktop, title):
    for save in desktop.standin.saves(EMAIL):
        if save.get("title") == title:
            return save
    raise StepFailed("no save titled %r on the service" % title)


def sign_in(desktop, app, email):
    """The e-mail code sign-in of a new account, its welcome skipped; the
    window's sections."""
    desktop.press(desktop.find("push button", "Use email instead", app))
    desktop.type_into(desktop.find("text", "Email address", app), email)
    desktop.press(desktop.find("push button", "Send code", app))
    code = desktop.standin.latest_code(email)
    desktop.type_into(desktop.find("text", "Sign-in code", app), code)
    desktop.press(desktop.find("push button", "Create an account", app))
    sections = desktop.find("panel", "Sections", app, timeout=20)
    welcome = desktop.find("dialog", "Welcome", app)
    desktop.press(desktop.find("push button", "Skip", welcome))
    desktop.gone("dialog", "Welcome", app)
    return sections


def make_projects(desktop, app, sections):
    """From the empty projects tab: a project from a template, then one made
    with the new-project sheet, opened, renamed and given one more save."""
    desktop.step("a project from a template on the empty projects tab")
    desktop.press(desktop.find("push button", "Projects", sections))
    desktop.find("heading", "Group your saves", app)
    desktop.press(desktop.find("push button", "Trip project, click to create", app))
    desktop.find("push button", "Trip project, created", app)

    desktop.step("a new project: a name, a date, two saves")
    desktop.press(desktop.find("push button", "Something else, new project", app))
    sheet = desktop.find("dialog", "New project", app)
    desktop.type_into(desktop.find("text", "Project name", sheet), PROJECT)
    desktop.press(desktop.find("push button", "In 2 weeks", sheet))
    desktop.wait(lambda: desktop.selected(desktop.find("push button", "In 2 weeks", sheet)), "the date chosen")
    desktop.press(desktop.find("push button", "Add saves", sheet))
    desktop.find("heading", "Add to " + PROJECT, sheet)
    # The sheet picks what fits the name on its own (the lamp, by its note)
    # once the service's suggestions are back, adding them to what is picked
    # by then: the person's picks follow Zib's word on what it found.
    desktop.find("push button", CHAIR, sheet)
    desktop.gone("label", "Loading saves", sheet)
    desktop.gone("label", "Let me look through your saves…", sheet)
    for tile in desktop.find_all(sheet, "push button", lambda name: name in (TITLE, CHAIR, SHELF, RUG)):
        if tile.getState().contains(pyatspi.STATE_CHECKED) != (tile.name in (CHAIR, RUG)):
            desktop.press(tile)
    desktop.press(desktop.find("push button", "Create with 2 saves", sheet))
    desktop.find("heading", PROJECT + " is ready", sheet, timeout=20)
    desktop.press(desktop.find("push button", "Open " + PROJECT, sheet))
    desktop.gone("dialog", "New project", app)
    desktop.find("heading", PROJECT, app)
    desktop.find("push button", containing("2 saves"), app)

    desktop.step("the project renamed on its page")
    desktop.press(desktop.find("push button", "More", app))
    # Qt's menu items offer no action to press: a click, as a person makes.
    desktop.click(desktop.find("menu item", "Rename", app))
    field = desktop.find("text", "Project name", app)
    desktop.wait(lambda: field.getState().contains(pyatspi.STATE_FOCUSED), "the name field holding the keyboard")
    desktop.key("ctrl+a")
    desktop.type_text(RENAMED)
    desktop.key("Return")
    desktop.find("heading", RENAMED, app)

    desktop.step("a save added to the project")
    desktop.press(desktop.find("push button", "Add saves", app))
    sheet = desktop.find("dialog", "Add saves", app)
    desktop.press(desktop.find("push button", SHELF, sheet))
    desktop.press(desktop.find("push button", "Add 1 save", sheet))
    desktop.gone("dialog", "Add saves", app)
    desktop.find("push button", containing("3 saves"), app)

    def on_the_service():
        project = [p for p in desktop.standin.call(EMAIL, "GET", "v1/projects")["items"] if p["name"] == RENAMED]
        return project and all(save_titled(desktop, title).get("projectId") == project[0]["id"]
                               for title in (CHAIR, RUG, SHELF))
    desktop.wait(on_the_service, "the renamed project with its three saves on the service")


def share_project(desktop, app):
    """The owner's link, opened by a second person in their own lurra; they
    join, and the owner sees them."""
    desktop.step("the owner's share sheet gives a link")
    desktop.press(desktop.find("push button", "Share project", app))
    sheet = desktop.find("dialog", "Share project", app)
    desktop.find("label", containing("Link works until"), sheet, timeout=20)
    desktop.press(desktop.find("push button", "Share invite link", sheet))
    desktop.click(desktop.find("menu item", "Copy link", app))
    link = desktop.wait(lambda: (lambda text: text.startswith("https://") and text)(desktop.pasted()),
                        "the invite link on the clipboard")
    desktop.press(desktop.find("push button", "Close", sheet))
    desktop.gone("dialog", "Share project", app)

    desktop.step("a second person's lurra opens the link and joins")
    guest = desktop.second_person("guest")
    other = desktop.start_lurra(person=guest)
    theirs = desktop.application(process=other)
    sign_in(desktop, theirs, GUEST)
    status, _ = desktop.run_lurra(link, person=guest)
    if status != 0:
        raise StepFailed("lurra %s for the second person ended with %d" % (link, status))
    invite = desktop.find("dialog", "Invite", theirs, timeout=20)
    desktop.press(desktop.find("push button", "Join " + RENAMED, invite))
    desktop.find("heading", RENAMED, theirs, timeout=20)
    desktop.find("push button", containing(SHELF, "added by Ada"), theirs)
    # Their window lies over the owner's: it goes, as when they quit.
    other.terminate()
    other.wait(10)

    desktop.step("the owner sees the new member")
    # The project page reads the project anew each time it opens.
    desktop.press(desktop.find("push button", "Back", app))
    desktop.press(desktop.find("push button", containing(RENAMED), app, timeout=20))
    members = desktop.find("push button", containing("Grace"), app, timeout=20)
    desktop.press(members)
    sheet = desktop.find("dialog", "Share project", app)
    desktop.find("list item", containing("Grace"), sheet, timeout=20)
    desktop.press(desktop.find("push button", "Close", sheet))
    desktop.gone("dialog", "Share project", app)


def answer_digest(desktop, app, sections):
    desktop.step("the week's digest: a pick answered, then undone")
    desktop.press(desktop.find("push button", lambda name: name is not None and name.startswith("Digest"), sections))
    desktop.find("heading", "This week", app, timeout=20)
    card = desktop.find("panel", CHAIR, app)
    desktop.press(desktop.find("push button", "Used it", card))
    chair = save_titled(desktop, CHAIR)["id"]

    def outcome():
        return [save for save in desktop.standin.saves(EMAIL) if save["id"] == chair][0].get("outcome")
    desktop.wait(lambda: outcome() == "yes", "the pick's answer on the service")
    desktop.press(desktop.find("push button", "Undo", card))
    desktop.find("push button", "Used it", card)
    desktop.wait(lambda: outcome() is None, "the answer undone on the service")


def change_profile(desktop, app):
    desktop.step("the profile: the digest's day and hour changed")
    desktop.press(desktop.find("push button", "Profile and settings", app))
    desktop.press(desktop.find("push button", "Digest, Sundays, 9:00 AM", app, timeout=20))
    sheet = desktop.find("dialog", "Digest time", app)
    desktop.press(desktop.find("push button", "Wednesday", sheet))
    desktop.press(desktop.find("push button", "7 PM", sheet))
    desktop.press(desktop.find("push button", "Set Wednesdays, 7:00 PM", sheet))
    desktop.gone("dialog", "Digest time", app)
    desktop.find("push button", "Digest, Wednesdays, 7:00 PM", app)
    desktop.wait(lambda: (lambda prefs: (prefs.get("digestWeekday"), prefs.get("digestHour")) == (3, 19))(
        desktop.standin.me(EMAIL)["prefs"]), "the digest's slot on the service")

    desktop.step("the profile: a notification turned off")
    desktop.press(desktop.find("push button", containing("Nudges, "), app))
    sheet = desktop.find("dialog", "Notifications", app)
    desktop.press(desktop.find("check box", "Streak nudge", sheet))
    desktop.wait(lambda: not desktop.find("check box", "Streak nudge", sheet).getState().contains(
        pyatspi.STATE_CHECKED), "the streak nudge off")
    desktop.press(desktop.find("push button", "Done", sheet))
    desktop.gone("dialog", "Notifications", app)
    desktop.wait(lambda: desktop.standin.me(EMAIL)["prefs"]["notify"].get("streak") is False,
                 "the streak nudge off on the service")


def sign_out(desktop, app):
    desktop.step("signed out back to the sign-in")
    # The account's buttons lie at the end of the profile.
    desktop.scroll(desktop.find("heading", "Preferences", app), 10)
    desktop.find("push button", "How to save on this computer", app)
    desktop.press(desktop.find("push button", "Sign out", app))
    question = desktop.find("alert", "Sign out of Lurra?", app)
    desktop.press(desktop.find("push button", "Sign out", question))
    desktop.find("push button", "Use email instead", app, timeout=20)


def road(desktop):
    desktop.step("first start shows the sign-in")
    desktop.wait_for_tray()
    lurra = desktop.start_lurra()
    app = desktop.application()

    desktop.step("sign in with the e-mail code, the welcome sheet of a new account skipped")
    sections = sign_in(desktop, app, EMAIL)
    desktop.standin.capture(EMAIL, ELSEWHERE)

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

    desktop.press(desktop.find("push button", "Close details", app))
    desktop.gone("panel", "Save details", app)
    make_projects(desktop, app, sections)
    share_project(desktop, app)
    answer_digest(desktop, app, sections)
    change_profile(desktop, app)

    desktop.step("lurra delivers the shared picture now that the service is back")
    # lurra's next regular round (a minute apart) takes it up, once its wait
    # after the failed try has passed.
    left = max(150 - (time.monotonic() - shared_at), 10)
    desktop.wait(lambda: shared_picture_on(desktop.standin.saves(EMAIL)), "the shared picture on the service",
                 timeout=left)
    desktop.gone("label", containing("waiting to go up"), app)
    sign_out(desktop, app)

if __name__ == "__main__":
    sys.exit(main(road))
