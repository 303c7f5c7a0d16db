import QtQuick
import Lurra.Design

// One toast: the mascot and the text (at most two lines) on a card capsule.
// It rises from the bottom edge as it comes and sinks back as it goes
// (0.26 and 0.18 seconds on the design's ease), then removes itself.
Item {
    id: toast

    property string text
    // How far below its place it starts and ends.
    property real travel: 60
    property real shown: 0

    objectName: "toast"
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - 28 - height : 0
    implicitWidth: card.width
    implicitHeight: card.height
    opacity: shown
    Accessible.ignored: true
    transform: Translate { y: (1 - toast.shown) * toast.travel }

    function leave() {
        enter.stop()
        exit.start()
    }

    NumberAnimation {
        id: enter
        target: toast
        property: "shown"
        to: 1
        duration: Lu.reduceMotion ? 0 : 260
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Lu.motion.ease
    }
    SequentialAnimation {
        id: exit
        NumberAnimation {
            target: toast
            property: "shown"
            to: 0
            duration: Lu.reduceMotion ? 0 : 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
        ScriptAction { script: toast.destroy() }
    }
    Component.onCompleted: enter.start()

    LuShadow {
        anchors.fill: card
        shadow: "float"
        radius: card.radius
    }
    Rectangle {
        id: card
        width: row.implicitWidth + 10 + 16
        height: row.implicitHeight + 20
        radius: height / 2
        color: Lu.colors.card
        border.width: 0.5
        border.color: Lu.colors.lineFaint

        Row {
            id: row
            x: 10
            y: 10
            spacing: 10
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                mood: Zib.Awake
                bob: false
                land: false
                sparks: false
                glow: false
                flip: 0
                Accessible.ignored: true
            }
            LuText {
                id: label
                objectName: "toastText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 420)
                style: Lu.text.subStrong
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: toast.text
            }
        }
    }
}
