import QtQuick
import QtQuick.Controls
import Lurra.Design

// A menu item with its key sequence at the right ("Ctrl+Shift+N").
MenuItem {
    id: entry

    property string shortcutText: ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            titleLabel.implicitWidth + keysLabel.implicitWidth + 48 + leftPadding + rightPadding)
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: shortcutText

    contentItem: Item {
        implicitHeight: titleLabel.implicitHeight

        Text {
            id: titleLabel

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            font.family: Lu.fontFamily
            font.pixelSize: 13
            color: Lu.colors.ink
        }

        Text {
            id: keysLabel

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: entry.shortcutText
            textFormat: Text.PlainText
            font.family: Lu.fontFamily
            font.pixelSize: 12
            color: Lu.colors.secondary
        }
    }

    background: Rectangle {
        implicitWidth: 220
        implicitHeight: 28
        color: entry.highlighted ? Lu.colors.tint : Lu.colors.card
    }
}
