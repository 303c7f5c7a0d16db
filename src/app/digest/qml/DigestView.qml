import QtQuick
import Lurra.UI
import Lurra.Window
import Lurra.Digest

// The Digest tab: the title block, then, by what the store holds, the failed
// load's box, the placeholders, the first-run face or this week's picks.
// Each time it appears it asks for the digest again (and marks it opened).
ScreenScroll {
    id: root

    required property DigestModel model

    objectName: "digestView"
    maxWidth: 1180

    ScreenTitle {
        objectName: "digestTitle"
        width: root.columnWidth
        title: root.model.title
        subtitle: root.model.state === "ready" || root.model.state === "empty" ? root.model.subtitle : ""
        loading: root.model.state === "loading"
    }
    Loader {
        id: face
        width: root.columnWidth
    }

    function showFace() {
        const files = {
            failed: "DigestFailed.qml",
            loading: "DigestLoading.qml",
            empty: "DigestEmpty.qml",
            ready: "DigestReady.qml"
        }
        face.setSource(files[root.model.state], { model: root.model })
    }
    readonly property string faceName: model.state
    onFaceNameChanged: showFace()
    Component.onCompleted: {
        showFace()
        model.appeared()
    }
    Component.onDestruction: model.disappeared()
}
