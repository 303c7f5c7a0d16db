"""A person's road through Lurra with the keyboard alone, no pointer: sign in,
save a link, open the menus from F10 and Alt, make a project and rename it,
open and close each sheet, set a reminder, answer a digest pick, flip a
notification, sign out. Every sheet and confirmation takes the keys when it
opens; 25 Tabs and 25 Shift+Tabs there never leave it; closing it gives the
keys back. Run on the bare display and under a window manager
(LURRA_E2E_WM). At the end the road says how many keys it pressed."""

import os
import sys

from lurra_e2e import StepFailed, containing, main, strings_in

EMAIL = "lin@example.org"
LINK = "https://example.org/a-kettle-for-the-studio"
TITLE = "A kettle for the studio"
# Saved from another device: the digest picks the oldest open saves.
ELSEWHERE = ["https://example.org/a-desk-by-the-window", "https://example.org/a-lamp-for-the-hall"]
PICK = "A desk by the window"
PROJECT, RENAMED = "Studio", "Studio corner"


def sheet_round(desktop, app, name, close="Escape"):
    """The sheet `name` holds the keys: 25 Tabs and 25 Shift+Tabs stay in
    it; then `close` (a key) takes it away."""
    sheet = desktop.find("dialog", name, app)
    # It took the keys when it opened: the first Tab lands inside it.
    first = desktop.press_and_move("Tab", "the first Tab in the sheet %r" % name)
    if not desktop.is_inside(first, sheet):
        raise StepFailed("the first Tab after %r opened went to %s %r" % (name, first.getRoleName(), first.name))
    desktop.tab_round(sheet)
    if close:
        desktop.press_keys(close)
        desktop.gone("dialog", name, app)
    return sheet


def sign_in(desktop, app):
    desktop.step("sign in with the e-mail code, by keyboard")
    desktop.tab_to("push button", "Use email instead")
    desktop.press_keys("Return")
    desktop.wait_focus("text", "Email address")
    desktop.type_keys(EMAIL)
    desktop.press_keys("Return")
    code = desktop.standin.latest_code(EMAIL)
    desktop.wait_focus("text", "Sign-in code")
    desktop.type_keys(code)
    # The code goes on its own once typed: the page that follows, then its button.
    desktop.find("heading", containing("No Lurra account uses"), app, timeout=20)
    desktop.tab_to("push button", "Create an account")
    desktop.press_keys("Return")

    desktop.step("the welcome sheet holds the keys, then Skip")
    sections = desktop.find("panel", "Sections", app, timeout=20)
    welcome = sheet_round(desktop, app, "Welcome", close=None)
    desktop.tab_to("push button", "Skip", inside=welcome)
    desktop.press_keys("Return")
    desktop.gone("dialog", "Welcome", app)
    return sections


def save_a_link(desktop, app):
    desktop.step("a link saved with Ctrl+N")
    desktop.press_keys("ctrl+n")
    panel = desktop.find("frame", "Quick capture", app)
    desktop.wait_focus("text", "Paste or type a link")
    desktop.type_keys(LINK)
    desktop.press_keys("Return")
    desktop.find("heading", "Saved to Lurra", panel, timeout=20)
    desktop.tab_to("push button", "Done", inside=panel)
    desktop.press_keys("Return")
    desktop.gone("frame", "Quick capture", app)
    desktop.wait(lambda: any(LINK in strings_in(save) for save in desktop.standin.saves(EMAIL)),
                 "the link among the saves on the service")


