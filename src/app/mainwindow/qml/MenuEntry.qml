import QtQuick
import QtQuick.Controls
import Lurra.Design

// A menu item with its key sequence at the right ("Ctrl+Shift+N").
MenuItem {
    id: entry

    property string shortcutText: ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            titleMetrics.advanceWidth + keysMetrics.advanceWidth + 48 + leftPadding + rightPadding)
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: shortcutText

    TextMetrics {
        id: titleMetrics

        text: entry.text
        font.family: Lu.fontFamily
        font.pixelSize: 13
    }

    TextMetrics {
        id: keysMetrics

        text: entry.shortcutText
        font.family: Lu.fontFamily
        font.pixelSize: 12
    }

    contentItem: Item {
        implicitHeight: 18

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            font: titleMetrics.font
            color: Lu.colors.ink
        }

        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: entry.shortcutText
            textFormat: Text.PlainText
            font: keysMetrics.font
            color: Lu.colors.secondary
        }
    }

    background: Rectangle {
        implicitWidth: 220
        implicitHeight: 28
        color: entry.highlighted ? Lu.colors.tint : Lu.colors.card
    }
}
