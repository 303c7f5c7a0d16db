import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The empty state of a screen or a section: an illustration, a title, a line
// and the actions given as children, centred; `boxed` draws a dashed box
// around it with roomier insets. Without actions it ends with the line.
Item {
    id: box

    property string illustration: "noMatch"
    property string title
    property string message
    property bool boxed
    default property alias actions: actionRow.data

    implicitWidth: stack.implicitWidth + 48
    implicitHeight: stack.implicitHeight + (boxed ? 24 + 32 : 12 + 12)
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    LuDashed {
        anchors.fill: parent
        visible: box.boxed
        radius: 24
        color: Lu.colors.dashSoft
    }

    Column {
        id: stack
        x: 24
        y: box.boxed ? 24 : 12
        width: box.width - 48
        spacing: 0

        Rise {
            anchors.horizontalCenter: parent.horizontalCenter
            delay: 0
            distance: 10
            duration: 0.42
            IllustrationView {
                scene: box.illustration
                width: 184
            }
        }
        Item { width: 1; height: 8 }
        LuText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: Lu.text.title
            text: box.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 6 }
        LuText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 360)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: Lu.text.sub
            color: Lu.colors.secondary
            text: box.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: 1
            height: 18
            visible: actionRow.children.length > 0
        }
        Row {
            id: actionRow
            objectName: "emptyBoxActions"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            visible: children.length > 0
        }
    }
}
