import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Projects

// One save of the up-next list: its picture (with the avatar of the member
// who added it), title and second line, and its date pill. A click shows its
// details; a double click, or the row's action, opens its link or picture.
PressScale {
    id: rowButton

    required property var row
    required property ProjectPageModel model

    objectName: "upNextRow_" + row.id
    pressedScale: 0.99
    focusRadius: 12
    implicitHeight: 48 + 24
    Accessible.role: Accessible.Button
    Accessible.name: row.name
    Accessible.description: "Shows the details"
    // The row's second action opens its link or picture.
    Accessible.onToggleAction: rowButton.model.open(rowButton.row.id)
    onClicked: rowButton.model.inspect(rowButton.row.id)
    onDoubleClicked: rowButton.model.open(rowButton.row.id)

    background: Item {}
    Item {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        ToneImage {
            id: picture
            width: 48
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            tone: rowButton.row.tone
            url: rowButton.row.picture
            radius: 12
            topAligned: rowButton.row.top
            maxPixel: 120
            Accessible.ignored: true
            Avatar {
                visible: rowButton.row.by !== null && rowButton.row.by !== undefined
                x: parent.width - width + 6
                y: parent.height - height + 6
                person: rowButton.row.by ?? ({ id: "", name: "" })
                size: 20
                ring: Lu.colors.card
            }
        }
        Column {
            x: picture.width + 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - (pill.visible ? pill.width + 20 : 8)
            spacing: 1
            LuText {
                width: parent.width
                style: Lu.text.subStrong
                text: rowButton.row.title
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            LuText {
                width: parent.width
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: rowButton.row.meta
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: pill
            visible: rowButton.row.when !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: whenText.implicitWidth + 20
            height: 28
            radius: 14
            color: Lu.colors.tint
            LuText {
                id: whenText
                anchors.centerIn: parent
                style: Lu.text.captionStrong
                color: Lu.colors.emberDark
                text: rowButton.row.when
            }
        }
    }
}
