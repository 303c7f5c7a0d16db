import QtQuick
import Lurra.App
import Lurra.Details
import Lurra.SignIn
import Lurra.Search
import Lurra.Window
import Lurra.Library

// The window's content by the home model's face: nothing while the stored
// session is read, then the sign-in screen or the main shell. The window
// paints the page colour under them, so neither paints it again (each layer
// of the whole window's size costs a software renderer time on every frame).
Item {
    id: view

    required property HomeModel home

    Loader {
        anchors.fill: parent
        active: view.home.face === HomeModel.SignedIn
        sourceComponent: shellFace
    }

    // Its own file, so that a signed-in start does not load the sign-in's views.
    Loader {
        anchors.fill: parent
        active: view.home.face === HomeModel.SignedOut
        source: "SignInFace.qml"
    }

    Component {
        id: shellFace

        MainShell {
            id: shell
            // A bound component would make this access qualified, but Qt 6.4's
            // Loader refuses to create bound components.
            // qmllint disable unqualified
            model: view.home.newShell(shell)
            color: "transparent"
            details: saveDetails
            sheets: ({ welcome: welcomeSheet })
            screens: ({ library: libraryScreen, search: searchScreen })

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

    // The details of the save the router inspects, made afresh for each save.
    Component {
        id: saveDetails

        SaveDetailsView {
            id: details
            // qmllint disable unqualified
            model: view.home.newDetails(details)
            // qmllint enable unqualified
        }
    }

    Component {
        id: libraryScreen

        LibraryView {
            id: library
            // qmllint disable unqualified
            model: view.home.newLibrary(library)
            // qmllint enable unqualified
        }
    }

    Component {
        id: searchScreen

        SearchView {
            id: search
            // qmllint disable unqualified
            model: view.home.newSearch(search)
            // qmllint enable unqualified
        }
    }
}
