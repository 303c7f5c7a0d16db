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
            ShellSymbol {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "plus"
                size: 16
                bold: true
                color: newProject.foreground
            }
        }
    }
    Item { width: 1; height: 20 }
    Loader {
        active: scroll.shown === "skeleton"
        visible: active
        width: scroll.columnWidth
        sourceComponent: ProjectListSkeleton {
            objectName: "projectListSkeleton"
            model: scroll.model
        }
    }
    Loader {
        active: scroll.shown === "error"
        visible: active
        width: scroll.columnWidth
        sourceComponent: ErrorBox {
            objectName: "projectsError"
            boxed: true
            hasError: scroll.model.hasError
            code: scroll.model.errorCode
            status: scroll.model.errorStatus
            onRetry: scroll.model.retry()
        }
    }
    Loader {
        active: scroll.shown === "grid"
        visible: active
        width: scroll.columnWidth
        sourceComponent: Column {
            spacing: 0
            ProjectGrid {
                objectName: "projectGrid"
                width: parent.width
                model: scroll.model
                viewport: scroll
            }
            Item {
                visible: scroll.model.hasSuggestion
                width: parent.width
                height: 12
            }
            Rise {
                visible: scroll.model.hasSuggestion
                width: Math.min(parent.width, 640)
                height: suggestion.implicitHeight
                anchors.horizontalCenter: parent.horizontalCenter
                delay: scroll.model.cards.count * scroll.model.riseStep
                SuggestionRow {
                    id: suggestion
                    objectName: "suggestionRow"
                    width: parent.width
                    model: scroll.model
                }
            }
        }
    }
}
