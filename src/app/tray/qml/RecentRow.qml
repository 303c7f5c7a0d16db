import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// One of the latest saves: its picture (over its tone stripes) in a 32 square,
// its title on one line and under it who it came from, or that Zib is still
// reading it. The whole row opens the save's link.
T.AbstractButton {
    id: row

    // {id, title, imageUrl, tone, status, reading}
    required property var row

    signal opened

    focusPolicy: Qt.StrongFocus
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: row.row.title
    Accessible.description: row.row.status
    onClicked: row.opened()
    Keys.onReturnPressed: row.opened()
    Keys.onEnterPressed: row.opened()

    FocusRing {
        cornerRadius: 9
        shown: row.visualFocus
    }
    // A child rather than the deferred contentItem (it names its parts).
    Item {
        anchors.fill: parent

        ToneImage {
            id: thumb
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            radius: 9
            tone: row.row.tone
            url: row.row.imageUrl
            maxPixel: 64
        }
        Column {
            anchors.left: thumb.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            LuText {
                width: parent.width
                style: Lu.text.captionStrong
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.row.title
            }
            LuText {
                objectName: "rowStatus"
                width: parent.width
                style: Lu.text.micro
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.row.reading ? Lu.colors.emberDark : Lu.colors.secondary
                text: row.row.status
            }
        }
    }
}
