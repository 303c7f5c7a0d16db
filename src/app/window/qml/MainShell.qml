import QtQuick
import Lurra.Core
import Lurra.Design
import Lurra.Window

// The whole window while someone is signed in: the sidebar, a rule, the
// selected tab's screen and, while a save is open, its details, side by side
// on the page colour; over them the toast and the celebrations; over those
// the sheet, the confirmation and the picture preview, each exactly while
// the router asks for it. Escape closes the details when nothing else is up.
Rectangle {
    id: shell

    required property MainShellModel model

    objectName: "mainShell"
    implicitWidth: 1200
    implicitHeight: 800
    color: Lu.colors.paper

    Sidebar {
        id: sidebar
        model: shell.model.sidebar
        width: implicitWidth
        height: parent.height
    }

    Rectangle {
        id: rule
        x: sidebar.width
        width: 1
        height: parent.height
        color: Lu.colors.lineSoft
        Accessible.ignored: true
    }

    // The selected tab's screen, made afresh each time the tab (or the
    // project page shown in it) changes, fading in.
    Item {
        id: tabContent
        objectName: "tabContent"
        x: rule.x + 1
        width: parent.width - x - details.width
        height: parent.height
        clip: true

        Repeater {
            model: [shell.model.tab + "/" + shell.model.projectId]
            Item {
                id: screen
                width: tabContent.width
                height: tabContent.height
                opacity: 0
                NumberAnimation on opacity {
                    to: 1
                    duration: Lu.reduceMotion ? 0 : 200
                    easing.type: Easing.OutQuad
                }
                Loader {
                    anchors.fill: parent
                    sourceComponent: {
                        switch (shell.model.tab) {
                        case "library": return libraryScreen
                        case "projects": return shell.model.projectId !== "" ? projectPage : projectsScreen
                        case "digest": return digestScreen
                        case "search": return searchScreen
                        default: return profileScreen
                        }
                    }
                }
            }
        }
    }

    // The screens of the tabs; each takes its place here when its feature comes.
    Component {
        id: libraryScreen
        ScreenPlaceholder { objectName: "libraryScreen"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }
    Component {
        id: projectsScreen
        ScreenPlaceholder { objectName: "projectsScreen"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }
    Component {
        id: projectPage
        ScreenPlaceholder { objectName: "projectPage"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }
    Component {
        id: digestScreen
        ScreenPlaceholder { objectName: "digestScreen"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }
    Component {
        id: searchScreen
        ScreenPlaceholder { objectName: "searchScreen"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }
    Component {
        id: profileScreen
        ScreenPlaceholder { objectName: "profileScreen"; name: shell.model.screenName; line: shell.model.placeholderLine }
    }

    DetailsPanel {
        id: details
        model: shell.model
        anchors.right: parent.right
        width: implicitWidth
        height: parent.height
    }

    ToastOverlay {
        anchors.fill: parent
        model: shell.model
    }
    PartyOverlay {
        anchors.fill: parent
        model: shell.model
    }
    SheetLayer {
        anchors.fill: parent
        model: shell.model
    }
    ConfirmAlert {
        anchors.fill: parent
        model: shell.model
    }
    PreviewOverlay {
        anchors.fill: parent
        model: shell.model
    }

    // The window's alert element: toasts and milestones are read out through it.
    AnnouncerAlert {
        announcer: shell.model.announcer
    }

    // Escape closes the details, only while a save is open and nothing is over the window.
    Shortcut {
        sequence: "Escape"
        enabled: shell.model.escapeClosesDetails
        onActivated: shell.model.closeDetails()
    }

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()
}
