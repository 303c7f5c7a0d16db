import QtQuick
import Lurra.Design
import Lurra.UI

// A person's round avatar: initials on a disc whose tone comes from the
// person's identifier alone (the signed-in user's own avatar is ink), with an
// optional ring. `person` is { id, name }. Hidden from accessibility.
Item {
    id: root

    property var person: ({ id: "", name: "" })
    property real size: 28
    property bool me
    // A ring colour, or none ("transparent").
    property color ring: "transparent"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.me ? Lu.colors.avatarBg : Lu.tones[Looks.avatarTone(root.person.id || "")].b
        border.width: root.ring.a > 0 ? Looks.avatarRingWidth(root.size) : 0
        border.color: root.ring
    }
    Text {
        anchors.centerIn: parent
        text: Looks.initials(root.person.name || "")
        textFormat: Text.PlainText
        font.family: Lu.fontFamily
        font.weight: Font.Bold
        font.pixelSize: Looks.avatarFontSize(root.size)
        color: root.me ? Lu.colors.avatarFg : Lu.colors.ink
    }
}
