import QtQuick
import Lurra.Design

// One line of text whose numbers roll when they change: the old line slides
// out and the new one comes in from below when its first number grew (from
// above when it shrank). Any other change, a hidden text and reduce motion
// swap the line at once.
//
//   RollingText { text: model.countText; style: Lu.text.caption; color: Lu.colors.secondary }
Item {
    id: root

    property string text
    property var style: Lu.text.body
    property color color: Lu.colors.ink
    property int elide: Text.ElideRight
    // The text on screen now; `text` may already be the next one.
    property string shown: text
    // While a change rolls, and which way: 1 up (the number grew), -1 down.
    readonly property bool rolling: roll.running
    readonly property int rollDirection: roll.direction

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    clip: roll.running

    function firstNumber(s) {
        const m = /\d+/.exec(s)
        return m === null ? NaN : Number(m[0])
    }

    onTextChanged: {
        const before = firstNumber(shown)
        const after = firstNumber(text)
        roll.stop()
        if (!Lu.reduceMotion && visible && !isNaN(before) && !isNaN(after) && before !== after) {
            outgoing.text = shown
            roll.direction = after > before ? 1 : -1
            shown = text
            roll.start()
        } else {
            shown = text
            current.y = 0
            current.opacity = 1
            outgoing.opacity = 0
        }
    }

    LuText {
        id: outgoing
        width: root.width
        opacity: 0
        style: root.style
        color: root.color
        elide: root.elide
    }
    LuText {
        id: current
        width: root.width
        style: root.style
        color: root.color
        elide: root.elide
        text: root.shown
    }

    ParallelAnimation {
        id: roll
        property int direction: 1
        LuSpringAnimation { target: current; property: "y"; from: roll.direction * root.height; to: 0 }
        LuSpringAnimation { target: current; property: "opacity"; from: 0; to: 1 }
        LuSpringAnimation { target: outgoing; property: "y"; from: 0; to: -roll.direction * root.height }
        LuSpringAnimation { target: outgoing; property: "opacity"; from: 1; to: 0 }
    }
}
