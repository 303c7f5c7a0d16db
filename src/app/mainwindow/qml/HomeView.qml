import QtQuick
import Lurra.MainWindow
import Lurra.Window

// The window's content by the home model's face: nothing while the stored
// session is read, then the sign-in screen or the main shell. The window
// paints the page colour under them, so neither paints it again (each layer
// of the whole window's size costs a software renderer time on every frame).
Item {
    id: view

    required property HomeModel home
    // True once the window's first frame is on the screen: the screens, the
    // details and the shell's layers are compiled and made from then on, so
    // that their compiling does not compete with that frame.
    property bool drawn: true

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
            // A bound component would make the accesses to the view qualified,
            // but Qt 6.4's Loader refuses to create bound components.
            // qmllint disable unqualified
            model: view.home.newShell(shell)
            color: "transparent"
            ready: view.drawn
            // The screens and the details come from files of their own,
            // compiled in the background once the window is drawn; a sheet's
            // when it is first shown.
            details: view.drawn ? Qt.createComponent("DetailsFace.qml", Component.Asynchronous, shell) : null
            screens: view.drawn ? ({
                library: Qt.createComponent("LibraryFace.qml", Component.Asynchronous, shell),
                search: Qt.createComponent("SearchFace.qml", Component.Asynchronous, shell),
                profile: Qt.createComponent("ProfileFace.qml", Component.Asynchronous, shell),
                digest: Qt.createComponent("DigestFace.qml", Component.Asynchronous, shell),
                projects: Qt.createComponent("ProjectsFace.qml", Component.Asynchronous, shell),
                projectPage: Qt.createComponent("ProjectPageFace.qml", Component.Asynchronous, shell)
            }) : ({})
            // qmllint enable unqualified
            // The sheets by their kind, from the sheet host.
            sheets: host.sheets

            SheetHost {
                id: host
            }
        }
    }
}
