import QtQuick
import Lurra.Design
import Lurra.UI

// Content padded by `padding` on a rounded `background` with a shadow token:
//
//   LuCard { radius: 20; padding: 16; shadow: "card"; LuText { … } }
//
// The content is laid out from the padded top-left corner; the card's
// implicit size is the content's plus the padding.
Item {
    id: card

    property real radius: Lu.radius.lg
    property real padding: 16
    property string shadow: "card"
    property color background: Lu.colors.card
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    LuShadow {
        anchors.fill: parent
        shadow: card.shadow
        radius: card.radius
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: card.background
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
