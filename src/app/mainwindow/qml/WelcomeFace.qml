import QtQuick
import Lurra.SignIn

// The welcome sheet over the main shell, in a file of its own so that the
// window's first frame does not wait for its types. Made by the home view's
// shell, whose names (`view`, `shell`) it reads.
WelcomeSheet {
    id: welcome
    radius: 24
    // qmllint disable unqualified
    model: SignInSession.newWelcome(shell.model.sheetGuide)

    Connections {
        target: welcome.model
        function onDismissed() { shell.model.dismissSheet() }
        // The panel opens over the window; the sheet stays.
        function onQuickCaptureRequested() { view.home.capture() }
    }
    // qmllint enable unqualified
}
