import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// A round icon on a card disc with a short caption under it, 72 wide; with no
// caption (`label` empty) a placeholder bar stands there.
Column {
    id: root

    property string label
    property string icon
    property color tint: Lu.colors.ink

    width: 72
    spacing: 6

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 52
        height: 52
        LuShadow {
            anchors.fill: parent
            shadow: "circle"
            radius: width / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Lu.colors.card
        }
        Glyph {
            anchors.centerIn: parent
            name: root.icon
            size: 16
            color: root.tint
        }
    }
    LuText {
        visible: root.label !== ""
        width: parent.width
        style: Lu.text.micro
        color: Lu.colors.secondary
        text: root.label
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    SkeletonText {
        visible: root.label === ""
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        textStyle: "micro"
        lineWidth: 40
    }
}
