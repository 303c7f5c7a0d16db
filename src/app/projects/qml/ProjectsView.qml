import QtQuick
import Lurra.Projects

// The Projects tab's list: the empty state while there is nothing to show
// (and, for a person who started with no projects, for as long as this screen
// lives), else the grid, its placeholders or its error. Each time it is made
// it reloads the projects and the suggestions.
//
// Ctrl+Shift+N (the File menu's "New Project…", the window's one owner of the
// key) opens the same sheet as the "New project" button.
Item {
    id: root

    required property ProjectsModel model
    readonly property bool emptyShown: model.state === "empty"

    objectName: "projectsView"

    Loader {
        id: face
        anchors.fill: parent
    }
    function showFace() {
        if (root.emptyShown)
            face.setSource("ProjectsEmpty.qml", { model: root.model.empty })
        else
            face.setSource("ProjectsBody.qml", { model: root.model })
    }
    onEmptyShownChanged: showFace()
    Component.onCompleted: {
        root.model.shown()
        showFace()
    }
}
