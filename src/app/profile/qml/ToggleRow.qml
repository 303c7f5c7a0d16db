import QtQuick
import Lurra.Design
import Lurra.UI

// A row with a switch: the label over its sub line (a placeholder bar while
// the sub is undefined) at the left, the switch at the right. The switch
// shows `checked`; a flip emits `toggled` with the new position, and the
// switch follows `checked` again, so it shows what the owner decided.
Item {
    id: row

    property string label
    property var sub
    property bool checked
    readonly property bool hasSub: sub !== undefined && sub !== null
    signal toggled(bool on)

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 24

    Column {
        id: texts
        x: 16
        width: row.width - 32 - toggle.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        LuText {
            width: parent.width
            style: Lu.text.subStrong
            text: row.label
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        LuText {
            width: parent.width
            visible: row.hasSub
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: row.hasSub ? row.sub : ""
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        SkeletonText {
            visible: !row.hasSub
            textStyle: "caption"
            lineWidth: 130
            width: 130
        }
    }
    LuToggle {
        id: toggle
        objectName: "toggle"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        checked: row.checked
        Accessible.name: row.label
        Accessible.description: row.hasSub ? row.sub : ""
        onToggled: {
            const on = toggle.checked
            toggle.checked = Qt.binding(() => row.checked)
            row.toggled(on)
        }
    }
}
