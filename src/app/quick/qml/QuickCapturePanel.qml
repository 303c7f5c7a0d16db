import QtQuick
import QtQuick.Window
import Lurra.Design

// The quick-capture panel: a frameless tool window that floats above other
// windows and shows one capture sheet, 440 wide and as tall as the sheet.
// QuickCapture puts each new sheet in, places the panel, rounds its corners
// (a window mask) and brings it forward; the sheet's close action hides it.
// It can be dragged by its background.
Window {
    id: panel

    // The sheet shown (a CaptureView); QuickCapture puts in a new one each time.
    property Item sheet: null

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
}
