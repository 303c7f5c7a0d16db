pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// Placeholder lines for text still to come, each exactly as tall as a line
// of real text in `textStyle` ("caption", "body", …), with a shimmering
// capsule 0.8 × the style's size high; `lineWidth` limits each line and
// `lastWidth` the last one (no limit: the width given). Hidden from
// accessibility.
Column {
    id: root

    property string textStyle: "body"
    property real lineWidth: -1
    property int lines: 1
    property real lastWidth: -1
    property int alignment: Qt.AlignLeft

    readonly property int count: Looks.skeletonLines(lines)
    Accessible.ignored: true

    Repeater {
        model: root.count
        Item {
            id: line
            required property int index
            readonly property real limit: index === root.count - 1 && root.lastWidth >= 0 ? root.lastWidth : root.lineWidth
            width: limit >= 0 ? (root.width > 0 ? Math.min(limit, root.width) : limit) : root.width
            height: measure.implicitHeight
            x: root.alignment & Qt.AlignRight ? root.width - width
               : root.alignment & Qt.AlignHCenter ? (root.width - width) / 2 : 0
            LuText {
                id: measure
                style: Lu.text[root.textStyle]
                text: "Kg"
                visible: false
            }
            Skeleton {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: Looks.skeletonBarHeight(root.textStyle)
                radius: height / 2
            }
        }
    }
}
