import QtQuick
import Lurra.Design
import Lurra.Window

// The save details beside the screen: a rule and the 400-wide details of the
// inspected save. It slides in from the trailing edge with a fade and out
// again when the router closes it; another save replaces the details with
// fresh ones. The details themselves come with their feature; until then the
// panel names itself.
Item {
    id: panel

    required property MainShellModel model
    readonly property bool open: model.inspected !== ""
    // The save still shown while the panel slides out.
    property string shownId: model.inspected

    objectName: "detailsPanel"
    implicitWidth: open ? 401 : 0
    clip: true
    visible: implicitWidth > 0

    Behavior on implicitWidth { LuSpringAnimation { spring: "springSoft" } }

    Connections {
        target: panel.model
        function onInspectedChanged() {
            if (panel.model.inspected !== "")
                panel.shownId = panel.model.inspected
        }
    }

    Item {
        width: 401
        height: parent.height
        opacity: panel.open ? 1 : 0
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

        Rectangle {
            width: 1
            height: parent.height
            color: Lu.colors.lineSoft
            Accessible.ignored: true
        }
        // Keyed by the save: a new save gets new details.
        Repeater {
            model: panel.shownId !== "" ? [panel.shownId] : []
            ScreenPlaceholder {
                required property string modelData
                objectName: "saveDetails"
                x: 1
                width: 400
                height: panel.height
                name: panel.model.detailsName
                line: panel.model.placeholderLine
            }
        }
    }
}
