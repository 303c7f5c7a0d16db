import QtQuick
import Lurra.Window
import Lurra.Digest

// A first load that failed: the box that says why, whose "Try again" loads
// the digest again.
Column {
    id: root

    required property DigestModel model

    objectName: "digestFailed"
    spacing: 0

    Item { width: 1; height: 24 }
    ErrorBox {
        objectName: "digestError"
        width: root.width
        boxed: true
        hasError: root.model.hasError
        code: root.model.errorCode
        status: root.model.errorStatus
        onRetry: root.model.retry()
    }
}
