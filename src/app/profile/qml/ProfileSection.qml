import QtQuick
import Lurra.Design
import Lurra.UI

// A section of the profile page: its title in small capitals above its card.
Column {
    id: section

    property string title
    default property alias content: holder.data

    spacing: 10

    LuText {
        style: Lu.text.caption
        font.pixelSize: 13
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        color: Lu.colors.secondary
        text: section.title
        Accessible.role: Accessible.Heading
        Accessible.name: section.title
    }
    Item {
        id: holder
        width: section.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
