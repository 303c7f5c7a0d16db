import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Lurra.Design
import Lurra.Capture

// The quick-capture panel: a frameless tool window that floats above other
// windows and shows one capture sheet, 440 wide and as tall as the sheet.
// QuickCapture gives it each new sheet, places it and brings it forward; the
// sheet's close action hides it. It can be dragged by its background.
Window {
    id: panel

    // The sheet shown; each opening hands a new one.
    property CaptureViewModel sheetModel: null
    // Rounded corners over a transparent window; only where the desktop
    // composites, else the corners would show black.
    property bool rounded: false

    title: "Quick capture"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: rounded ? "transparent" : Lu.colors.paper
    width: 440
    height: content.height
    minimumWidth: 440
    maximumWidth: 440
    visible: false

    Item {
        id: content

        objectName: "panelContent"
        width: 440
        height: loader.item ? Math.round(loader.item.height) : 160
        layer.enabled: panel.rounded
        layer.effect: OpacityMask {
            maskSource: mask
        }

        // Dragging the background moves the panel; controls keep their drags.
        DragHandler {
            target: null
            grabPermissions: PointerHandler.TakeOverForbidden
            onActiveChanged: if (active) panel.startSystemMove()
        }

        Loader {
            id: loader

            focus: true
            active: panel.sheetModel !== null
            sourceComponent: CaptureView {
                model: panel.sheetModel
            }
        }
    }

    Rectangle {
        id: mask

        width: content.width
        height: content.height
        radius: 20
        visible: false
    }
}
