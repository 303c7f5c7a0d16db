import QtQuick

// A clipboard drawn at a text size: a board with a clip at its top edge, in
// strokes of one colour. Decoration only.
Item {
    id: glyph

    property real size: 12
    property color color: "black"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property real stroke: Math.max(1, size / 10)

    Rectangle {
        x: glyph.size * 0.15
        y: glyph.size * 0.12
        width: glyph.size * 0.7
        height: glyph.size * 0.84
        radius: glyph.size * 0.12
        color: "transparent"
        border.width: glyph.stroke
        border.color: glyph.color
    }
    Rectangle {
        x: glyph.size * 0.32
        y: 0
        width: glyph.size * 0.36
        height: glyph.size * 0.24
        radius: glyph.size * 0.06
        color: glyph.color
    }
}
