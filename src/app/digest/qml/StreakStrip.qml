pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design

// The week streak: six squares (the first `lit` in ember) and the line given
// as children, on a small card at most 560 wide.
Item {
    id: root

    property int lit
    default property alias line: lineHolder.data

    implicitWidth: 560
    implicitHeight: 12 + Math.max(10, lineHolder.height) + 12

    LuShadow {
        anchors.fill: parent
        shadow: "soft"
        radius: 16
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Lu.colors.card
    }
    Row {
        id: squares
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Accessible.ignored: true
        Repeater {
            model: 6
            Rectangle {
                required property int index
                objectName: "streakSquare"
                width: 10
                height: 10
                radius: 3
                color: index < root.lit ? Lu.colors.ember : Lu.colors.dotOff
            }
        }
    }
    // The line sets its own height and is centred on the squares.
    Item {
        id: lineHolder
        x: squares.x + squares.width + 12
        y: (root.height - height) / 2
        width: root.width - x - 14
        height: childrenRect.height
    }
}
