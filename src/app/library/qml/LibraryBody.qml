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
    Column {
        id: results
        width: scroll.columnWidth
        spacing: 20

        MasonrySkeleton {
            visible: scroll.model.results === "skeleton"
            width: results.width
        }
        ErrorBox {
            objectName: "listError"
            visible: scroll.model.results === "error"
            width: results.width
            boxed: true
            hasError: scroll.model.hasError
            code: scroll.model.errorCode
            status: scroll.model.errorStatus
            onRetry: scroll.model.retry()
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
        EmptyBox {
            objectName: "emptyFilter"
            visible: scroll.model.results === "empty" && scroll.model.emptyAction === ""
            width: results.width
            boxed: true
            illustration: scroll.model.emptyIllustration
            title: scroll.model.emptyTitle
            message: scroll.model.emptyMessage
        }
        EmptyBox {
            objectName: "emptyFilterWithAction"
            visible: scroll.model.results === "empty" && scroll.model.emptyAction !== ""
            width: results.width
            boxed: true
            illustration: scroll.model.emptyIllustration
            title: scroll.model.emptyTitle
            message: scroll.model.emptyMessage

            PillButton {
                objectName: "emptyFilterAction"
                outline: scroll.model.emptyActionOutline
                text: scroll.model.emptyAction
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: scroll.model.emptyActionTriggered()
            }
        }
    }
}
