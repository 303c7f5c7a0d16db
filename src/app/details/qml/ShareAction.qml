import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// Shares the save's link: a quick action "Share" that opens a small menu to
// copy the link or send it in an e-mail.
PressScale {
    id: share

    required property SaveDetailsModel model

    objectName: "shareAction"
    pressedScale: 0.92
    implicitWidth: face.width
    implicitHeight: face.implicitHeight
    Accessible.name: "Share"
    onClicked: menu.popup(share, 0, face.implicitHeight)

    QuickActionLabel {
        id: face
        label: "Share"
        icon: "square.and.arrow.up"
        tint: Lu.colors.ink
    }

    LuMenu {
        id: menu
        objectName: "shareMenu"

        LuMenuItem {
            objectName: "copyLink"
            text: "Copy link"
            onTriggered: share.model.copyLink()
        }
        LuMenuItem {
            objectName: "emailLink"
            text: "Send by e-mail"
            onTriggered: share.model.emailLink()
        }
    }
}
