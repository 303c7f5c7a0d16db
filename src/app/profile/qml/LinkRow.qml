import QtQuick
import Lurra.Design
import Lurra.UI

// A row that acts as a button (it usually opens a sheet): the label at the
// left, an optional tag chip, the value (a placeholder bar while undefined)
// and a chevron at the right. The whole band takes the click; the pointer
// over it shows the faint background at once, rounded like the card (radius
// 20) where the row is the card's first or last. With the keys on it, it
// shows the focus ring inside its band; Space, Return and Enter activate it.
PressScale {
    id: row

    property string label
    property var value
    property string tag
    property string accessibilityText
    property string hint
    readonly property bool hasValue: value !== undefined && value !== null
    readonly property bool hover: hovered
    signal activated()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight, 22) + 28
    pressedScale: 1
    // Inside the band: the rows sit edge to edge in their card.
    focusSpread: -2
    focusRadius: 6
    Accessible.role: Accessible.Button
    Accessible.name: accessibilityText !== "" ? accessibilityText : hasValue && value !== "" ? label + ", " + value : label
    Accessible.description: hint
    onClicked: row.activated()

    // The hover band keeps the card's rounded corners where the row meets
    // the card's top or bottom edge.
    readonly property real cardRadius: 20
    readonly property bool firstInCard: y <= 0.5
    readonly property bool lastInCard: parent ? y + height >= parent.height - 0.5 : true
    CornerBox {
        objectName: "hoverBand"
        anchors.fill: parent
        visible: row.hover
        color: Lu.colors.faint
        topLeft: row.firstInCard ? row.cardRadius : 0
        topRight: row.firstInCard ? row.cardRadius : 0
        bottomLeft: row.lastInCard ? row.cardRadius : 0
        bottomRight: row.lastInCard ? row.cardRadius : 0
    }
    LuText {
        id: labelText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        style: Lu.text.subStrong
        text: row.label
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.tag !== ""
            width: tagText.implicitWidth + 16
            height: 22
            radius: 11
            color: Lu.colors.tint
            LuText {
                id: tagText
                anchors.centerIn: parent
                style: Lu.text.micro
                font.weight: Font.Bold
                color: Lu.colors.emberDark
                text: row.tag
            }
        }
        LuText {
            id: valueText
            anchors.verticalCenter: parent.verticalCenter
            visible: row.hasValue
            width: Math.min(implicitWidth, row.width - labelText.implicitWidth - 16 - 16 - 8 - 8 - 11 - 8)
            style: Lu.text.sub
            color: Lu.colors.secondary
            elide: Text.ElideRight
            maximumLineCount: 1
            text: row.hasValue ? row.value : ""
        }
        SkeletonText {
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.hasValue
            textStyle: "sub"
            lineWidth: 110
            width: 110
        }
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 11
            weight: 600
            color: Lu.colors.secondary
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
