import QtQuick
import Lurra.Window

// The window's one toast, floating 28 above the bottom edge, centred. Every
// new toast, even with the same text, is a new card: the old one sinks away
// while the new one rises. Clicks pass through to the window.
Item {
    id: overlay

    required property MainShellModel model
    property var current: null

    Accessible.ignored: true

    Component {
        id: toastCard
        Toast {}
    }

    property int shownSerial: -1
    property string shownText

    // A show raises the serial and sets the text: both are read once they settled.
    function sync() {
        if (model.toastSerial === shownSerial && model.toastMessage === shownText)
            return
        shownSerial = model.toastSerial
        shownText = model.toastMessage
        if (current) {
            current.leave()
            current = null
        }
        if (shownText !== "")
            current = toastCard.createObject(overlay, { text: shownText })
    }

    Timer {
        id: settle
        interval: 0
        onTriggered: overlay.sync()
    }
    Connections {
        target: overlay.model
        function onToastChanged() { settle.restart() }
    }
    Component.onCompleted: sync()
}
