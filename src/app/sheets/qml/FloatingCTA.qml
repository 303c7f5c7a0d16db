import QtQuick
import Lurra.Design
import Lurra.UI

// The full-width main button at the foot of the save-picking sheets: primary,
// 52 high, with the floating shadow. While `busy` a spinner stands in for the
// label (which keeps the button's size) and the button takes no click; it
// takes none while `disabled` either. Make it the frame's `defaultButton` and
// Return presses it only while it is usable. pop() enlarges it to 1.03 for a
// moment (ease-out 0.09 s, then the design spring back), as when the number
// of picked saves changes; not under reduce motion.
//
//   FloatingCTA { label: model.addLabel; busy: model.moving; disabled: !model.canAdd; onClicked: model.add() }
LuButton {
    id: cta

    // The button's text (shown verbatim).
    property string label
    property bool busy
    property bool disabled

    function pop() {
        if (!Lu.reduceMotion)
            popping.restart()
    }

    // The text gives way to the spinner; the width is the sheet's, the
    // height 52 either way.
    text: busy ? "" : label
    kind: "primary"
    minHeight: 52
    enabled: !busy && !disabled
    // Busy is not disabled: the button keeps its full colour.
    opacity: disabled && !busy ? 0.4 : 1
    Accessible.name: label

    background: Item {
        LuShadow {
            anchors.fill: parent
            shadow: "cta"
            radius: 16
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Lu.colors[cta.colors.background]
        }
    }

    ProgressArc {
        objectName: "ctaSpinner"
        anchors.centerIn: parent
        width: 18
        height: 18
        visible: cta.busy
        shown: 0.7
        arcColor: Lu.colors.onInk
        trackColor: "transparent"
        Accessible.ignored: true
        RotationAnimation on rotation {
            running: cta.busy && !Lu.reduceMotion
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }

    // The pop scales apart from the press.
    transform: Scale {
        id: popScale
        origin.x: cta.width / 2
        origin.y: cta.height / 2
    }
    SequentialAnimation {
        id: popping
        ParallelAnimation {
            NumberAnimation { target: popScale; property: "xScale"; to: 1.03; duration: 90; easing.type: Easing.OutQuad }
            NumberAnimation { target: popScale; property: "yScale"; to: 1.03; duration: 90; easing.type: Easing.OutQuad }
        }
        ParallelAnimation {
            LuSpringAnimation { target: popScale; property: "xScale"; to: 1 }
            LuSpringAnimation { target: popScale; property: "yScale"; to: 1 }
        }
    }
}
