import QtQuick
import Lurra.Design
import Lurra.UI

// One project in the grid: its mosaic (with the people over its corner when it
// is shared), the name and the due label, the sharing and count line, the
// progress bar and the done and to-go counts, on a card that is one button.
// An optimistic project's card shows the same but does not press or open.
PressScale {
    id: card

    property string projectId
    property string name
    property var tones: []
    property bool shared
    property var members: []
    property string meId
    property string sharedLine
    property string countLine
    property string dueLabel
    property bool hot
    property real fraction
    property string doneText
    property string leftText
    property string accessibleLabel
    property bool openable: true
    // The entrance delay the grid gives; the bar starts 0.2 s after it.
    property real delay

    signal open(string projectId)

    pressedScale: 0.98
    enabled: openable
    implicitHeight: face.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    onClicked: card.open(card.projectId)

    background: Item {}

    LuCard {
        id: face
        anchors.fill: parent
        radius: 20
        padding: 14
        shadow: "card"
        background: Lu.colors.card

        Row {
            width: face.width - 2 * face.padding
            spacing: 14

            Item {
                width: 84
                height: 84
                anchors.verticalCenter: parent.verticalCenter
                Mosaic {
                    size: 84
                    tones: card.tones
                }
                AvatarStack {
                    visible: card.shared
                    x: 84 - width + 8
                    y: 84 - height + 8
                    people: card.members
                    meId: card.meId
                    size: 24
                    max: 3
                    ring: Lu.colors.card
                }
            }
            Column {
                id: texts
                width: parent.width - 84 - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                Item {
                    width: texts.width
                    height: title.height
                    LuText {
                        id: title
                        Accessible.ignored: true
                        width: Math.max(0, parent.width - due.width - 8)
                        style: Lu.text.title
                        text: card.name
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    LuText {
                        id: due
                        Accessible.ignored: true
                        objectName: "dueLabel"
                        anchors.right: parent.right
                        anchors.baseline: title.baseline
                        width: Math.min(implicitWidth, Math.max(0, parent.width - 4 - 8 - 40))
                        style: Lu.text.captionStrong
                        color: card.hot ? Lu.colors.emberDark : Lu.colors.secondary
                        text: card.dueLabel
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                Item { width: 1; height: 2 }
                Row {
                    width: texts.width
                    LuText {
                        id: sharing
                        Accessible.ignored: true
                        visible: card.sharedLine !== ""
                        // The line's trailing space, which a text's width leaves out.
                        rightPadding: font.pixelSize * 0.25
                        width: Math.min(implicitWidth, texts.width)
                        style: Lu.text.captionStrong
                        color: Lu.colors.emberDark
                        text: card.sharedLine
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    LuText {
                        Accessible.ignored: true
                        width: Math.max(0, texts.width - (sharing.visible ? sharing.width : 0))
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: card.countLine
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                Item { width: 1; height: 12 }
                ProgressBar {
                    width: texts.width
                    pct: card.fraction
                    delay: card.delay + 0.2
                }
                Item { width: 1; height: 6 }
                Item {
                    width: texts.width
                    height: Math.max(done.height, left.height)
                    LuText {
                        id: done
                        Accessible.ignored: true
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.captionStrong
                        text: card.doneText
                    }
                    LuText {
                        id: left
                        Accessible.ignored: true
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: card.leftText
                    }
                }
            }
        }
    }
}
