import QtQuick
import Lurra.UI
import Lurra.Window

// A failed load: the wording chosen from the error's code and status (never
// its message), the offline picture when there was no connection, and one
// retry button that reads "Trying…" and cannot be pressed while `retrying`.
EmptyBox {
    id: errorBox

    property bool hasError
    property string code
    property int status
    // Replaces the chosen title when given; the line still follows the error.
    property string titleOverride
    property bool retrying
    signal retry()

    ErrorWording {
        id: wording
        hasError: errorBox.hasError
        code: errorBox.code
        status: errorBox.status
    }

    illustration: wording.offline ? "offline" : "trouble"
    title: titleOverride !== "" ? titleOverride : wording.title
    message: wording.line

    PillButton {
        objectName: "retryButton"
        outline: true
        text: errorBox.retrying ? wording.retryingButton : wording.retryButton
        enabled: !errorBox.retrying
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: errorBox.retry()
    }
}
