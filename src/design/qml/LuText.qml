import QtQuick
import Lurra.Design

// Text in one of the design's styles: `LuText { style: Lu.text.body; text: … }`.
// Service text keeps textFormat: Text.PlainText.
Text {
    property var style: Lu.text.body

    color: Lu.colors.ink
    textFormat: Text.PlainText
    font.family: Lu.fontFamily
    font.weight: style.fontWeight
    font.pixelSize: style.size
    font.letterSpacing: style.tracking
    font.capitalization: style.uppercase ? Font.AllUppercase : Font.MixedCase
    lineHeightMode: Text.FixedHeight
    lineHeight: style.linePitch
}
