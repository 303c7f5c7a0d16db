import QtQuick
import Lurra.Design
import Lurra.SignIn

// The glyph of a way to save on its tinted tile; decorative.
Rectangle {
    id: root

    property string symbol

    implicitWidth: 40
    implicitHeight: 34
    radius: 10
    color: Lu.colors.tint
    Accessible.ignored: true

    WayGlyph {
        anchors.centerIn: parent
        width: 20
        height: 20
        name: root.symbol
        color: Lu.colors.emberDark
    }
}
