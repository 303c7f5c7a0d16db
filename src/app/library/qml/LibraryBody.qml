import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Library

// The library itself: the title block, the filters and the results (the
// loading grid, the error box, the grid of saves with the paging indicator
// or the retry row of a failed page, or the empty-filter box), paging in as
// the end comes into view.
ScreenScroll {
    id: scroll

    required property LibraryModel model

    objectName: "libraryScroll"
    reportsEnd: true
    onReachedEnd: scroll.model.reachedEnd()

    ScreenTitle {
        width: scroll.columnWidth
        title: scroll.model.title
        subtitle: scroll.model.subtitle
        loading: scroll.model.loading
        StreakPill {
            model: scroll.model
        }
    }
    Item { width: 1; height: 22 }
    FilterBar {
        width: scroll.columnWidth
        model: scroll.model
    }
    Item { width: 1; height: 20 }
    // The results, and over them the empty-filter box that a change of the
    // intent took away while it fades out. What is not shown is not made:
    // the loading grid, the error box and the empty boxes exist only while
    // they show.
    Item {
        id: resultsArea
        width: scroll.columnWidth
        height: results.height

        Column {
            id: results
            width: scroll.columnWidth
            spacing: 20

            Loader {
                active: scroll.model.results === "skeleton"
                visible: active
                width: results.width
                sourceComponent: MasonrySkeleton {}
            }
            Loader {
                active: scroll.model.results === "error"
                visible: active
                width: results.width
                sourceComponent: ErrorBox {
                    id: errorBox
                    property LibraryModel model
                    objectName: "listError"
                    boxed: true
                    hasError: errorBox.model?.hasError ?? false
                    code: errorBox.model?.errorCode ?? ""
                    status: errorBox.model?.errorStatus ?? 0
                    onRetry: errorBox.model.retry()
                }
                onLoaded: item.model = scroll.model
            }
            Masonry {
                visible: scroll.model.results === "grid"
                width: results.width
                model: scroll.model.grid
                viewport: scroll
            }
            BusyIndicator {
                objectName: "pagingIndicator"
                visible: scroll.model.results === "grid" && scroll.model.loadingMore
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24
                Accessible.name: scroll.model.loadingMoreName
            }
            Row {
                objectName: "pageRetry"
                visible: scroll.model.results === "grid" && scroll.model.pageFailed
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                LuText {
                    anchors.verticalCenter: parent.verticalCenter
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: scroll.model.pageFailedText
                }
                PillButton {
                    objectName: "pageRetryButton"
                    outline: true
                    text: scroll.model.pageRetryText
                    Accessible.role: Accessible.Button
                    Accessible.name: scroll.model.pageRetryText
                    onClicked: scroll.model.retryPage()
                }
            }
            // The empty-filter box, with its button when it has one.
            Loader {
                active: scroll.model.results === "empty"
                visible: active
                width: results.width
                sourceComponent: scroll.model.emptyAction === "" ? emptyPlain : emptyWithAction
                onLoaded: item.model = scroll.model
            }
        }
        Loader {
            id: leavingBox
            property var box: ({})
            active: false
            width: results.width
            sourceComponent: (box.action ?? "") === "" ? leavingPlain : leavingWithAction
            onLoaded: item.box = leavingBox.box
        }
    }
    Component {
        id: emptyPlain
        EmptyBox {
            id: plain
            property LibraryModel model
            objectName: "emptyFilter"
            boxed: true
            illustration: plain.model?.emptyIllustration ?? ""
            title: plain.model?.emptyTitle ?? ""
            message: plain.model?.emptyMessage ?? ""
        }
    }
    Component {
        id: emptyWithAction
        EmptyBox {
            id: withAction
            property LibraryModel model
            objectName: "emptyFilterWithAction"
            boxed: true
            illustration: withAction.model?.emptyIllustration ?? ""
            title: withAction.model?.emptyTitle ?? ""
            message: withAction.model?.emptyMessage ?? ""

            PillButton {
                objectName: "emptyFilterAction"
                outline: withAction.model?.emptyActionOutline ?? true
                text: withAction.model?.emptyAction ?? ""
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: withAction.model.emptyActionTriggered()
            }
        }
    }
    // The box a new intent took away, as it was, while it fades out.
    Component {
        id: leavingPlain
        EmptyBox {
            id: gonePlain
            property var box: ({})
            objectName: "leavingEmptyFilter"
            boxed: true
            enabled: false
            Accessible.ignored: true
            illustration: gonePlain.box.illustration ?? ""
            title: gonePlain.box.title ?? ""
            message: gonePlain.box.message ?? ""
        }
    }
    Component {
        id: leavingWithAction
        EmptyBox {
            id: goneWithAction
            property var box: ({})
            objectName: "leavingEmptyFilter"
            boxed: true
            enabled: false
            Accessible.ignored: true
            illustration: goneWithAction.box.illustration ?? ""
            title: goneWithAction.box.title ?? ""
            message: goneWithAction.box.message ?? ""
            PillButton {
                outline: goneWithAction.box.outline ?? true
                text: goneWithAction.box.action ?? ""
                Accessible.ignored: true
            }
        }
    }
    // A new intent springs the results in, the old empty-filter box out.
    Connections {
        target: scroll.model
        function onResultsSprung(before, leaving) {
            springing.stop()
            if (Lu.reduceMotion)
                return
            leavingBox.box = leaving
            leavingBox.active = before === "empty"
            leavingBox.opacity = 1
            results.opacity = 0
            springing.start()
        }
    }
    ParallelAnimation {
        id: springing
        objectName: "resultsSpring"
        LuSpringAnimation { target: results; property: "opacity"; to: 1 }
        LuSpringAnimation { target: leavingBox; property: "opacity"; to: 0 }
        onStopped: {
            results.opacity = 1
            leavingBox.active = false
        }
    }
}
