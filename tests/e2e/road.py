"""A person's road through Lurra, from the first start to the saves."""

import sys

from lurra_e2e import StepFailed, main

EMAIL = "ada@example.org"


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


if __name__ == "__main__":
    sys.exit(main(road))
