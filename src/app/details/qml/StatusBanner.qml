import QtQuick
import Lurra.Design
import Lurra.UI

// The reading or failed banner of the details: "Zib is reading this…" with a
// pulse while the service reads the save; "Zib couldn’t read this one" with
// "Try again" (for its owner) once the reading failed.
Rectangle {
    id: banner

    // "reading" or "failed".
    property string kind
    property bool canRetry
    signal retry()

    objectName: "statusBanner"
    implicitHeight: Math.max(44, row.implicitHeight)
    radius: 12
    color: kind === "reading" ? Lu.colors.tint : Lu.colors.ghost

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        spacing: 10
        Pulse {
            anchors.verticalCenter: parent.verticalCenter
            visible: banner.kind === "reading"
            size: 7
            color: Lu.colors.ember
        }
        LuText {
            anchors.verticalCenter: parent.verticalCenter
            style: Lu.text.captionStrong
            color: banner.kind === "reading" ? Lu.colors.emberDark : Lu.colors.secondary
            text: banner.kind === "reading" ? "Zib is reading this…" : "Zib couldn’t read this one"
        }
    }
    PillButton {
        objectName: "retryButton"
        visible: banner.kind === "failed" && banner.canRetry
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        outline: true
        text: "Try again"
        Accessible.name: text
        onClicked: banner.retry()
    }
}
