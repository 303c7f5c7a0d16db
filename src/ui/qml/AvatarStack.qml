pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// Overlapping avatars of the first `max` people, each over the ones after
// it, and a "+N" disc for the rest. Hidden from accessibility.
Row {
    id: root

    property var people: []
    property string meId
    property real size: 28
    property int max: 3
    property color ring: Lu.colors.card
    readonly property int extra: Math.max(0, people.length - Math.max(0, max))

    spacing: Looks.stackSpacing(size)
    Accessible.ignored: true

    Repeater {
        model: root.people.slice(0, Math.max(0, root.max))
        Avatar {
            required property var modelData
            required property int index
            z: root.people.length - index
            person: modelData
            size: root.size
            me: root.meId !== "" && root.meId === modelData.id
            ring: root.ring
        }
    }
    Item {
        visible: root.extra > 0
        width: root.size
        height: root.size
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Lu.colors.ghost
            border.width: Looks.avatarRingWidth(root.size)
            border.color: root.ring
        }
        Text {
            anchors.centerIn: parent
            text: "+" + root.extra
            textFormat: Text.PlainText
            font.family: Lu.fontFamily
            font.weight: Font.Bold
            font.pixelSize: Looks.stackFontSize(root.size)
            color: Lu.colors.secondary
        }
    }
}
