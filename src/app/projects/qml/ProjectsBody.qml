import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The projects screen with something to show or on its way: the title block
// with the counts and the "New project" button over the grid of cards and the
// suggestion row; while the first list loads, three card placeholders; when
// that load failed, the error box and its retry (without the button).
ScreenScroll {
    id: scroll

    required property ProjectsModel model
    readonly property string shown: model.state

    objectName: "projectsScroll"
    maxWidth: shown === "error" ? 0 : model.gridMaxWidth

    ScreenTitle {
        width: scroll.columnWidth
        title: scroll.model.title
        subtitle: scroll.shown === "grid" ? scroll.model.subtitle : ""
        loading: scroll.shown === "skeleton"

        CircleButton {
            id: newProject
            objectName: "newProjectButton"
            visible: scroll.shown !== "error"
            dark: true
            size: 44
            accessibilityText: scroll.model.newProjectName
            onClicked: scroll.model.newProject()
            Glyph {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "plus"
                size: 16
                weight: 600
                color: newProject.foreground
            }
        }
    }
    Item { width: 1; height: 20 }
    // The placeholders, the error or the grid; made only while shown.
    Loader {
        id: content
        width: scroll.columnWidth
    }
    function showContent() {
        if (scroll.shown === "skeleton")
            content.setSource("ProjectListSkeleton.qml", { model: scroll.model, objectName: "projectListSkeleton" })
        else if (scroll.shown === "error")
            content.setSource("ProjectsError.qml", { model: scroll.model })
        else if (scroll.shown === "grid")
            content.setSource("ProjectsGridPart.qml", { model: scroll.model, viewport: scroll })
    }
    onShownChanged: showContent()
    Component.onCompleted: showContent()
}
