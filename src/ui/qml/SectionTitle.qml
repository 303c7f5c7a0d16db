import QtQuick
import Lurra.Design
import Lurra.UI

// The heading row of a section: the title (a heading) and the trailing items
// at the right, centred on the title.
Item {
    id: root

    property string title
    default property alias trailing: trailingRow.data

    implicitWidth: heading.implicitWidth + 8 + trailingRow.implicitWidth
    implicitHeight: Math.max(heading.implicitHeight, trailingRow.implicitHeight)

    LuText {
        id: heading
        width: Math.max(0, root.width - trailingRow.width - 8)
        style: Lu.text.title
        text: root.title
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.verticalCenter: heading.verticalCenter
        spacing: 8
    }
}
