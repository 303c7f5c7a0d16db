import QtQuick
import Lurra.Library

// The Library tab: the first-run face while the account holds 2 saves or
// fewer, else the library itself; it switches as the account's count moves.
Item {
    id: root

    required property LibraryModel model

    objectName: "libraryView"

    Loader {
        id: face
        anchors.fill: parent
    }
    function showFace() {
        face.setSource(root.model.firstRun ? "LibraryEmpty.qml" : "LibraryBody.qml", { model: root.model })
    }
    Connections {
        target: root.model
        function onFirstRunChanged() { root.showFace() }
    }
    Component.onCompleted: showFace()
}
