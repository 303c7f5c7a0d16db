import QtQuick
import Lurra.Design
import Lurra.Window

// The save details beside the screen: a rule and the 400-wide details of the
// inspected save. It slides in from the trailing edge with a fade and out
// again when the router closes it; another save replaces the details with
// fresh ones. The details come from `details` (a component that reads the
// save from `model.inspected`); without one the panel names itself.
Item {
    id: panel

    required property MainShellModel model
    property Component details: null
    readonly property bool open: model.inspected !== ""
    // The save whose details are shown; they stay while the panel slides out.
    property string shownId

    function showDetails(saveId) {
        shownId = saveId
        detailsView.sourceComponent = null
        if (details) {
            detailsView.sourceComponent = details
            return
        }
        detailsView.setSource("ScreenPlaceholder.qml", {
            objectName: "saveDetails",
            name: model.detailsName,
            line: model.placeholderLine
        })
    }
    Component.onCompleted: if (model.inspected !== "") showDetails(model.inspected)
    // Details given later (the window gives them once it is drawn) replace
    // the placeholder of a save already open.
    onDetailsChanged: if (shownId !== "") showDetails(shownId)

    objectName: "detailsPanel"
    implicitWidth: open ? 401 : 0
    clip: true
    visible: implicitWidth > 0

    Behavior on implicitWidth { LuSpringAnimation { spring: "springSoft" } }

    Connections {
        target: panel.model
        function onInspectedChanged() {
            // Closed, the details go with the panel: opening again starts afresh.
            if (panel.model.inspected === "")
                panel.shownId = ""
            else if (panel.model.inspected !== panel.shownId)
                panel.showDetails(panel.model.inspected)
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
        // Keyed by the save: another save gets new details. Closed, they
        // answer no key and keep no focus while they slide out.
        Loader {
            id: detailsView
            enabled: panel.open
            x: 1
            width: 400
            height: parent.height
        }
    }
}
