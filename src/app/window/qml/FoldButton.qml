import QtQuick
import Lurra.Design
import Lurra.Window

// The round button that folds the sidebar.
SidebarPress {
    id: fold

    property string tip
    property string accessibleName

    pressedScale: 0.92
    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    toolTipText: tip

    Rectangle {
        anchors.fill: parent
        z: -1
        radius: width / 2
        color: fold.hovered ? Lu.colors.ghost : "transparent"
    }
    SidebarGlyph { anchors.centerIn: parent }
}