def menus_by_keyboard(desktop, app):
    desktop.step("the menus by keyboard: F10, the arrows, Escape, Alt and a title's letter")
    before = desktop.focused()
    desktop.press_keys("F10")
    desktop.wait_focus("menu item", "Save a Link or Picture…")
    desktop.press_keys("Right")
    desktop.find("menu item", "Toggle Sidebar", app)
    desktop.press_and_move("Down")
    desktop.wait_focus("menu item", "Toggle Sidebar")
    desktop.press_keys("Escape")
    desktop.gone("menu item", "Toggle Sidebar", app)
    # The keys go back where they were before the menu.
    desktop.wait(lambda: desktop.focused() == before, "the keys back on %s %r" % (before.getRoleName(), before.name))
    # Alt and G, the letter underlined in "Go": its first item, then the
    # projects screen by its item.
    desktop.press_keys("alt+g")
    desktop.wait_focus("menu item", "Library")
    desktop.press_and_move("Down")
    desktop.wait_focus("menu item", "Projects")
    desktop.press_keys("Return")
    desktop.find("heading", "Group your saves", app)


def make_a_project(desktop, app):
    desktop.step("a new project by keyboard: a name, its saves, opened")
    desktop.press_keys("ctrl+2")
    desktop.find("heading", "Group your saves", app)
    desktop.tab_to("push button", "Something else, new project")
    desktop.press_keys("Return")
    desktop.wait_focus("text", "Project name")
    desktop.type_keys(PROJECT)
    sheet = sheet_round(desktop, app, "New project", close=None)
    desktop.tab_to("push button", "Add saves", inside=sheet)
    desktop.press_keys("Return")
    desktop.find("heading", "Add to " + PROJECT, sheet)
    desktop.gone("label", "Loading saves", sheet)
    desktop.tab_to("push button", containing("Create"), inside=sheet)
    desktop.press_keys("Return")
    desktop.find("heading", PROJECT + " is ready", sheet, timeout=20)
    desktop.tab_to("push button", "Open " + PROJECT, inside=sheet)
    desktop.press_keys("Return")
    desktop.gone("dialog", "New project", app)
    desktop.find("heading", PROJECT, app)

    desktop.step("the project renamed from its menu")
    desktop.tab_to("push button", "More")
    desktop.press_keys("Return")
    desktop.find("popup menu", None, app)
    for _ in range(8):
        if desktop.matches(desktop.focused(), "menu item", "Rename"):
            break
        desktop.press_and_move("Down")
    desktop.wait_focus("menu item", "Rename")
    desktop.press_keys("Return")
    desktop.wait_focus("text", "Project name")
    desktop.press_keys("ctrl+a")
    desktop.type_keys(RENAMED)
    desktop.press_keys("Return")
    desktop.find("heading", RENAMED, app)
    desktop.wait(lambda: any(p["name"] == RENAMED for p in desktop.standin.call(EMAIL, "GET", "v1/projects")["items"]),
                 "the renamed project on the service")


def counts_line(name):
    """The project's counts line ("3 saves, no date"): the owner's way to its date."""
    return name is not None and ", " in name and name.split(" ")[0].isdigit() and " save" in name


def project_sheets(desktop, app):
    for opener, name in (("Add saves", "Add saves"), ("Share project", "Share project"),
                         (counts_line, "Project date")):
        desktop.step("the %s sheet opened and closed by keyboard" % name)
        desktop.tab_to("push button", opener)
        desktop.press_keys("Return")
        sheet_round(desktop, app, name)
        desktop.wait_focus("push button", opener)


def set_a_reminder(desktop, app):
    desktop.step("a reminder set on the saved link")
    desktop.press_keys("ctrl+1")
    desktop.tab_to("push button", containing(TITLE))
    desktop.press_keys("Return")
    details = desktop.find("panel", "Save details", app)
    desktop.tab_to("push button", containing("Remind"), inside=None)
    desktop.press_keys("Return")
    sheet = sheet_round(desktop, app, "Reminder", close=None)
    desktop.tab_to("push button", "In 3 hours", inside=sheet)
    desktop.press_keys("space")
    desktop.wait_focus("push button", "In 3 hours")
    desktop.tab_to("push button", containing("Remind me in 3 hours"), inside=sheet)
    desktop.press_keys("Return")
    desktop.gone("dialog", "Reminder", app)
    desktop.wait(lambda: any(save.get("when") for save in desktop.standin.saves(EMAIL) if save.get("url") == LINK),
                 "the reminder on the service")
    del details


