import QtQuick
import Lurra.Design
import Lurra.UI

// The video badge: a play triangle on a disc, `size` square; decorative.
Item {
    id: root

    property real size: 28

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Lu.colors.badge
    }
    Glyph {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.size * 0.04
        name: "play.fill"
        size: root.size * 0.38
        color: Lu.colors.badgeFg
    }
}
