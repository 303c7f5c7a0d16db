import QtQuick
import Lurra.Design

// A title of the menu bar: plain text with its letter `mnemonic` underlined
// (Alt with that letter opens the menu; -1: none).
Text {
    id: title

    property int mnemonic: -1

    textFormat: Text.PlainText
    font.family: Lu.fontFamily
    font.pixelSize: 13
    color: Lu.colors.ink

    TextMetrics {
        id: before
        font: title.font
        text: title.text.substring(0, Math.max(0, title.mnemonic))
    }
    TextMetrics {
        id: letter
        font: title.font
        text: title.mnemonic >= 0 ? title.text.charAt(title.mnemonic) : ""
    }
    Rectangle {
        visible: title.mnemonic >= 0
        x: title.leftPadding + before.advanceWidth
        y: title.baselineOffset + 2
        width: letter.advanceWidth
        height: 1
        color: title.color
    }
}
