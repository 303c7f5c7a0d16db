import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Library

// The Library tab: the first-run face while the account holds 2 saves or
// fewer; otherwise the title, the filters and the results (the loading grid,
// the error box, the grid of saves or the empty-filter box), paging in as the
// end comes into view.
Item {
    id: root

    required property LibraryModel model

    objectName: "libraryView"

    Loader {
        anchors.fill: parent
        sourceComponent: root.model.firstRun ? firstRun : library
    }

    Component {
        id: firstRun
        LibraryEmpty {
            model: root.model
        }
    }

    Component {
        id: library

        ScreenScroll {
            id: scroll
            objectName: "libraryScroll"
            reportsEnd: true
            onReachedEnd: root.model.reachedEnd()

            ScreenTitle {
                width: scroll.columnWidth
                title: root.model.title
                subtitle: root.model.subtitle
                loading: root.model.loading
                StreakPill {
                    model: root.model
                }
            }
            Item { width: 1; height: 22 }
            FilterBar {
                width: scroll.columnWidth
                model: root.model
            }
            Item { width: 1; height: 20 }
            Column {
                id: results
                width: scroll.columnWidth
                spacing: 20

                MasonrySkeleton {
                    visible: root.model.results === "skeleton"
                    width: results.width
                }
                ErrorBox {
                    objectName: "listError"
                    visible: root.model.results === "error"
                    width: results.width
                    boxed: true
                    hasError: root.model.hasError
                    code: root.model.errorCode
                    status: root.model.errorStatus
                    onRetry: root.model.retry()
                }
                Masonry {
                    visible: root.model.results === "grid"
                    width: results.width
                    model: root.model.grid
                    viewport: scroll
                }
                BusyIndicator {
                    objectName: "pagingIndicator"
                    visible: root.model.results === "grid" && root.model.loadingMore
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 24
                    height: 24
                    Accessible.name: root.model.loadingMoreName
                }
                Row {
                    objectName: "pageRetry"
                    visible: root.model.results === "grid" && root.model.pageFailed
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: root.model.pageFailedText
                    }
                    PillButton {
                        objectName: "pageRetryButton"
                        outline: true
                        text: root.model.pageRetryText
                        Accessible.role: Accessible.Button
                        Accessible.name: root.model.pageRetryText
                        onClicked: root.model.retryPage()
                    }
                }
                // The empty-filter box, with its button when it has one.
                EmptyBox {
                    objectName: "emptyFilter"
                    visible: root.model.results === "empty" && root.model.emptyAction === ""
                    width: results.width
                    boxed: true
                    illustration: root.model.emptyIllustration
                    title: root.model.emptyTitle
                    message: root.model.emptyMessage
                }
                EmptyBox {
                    objectName: "emptyFilterWithAction"
                    visible: root.model.results === "empty" && root.model.emptyAction !== ""
                    width: results.width
                    boxed: true
                    illustration: root.model.emptyIllustration
                    title: root.model.emptyTitle
                    message: root.model.emptyMessage

                    PillButton {
                        objectName: "emptyFilterAction"
                        outline: root.model.emptyActionOutline
                        text: root.model.emptyAction
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        onClicked: root.model.emptyActionTriggered()
                    }
                }
            }
        }
    }
}
