import QtQuick
import Lurra.Window
import Lurra.Search

// A failed search: the error box, its retry button trying again while the
// new run waits.
Column {
    id: root

    required property SearchViewModel model

    Item { width: 1; height: 24 }
    ErrorBox {
        objectName: "searchError"
        width: root.width
        hasError: true
        code: root.model.failureCode
        status: root.model.failureStatus
        titleOverride: "Couldn’t search just now"
        retrying: root.model.searching
        onRetry: root.model.retry()
    }
}
