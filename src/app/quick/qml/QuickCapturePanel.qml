import QtQuick
import QtQuick.Window
import Lurra.Design

// The quick-capture panel: a frameless tool window that floats above other
// windows and shows one capture sheet, 440 wide and as tall as the sheet.
// QuickCapture puts each new sheet in, places the panel, rounds its corners
// (a window mask) and brings it forward; the sheet's close action hides it.
// Where no compositor draws a shadow around it (`bordered`, set by
// QuickCapture on each showing), it draws its own hairline edge so that it
// stands apart from the window below. It can be dragged by its background.
Window {
    id: panel

    // The sheet shown (a CaptureView); QuickCapture puts in a new one each time.
    property Item sheet: null
    property bool bordered

    title: "Quick capture"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: Lu.colors.paper
    width: 440
    height: panel.sheet ? Math.round(panel.sheet.height) : 160
    minimumWidth: 440
    maximumWidth: 440
    visible: false

    Item {
        id: content

        objectName: "panelContent"
        width: 440
        height: panel.height

        // Dragging the background moves the panel; controls keep their drags.
        DragHandler {
            target: null
            grabPermissions: PointerHandler.TakeOverForbidden
            onActiveChanged: if (active) panel.startSystemMove()
        }
    }

    // Over the sheet, inside the rounded mask (radius 20).
    Rectangle {
        objectName: "panelEdge"
        anchors.fill: parent
        z: 1
        visible: panel.bordered
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Lu.colors.line
    }
}
