import QtQuick
import QtQuick.Templates as T
import Lurra.Design

// A tooltip in the application's look, light and dark: a small card with a
// hairline and the soft shadow, its text plain.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    margins: 6
    leftPadding: 9
    rightPadding: 9
    topPadding: 5
    bottomPadding: 5
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    font.family: Lu.fontFamily
    font.pixelSize: 12

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: control.font
        color: Lu.colors.ink
    }

    background: Item {
        LuShadow {
            anchors.fill: parent
            shadow: "soft"
            radius: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Lu.colors.card
            border.width: 1
            border.color: Lu.colors.line
        }
    }
}
