import QtQuick
import Lurra.Design
import Lurra.UI

// The glyph of a way to save on its tinted tile; decorative.
Rectangle {
    id: root

    property string symbol

    implicitWidth: 40
    implicitHeight: 34
    radius: 10
    color: Lu.colors.tint
    Accessible.ignored: true

    Glyph {
        anchors.centerIn: parent
        name: root.symbol
        size: 20
        color: Lu.colors.emberDark
    }
}
