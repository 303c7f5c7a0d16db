import QtQuick
import Lurra.Design

// The keyboard focus ring: an ember outline `spread` points outside its
// parent's edges, with the parent's corner radius grown by the same. A
// control shows it while it has focus from the keyboard (not from a click):
//
//   FocusRing { radius: 16; shown: control.visualFocus }
Rectangle {
    id: ring

    property bool shown
    // How far outside the parent's edges the ring's outer edge lies.
    property real spread: 3
    // The corner radius of the parent's shape.
    property real cornerRadius: 12

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -spread
    radius: cornerRadius + spread
    z: 100
    color: "transparent"
    border.width: 2
    border.color: Lu.colors.ember
    visible: shown
    Accessible.ignored: true
}
