import QtQuick
import Lurra.Design

// A section's heading in the details: the title, and at the far end on the
// same baseline an optional note (`note`, in caption type, `noteColor`).
Item {
    id: root

    property string title
    property string note
    property color noteColor: Lu.colors.emberDark

    implicitHeight: heading.implicitHeight

    LuText {
        id: heading
        style: Lu.text.captionStrong
        color: Lu.colors.secondary
        text: root.title
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
    LuText {
        visible: root.note !== ""
        anchors.right: parent.right
        anchors.baseline: heading.baseline
        style: Lu.text.caption
        color: root.noteColor
        text: root.note
    }
}
