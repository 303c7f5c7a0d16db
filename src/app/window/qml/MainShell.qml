import QtQuick
import Lurra.Core
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The whole window while someone is signed in: the sidebar, a rule, the
// selected tab's screen and, while a save is open, its details, side by side
// on the page colour; over them the toast and the celebrations; over those
// the sheet, the confirmation and the picture preview, each exactly while
// the router asks for it. Escape closes the details when nothing else is up.
Rectangle {
    id: shell

    required property MainShellModel model
    // The screens by their key (`model.screenKey`: "library", "search", …)
    // and the details of the inspected save, given by whoever assembles the
    // window (the app's home view). A key with no screen yet shows its
    // placeholder.
    property var screens: ({})
    property Component details: null
    // The sheets by their kind (`model.sheetKind`: "welcome", …), likewise.
    property var sheets: ({})
    // False holds the selected screen and the layers back (while the window
    // draws its first frame); they come once it turns true.
    property bool ready: true

    objectName: "mainShell"
    implicitWidth: 1200
    implicitHeight: 800
    color: Lu.colors.paper

    // The keys stay where the person is: a control that goes hands them to
    // its replacement or its neighbour, else to the selected screen.
    FocusKeeper {
        fallback: tabContent
    }

    // Over the shell's own colour: the sidebar paints none of its own.
    Sidebar {
        id: sidebar
        model: shell.model.sidebar
        color: "transparent"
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
    // project page shown in it) changes, fading in. The first one is made
    // in the background, so the window's first frame does not wait for it.
    Item {
        id: tabContent
        objectName: "tabContent"
        x: rule.x + 1
        width: parent.width - x - details.width
        height: parent.height
        clip: true

        Loader {
            id: screen
            anchors.fill: parent
            onLoaded: {
                if (sourceComponent)
                    item.objectName = shell.model.screenKey + "Screen"
                fadeIn.restart()
            }

            NumberAnimation {
                id: fadeIn
                target: screen
                property: "opacity"
                from: 0
                to: 1
                duration: Lu.reduceMotion ? 0 : 200
                easing.type: Easing.OutQuad
            }
        }
    }

    // The key of the screen the loader holds; a project page stays when the
    // router names another project (it follows the router itself).
    property string shownKey
    function showScreen(inBackground: bool) {
        const key = shell.model.screenKey
        if (key === "projectPage" && key === shell.shownKey && screen.item)
            return
        shell.shownKey = key
        screen.asynchronous = inBackground
        waiting.target = null
        const made = shell.screens[shell.model.screenKey]
        if (made && made.status === Component.Loading) {
            // Still compiling in the background: shown as soon as it is
            // ready, and made as this call asks (the first one in the
            // background, whenever its types are ready).
            screen.sourceComponent = null
            waiting.inBackground = inBackground
            waiting.target = made
            return
        }
        if (made) {
            screen.sourceComponent = null
            screen.sourceComponent = made
            return
        }
        screen.sourceComponent = null
        screen.setSource("ScreenPlaceholder.qml", {
            objectName: shell.model.screenKey + "Screen",
            name: shell.model.screenName,
            line: shell.model.placeholderLine
        })
    }

    Connections {
        target: shell.model
        function onScreenChanged() {
            if (shell.ready)
                shell.showScreen(false)
        }
    }
    // The screen's component that showScreen() waits for.
    Connections {
        id: waiting
        property bool inBackground
        target: null
        ignoreUnknownSignals: true
        function onStatusChanged() { shell.showScreen(waiting.inBackground) }
    }

    DetailsPanel {
        id: details
        model: shell.model
        details: shell.details
        anchors.right: parent.right
        width: implicitWidth
        height: parent.height
    }

    // The layers over the screen show nothing at first: they come from files
    // of their own, compiled and made in the background after what the first
    // frame shows.
    Loader {
        id: toasts
        anchors.fill: parent
        asynchronous: true
    }
    Loader {
        id: party
        anchors.fill: parent
        asynchronous: true
    }
    Loader {
        id: sheet
        anchors.fill: parent
        asynchronous: true
        // The sheets follow the shell's from here on.
        onLoaded: item.sheets = Qt.binding(() => shell.sheets)
    }
    Loader {
        id: confirm
        anchors.fill: parent
        asynchronous: true
    }
    Loader {
        id: preview
        anchors.fill: parent
        asynchronous: true
    }
    // The window's alert element: toasts and milestones are read out through
    // it. (A bound component would make the accesses qualified, but Qt 6.4's
    // Loader refuses to create bound components.)
    // qmllint disable unqualified
    Loader {
        asynchronous: true
        sourceComponent: AnnouncerAlert {
            objectName: "announcerAlert"
            announcer: shell.model.announcer
        }
    }
    // qmllint enable unqualified

    function loadLayers() {
        toasts.setSource("ToastOverlay.qml", { model: shell.model })
        party.setSource("PartyOverlay.qml", { model: shell.model })
        sheet.setSource("SheetLayer.qml", { model: shell.model, sheets: shell.sheets })
        confirm.setSource("ConfirmAlert.qml", { model: shell.model })
        preview.setSource("PreviewOverlay.qml", { model: shell.model })
    }

    // Escape closes the details, only while a save is open and nothing is over the window.
    Shortcut {
        sequence: "Escape"
        enabled: shell.model.escapeClosesDetails
        onActivated: shell.model.closeDetails()
    }

    // Once every binding of the same change has run: the screens usually
    // come with it.
    onReadyChanged: if (ready) arrival.start()
    Timer {
        id: arrival
        interval: 0
        onTriggered: shell.arrive()
    }
    function arrive() {
        showScreen(true)
        loadLayers()
    }

    Component.onCompleted: {
        if (ready)
            arrive()
        model.appeared()
    }
    Component.onDestruction: model.disappeared()
}
