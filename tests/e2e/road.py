"""A person's road through Lurra, from the first start to the saves."""

import os
import sys

from lurra_e2e import StepFailed, main, strings_in

EMAIL = "ada@example.org"
LINK = "https://example.org/a-lamp-for-the-desk"
PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui", "picture.png")


def road(desktop):
    desktop.step("first start shows the sign-in")
    desktop.start_lurra()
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
    status, seconds = desktop.run_lurra("lurra://projects")
    if status != 0 or seconds > 1.0:
        raise StepFailed("the second lurra ended with %d after %.2f s" % (status, seconds))
    projects = desktop.find("push button", "Projects", sections)
    desktop.wait(lambda: desktop.selected(projects), "the projects tab selected")

    desktop.step("the hot key from another program opens quick capture")
    desktop.other_window()
    desktop.key("ctrl+alt+k")
    panel = desktop.find("frame", "Quick capture", app)
    desktop.step("a link typed into quick capture is saved")
    desktop.type_into(desktop.find("text", "Paste or type a link", panel), LINK)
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


if __name__ == "__main__":
    sys.exit(main(road))
