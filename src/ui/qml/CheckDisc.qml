import QtQuick
import Lurra.Design
import Lurra.UI

// A disc of `fill` with a heavy white check mark, `size` square; decorative.
Item {
    id: root

    property real size: 24
    property color fill: Lu.colors.ember

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.fill
    }
    Glyph {
        anchors.centerIn: parent
        name: "checkmark"
        size: root.size * 0.42
        weight: 800
        color: "white"
    }
}