def answer_the_digest(desktop, app):
    desktop.step("a digest pick answered, the keys on Undo")
    desktop.press_keys("ctrl+3")
    desktop.find("heading", "This week", app, timeout=20)
    card = desktop.find("panel", PICK, app)
    desktop.tab_to("push button", "Used it", inside=None)
    if not desktop.is_inside(desktop.focused(), card):
        raise StepFailed("the first pick's answer is not the first one Tab reaches")
    desktop.press_keys("Return")
    desktop.wait_focus("push button", "Undo")
    desktop.wait(lambda: any(save.get("outcome") == "yes" for save in desktop.standin.saves(EMAIL)
                             if save.get("title") == PICK), "the answer on the service")


def profile_sheets(desktop, app):
    desktop.step("the profile with Ctrl+,")
    desktop.press_keys("ctrl+comma")
    desktop.find("heading", "Preferences", app, timeout=20)

    desktop.step("a notification flipped in the notifications sheet")
    desktop.tab_to("push button", containing("Nudges, "))
    desktop.press_keys("Return")
    sheet = sheet_round(desktop, app, "Notifications", close=None)
    desktop.tab_to("check box", "Streak nudge", inside=sheet)
    desktop.press_keys("space")
    desktop.wait(lambda: desktop.standin.me(EMAIL)["prefs"].get("notify", {}).get("streak") is False,
                 "the streak nudge off on the service")
    desktop.wait_focus("check box", "Streak nudge")
    desktop.press_keys("Escape")
    desktop.gone("dialog", "Notifications", app)

    desktop.step("the digest time sheet opened and closed")
    desktop.tab_to("push button", lambda name: name is not None and name.startswith("Digest, ")
                   and ("AM" in name or "PM" in name))
    desktop.press_keys("Return")
    sheet_round(desktop, app, "Digest time")


def bring_forward(desktop, app):
    desktop.step("lurra started again brings its window forward")
    desktop.other_window()
    desktop.wait(lambda: desktop.active_frame(app) is None, "another program's window to hold the keys")
    status, _ = desktop.run_lurra()
    if status != 0:
        raise StepFailed("the second lurra ended with %d" % status)
    desktop.wait(lambda: desktop.active_frame(app) is not None, "lurra's window active again")


def sign_out(desktop, app):
    desktop.step("signed out: the question opens on Cancel and holds the keys")
    desktop.tab_to("push button", "Sign out")
    desktop.press_keys("Return")
    question = desktop.find("alert", "Sign out of Lurra?", app)
    desktop.wait_focus("push button", "Cancel")
    desktop.tab_round(question)
    desktop.tab_to("push button", "Sign out", inside=question)
    desktop.press_keys("Return")
    desktop.find("push button", "Use email instead", app, timeout=20)


def road(desktop):
    desktop.step("first start shows the sign-in")
    if os.environ.get("LURRA_E2E_WM"):
        desktop.wait_for_window_manager()
    desktop.wait_for_tray()
    desktop.listen_to_focus()
    desktop.start_lurra()
    app = desktop.application()
    desktop.find("push button", "Use email instead", app, timeout=20)

    sign_in(desktop, app)
    desktop.standin.capture(EMAIL, ELSEWHERE)
    save_a_link(desktop, app)
    menus_by_keyboard(desktop, app)
    make_a_project(desktop, app)
    project_sheets(desktop, app)
    set_a_reminder(desktop, app)
    answer_the_digest(desktop, app)
    profile_sheets(desktop, app)
    bring_forward(desktop, app)
    sign_out(desktop, app)
    print("keys: the road took %d key presses" % desktop.key_presses, flush=True)


if __name__ == "__main__":
    sys.exit(main(road))
