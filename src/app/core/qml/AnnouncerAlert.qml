import QtQuick
import Lurra.Core

// The window's alert element. Assistive technologies speak its name, so each
// announcement of `announcer` (an Announcer) becomes a change of the name; an
// announcement repeated word for word clears the name first so that it is
// spoken again. It draws nothing; place one in every window that shows toasts
// or celebrations.
Item {
    id: alert

    property QtObject announcer: null

    width: 1
    height: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: ""

    Connections {
        target: alert.announcer
        function onAnnounced(text) {
            alert.Accessible.name = ""
            alert.Accessible.name = text
        }
    }
}
