import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The round button that folds the sidebar.
PressScale {
    id: fold

    property string tip
    property string accessibleName

    pressedScale: 0.92
    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    T.ToolTip.text: tip
    T.ToolTip.visible: hovered && tip !== ""
    T.ToolTip.delay: 600

    background: Rectangle {
        radius: width / 2
        color: fold.hovered ? Lu.colors.ghost : "transparent"
    }
    SidebarGlyph { anchors.centerIn: parent }
}
