import QtQuick
import Lurra.Design
import Lurra.UI

// The title row of a screen: the title (a heading), under it a loading
// placeholder, else the subtitle, and the trailing items at the right:
//
//   ScreenTitle { title: "Library"; subtitle: "128 saves"; loading: false; PillButton { … } }
Item {
    id: root

    property string title
    property string subtitle
    property bool loading
    default property alias trailing: trailingRow.data

    implicitWidth: texts.implicitWidth + 12 + trailingRow.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, trailingRow.implicitHeight)

    Column {
        id: texts
        width: Math.max(0, root.width - trailingRow.width - 12)
        spacing: 4
        LuText {
            width: parent.width
            style: Lu.text.display
            text: root.title
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SkeletonText {
            visible: root.loading
            textStyle: "caption"
            lineWidth: 150
        }
        RollingText {
            visible: !root.loading && root.subtitle !== ""
            width: parent.width
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: root.subtitle
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 8
    }
}
