import QtQuick

// A rounded box filled with `fill`, its border drawn over the fill and inside
// the box's edge, `strokeWidth` wide to the fraction of a pixel. (A
// rectangle's own border lies over what is behind the box, which shows when
// the border colour is see-through.)
Item {
    id: frame

    property real radius
    property color fill
    property color stroke
    property real strokeWidth: 1

    Rectangle {
        anchors.fill: parent
        radius: frame.radius
        color: frame.fill
    }
    Rectangle {
        anchors.fill: parent
        radius: frame.radius
        color: "transparent"
        border.width: frame.strokeWidth
        border.color: frame.stroke
        border.pixelAligned: false
    }
}
