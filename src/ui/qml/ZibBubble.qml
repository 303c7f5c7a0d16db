import QtQuick
import Lurra.Design
import Lurra.UI

// The mascot saying something: Zib (awake, bobbing) and a speech bubble with
// `text` whose corner towards the mascot is sharper. A new text cross-fades
// the bubble over 0.22 seconds. One accessible element that reads the text.
Item {
    id: root

    property string text
    property real size: 44

    implicitWidth: 480
    implicitHeight: Math.max(size, bubble.height)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Zib {
        id: zib
        anchors.verticalCenter: parent.verticalCenter
        size: root.size
        mood: Zib.Awake
        bob: true
        land: false
        sparks: false
        glow: false
        Accessible.ignored: true
    }

    Item {
        id: bubble
        anchors.left: zib.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(current.implicitHeight, previous.opacity > 0 ? previous.implicitHeight : 0) + 20

        property string shown: root.text
        LuShadow {
            anchors.fill: box
            shadow: "bubble"
            radius: 16
        }
        CornerBox {
            id: box
            anchors.fill: parent
            color: Lu.colors.well
            topLeft: 16
            topRight: 16
            bottomRight: 16
            bottomLeft: 4
        }
        LuText {
            id: previous
            x: 14
            y: 10
            width: bubble.width - 28
            style: Lu.text.sub
            wrapMode: Text.Wrap
            opacity: 0
            Accessible.ignored: true
        }
        LuText {
            id: current
            x: 14
            y: 10
            width: bubble.width - 28
            style: Lu.text.sub
            wrapMode: Text.Wrap
            text: root.text
            Accessible.ignored: true
        }
    }
    property string lastText
    Component.onCompleted: lastText = text
    onTextChanged: {
        previous.text = lastText
        lastText = text
        if (Lu.reduceMotion)
            return
        crossFade.restart()
    }
    ParallelAnimation {
        id: crossFade
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.OutQuad }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
    }
}
