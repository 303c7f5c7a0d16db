import QtQuick
import Lurra.Design
import Lurra.UI

// A card of settings rows: the rows stacked edge to edge on the card colour,
// in a rounded rectangle of radius 20 with the card shadow. Each row brings
// its own padding; the caller puts a RowDivider between rows.
Item {
    id: card

    default property alias rows: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    LuShadow {
        anchors.fill: parent
        shadow: "card"
        radius: 20
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Lu.colors.card
    }
    Column {
        id: column
        width: card.width
        spacing: 0
    }
}
