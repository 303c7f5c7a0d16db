import QtQuick
import Lurra.Design
import Lurra.App
import Lurra.SignIn
import Lurra.Window

// The window's content by the home model's face: the page colour alone while
// the stored session is read, then the sign-in screen or the main shell.
Rectangle {
    id: view

    required property HomeModel home

    color: Lu.colors.paper

    Loader {
        anchors.fill: parent
        active: view.home.face !== HomeModel.Blank
        sourceComponent: view.home.face === HomeModel.SignedIn ? shellFace : signInFace
    }

    Component {
        id: signInFace

        SignInView {
            model: SignInSession.model
        }
    }

    Component {
        id: shellFace

        MainShell {
            id: shell
            // A bound component would make this access qualified, but Qt 6.4's
            // Loader refuses to create bound components.
            // qmllint disable unqualified
            model: view.home.newShell(shell)
            sheets: ({ welcome: welcomeSheet })

            Component {
                id: welcomeSheet

                WelcomeSheet {
                    id: welcome
                    radius: 24
                    model: SignInSession.newWelcome(shell.model.sheetGuide)

                    Connections {
                        target: welcome.model
                        function onDismissed() { shell.model.dismissSheet() }
                        // The panel opens over the window; the sheet stays.
                        function onQuickCaptureRequested() { view.home.capture() }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
