import QtQuick
import QtQuick.Window
import Lurra.Design
import Lurra.UI
import Lurra.Tray

// The tray's popover: a frameless window exactly as large as its content,
// 320 wide. Links and pictures dropped anywhere on it go to quick capture;
// Escape closes it (so does losing the focus, which the tray watches).
Window {
    id: popover

    required property MenuBarModel model

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "Lurra"
    width: view.width
    height: view.implicitHeight
    minimumWidth: view.width
    maximumWidth: view.width
    color: Lu.colors.paper

    DropTarget {
        objectName: "dropArea"
        anchors.fill: parent
        receiver: popover.model
    }
    MenuBarView {
        id: view
        model: popover.model
        focus: true
    }
    Shortcut {
        sequence: "Esc"
        onActivated: popover.model.dismiss()
    }
}
