import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Digest

// Before the first digest: the mascot (pressed, it wakes for good), how many
// saves are still needed or the day the digest comes, what it is, and a
// sample to try while saves are still needed.
Column {
    id: root

    required property DigestModel model

    objectName: "digestEmpty"
    spacing: 0

    Item { width: 1; height: 88 }
    PressScale {
        objectName: "zibButton"
        anchors.horizontalCenter: parent.horizontalCenter
        pressedScale: 0.92
        implicitWidth: 72
        implicitHeight: 72
        Accessible.role: Accessible.Button
        Accessible.name: root.model.zibName
        onClicked: root.model.wakeZib()
        Zib {
            anchors.fill: parent
            size: 72
            mood: root.model.awake ? Zib.Awake : Zib.Asleep
            bob: true
            Accessible.ignored: true
        }
    }
    Item { width: 1; height: 16 }
    LuText {
        objectName: "emptyHeadline"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        style: Lu.text.title
        text: root.model.headline
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Item { width: 1; height: 6 }
    LuText {
        objectName: "emptyExplanation"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 300)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        style: Lu.text.sub
        color: Lu.colors.secondary
        text: root.model.explanation
    }
    Item { width: 1; height: 18; visible: root.model.sampleShown }
    PillButton {
        objectName: "sampleButton"
        visible: root.model.sampleShown
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.model.sampleText
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: root.model.trySample()
    }
}
