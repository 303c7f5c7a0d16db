import QtQuick
import Lurra.Design

// The line under the picks that says when Zib is back, centred, 22 below
// what comes before it.
Item {
    id: root

    property string text

    objectName: "closingLine"
    implicitHeight: line.implicitHeight + 22

    LuText {
        id: line
        y: 22
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        style: Lu.text.caption
        color: Lu.colors.secondary
        text: root.text
    }
}
