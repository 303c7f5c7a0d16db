// The parts made by loaders and repeaters read this file's ids.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Library
import Lurra.Projects

// A project's page: the header; then the title block (or its placeholder
// while there is no project yet), the "Up next" card, the "All saves" row and
// the grid of saves, paging in as its end comes into view; a project without
// saves shows its first steps instead; a first load that failed shows the
// error box. The page stays when the router names another project: it
// follows the new one. Ctrl+[ and Alt+Left go back to the list, while
// nothing covers the page.
Item {
    id: root

    required property ProjectPageModel model
    readonly property string body: model.body
    readonly property bool mainShown: body === "main"

    objectName: "projectPageView"

    ScreenScroll {
        id: scroll
        objectName: "projectPageScroll"
        anchors.fill: parent
        maxWidth: root.body === "error" ? 0 : 1180
        reportsEnd: root.mainShown && root.model.ready
        onReachedEnd: root.model.reachedEnd()

        ProjectPageHeader {
            width: scroll.columnWidth
            model: root.model
        }
        Loader {
            active: root.body === "error"
            visible: active
            width: scroll.columnWidth
            sourceComponent: Column {
                width: scroll.columnWidth
                Item { width: 1; height: 18 }
                ErrorBox {
                    objectName: "projectError"
                    width: scroll.columnWidth
                    boxed: true
                    hasError: root.model.hasError
                    code: root.model.errorCode
                    status: root.model.errorStatus
                    onRetry: root.model.retry()
                }
            }
        }
        Loader {
            active: root.body !== "error" && root.model.hasProject
            visible: active
            width: scroll.columnWidth
            sourceComponent: ProjectTitleBlock {
                width: scroll.columnWidth
                model: root.model
            }
        }
        Loader {
            active: root.mainShown && !root.model.hasProject
            visible: active
            width: scroll.columnWidth
            sourceComponent: ProjectPageSkeleton {
                width: scroll.columnWidth
            }
        }
        Loader {
            active: root.mainShown && root.model.upNextShown
            visible: active
            width: scroll.columnWidth
            sourceComponent: UpNextCard {
                width: scroll.columnWidth
                model: root.model
            }
        }
        Loader {
            active: root.mainShown
            visible: active
            width: scroll.columnWidth
            sourceComponent: Column {
                width: scroll.columnWidth
                Item { width: 1; height: 26 }
                Item {
                    width: scroll.columnWidth
                    height: Math.max(allTitle.implicitHeight, addButton.implicitHeight)
                    LuText {
                        id: allTitle
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.title
                        text: "All saves"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    InkPillStyle {
                        id: addButton
                        objectName: "allSavesAdd"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        outline: true
                        text: "Add"
                        // Room for the plus before the centred text.
                        implicitWidth: 76
                        Accessible.role: Accessible.Button
                        Accessible.name: "Add saves"
                        onClicked: root.model.addSaves()
                        Glyph {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            name: "plus"
                            size: 10
                            weight: 700
                            color: Lu.colors.ink
                        }
                    }
                }
                Item { width: 1; height: 12 }
            }
        }
        Loader {
            active: root.mainShown && !root.model.ready
            visible: active
            width: scroll.columnWidth
            sourceComponent: MasonrySkeleton {}
        }
        Masonry {
            visible: root.mainShown && root.model.ready
            width: scroll.columnWidth
            model: root.model.grid
            viewport: scroll
        }
        Item {
            visible: root.mainShown && root.model.loadingMore
            width: scroll.columnWidth
            height: visible ? 40 : 0
            BusyIndicator {
                objectName: "pagingIndicator"
                anchors.centerIn: parent
                running: parent.visible
                width: 24
                height: 24
                Accessible.name: "Loading more saves"
            }
        }
        Loader {
            active: root.body === "empty"
            visible: active
            width: scroll.columnWidth
            sourceComponent: ProjectFirstSteps {
                width: scroll.columnWidth
                model: root.model
            }
        }
    }

    Shortcut {
        sequences: ["Ctrl+[", "Alt+Left"]
        enabled: root.visible && !root.model.covered
        onActivated: root.model.back()
    }

    Component.onCompleted: root.model.shown()
}
