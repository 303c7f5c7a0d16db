import QtQuick
import Lurra.Design

// A section of the details that comes and goes with the save, holding one
// item. `gap` is the space before it (after it, `sideways`) and goes with it.
//
// While `easing` (the update in which the save's reading state or status
// moved on), a section that comes grows into its place and fades in, and one
// that goes fades out and folds away, over 0.25 s on the design's ease curve,
// so the sections around it glide to their new places. In any other update
// it comes or goes at once. With reduce motion nothing moves: the section
// takes its place at once and fades in, or fades out and then gives its
// place up.
Item {
    id: reveal

    property bool shown: true
    property bool easing: false
    property real gap: 0
    property bool sideways: false
    default property alias content: holder.data

    // 1 shown, 0 gone: how opaque the section is, and how much of its place
    // it takes.
    property real fade: shown ? 1 : 0
    property real extent: shown || (Lu.reduceMotion && fade > 0) ? 1 : 0
    // An ease is under way: the opacity, or the place taken, is still on
    // its way to where it goes.
    readonly property bool fading: fadeBehavior.targetValue !== undefined && fade !== fadeBehavior.targetValue
    readonly property bool moving: extentBehavior.targetValue !== undefined && extent !== extentBehavior.targetValue

    readonly property Item body: holder.children.length > 0 ? holder.children[0] : null
    readonly property real bodyWidth: body ? body.implicitWidth : 0
    readonly property real bodyHeight: body ? body.implicitHeight : 0

    implicitWidth: sideways ? (bodyWidth + gap) * extent : bodyWidth
    implicitHeight: sideways ? bodyHeight : (bodyHeight + gap) * extent
    opacity: fade
    visible: fade > 0 || extent > 0
    clip: extent < 1

    Behavior on fade {
        id: fadeBehavior
        enabled: reveal.easing
        NumberAnimation {
            duration: 250
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
    }
    Behavior on extent {
        id: extentBehavior
        enabled: reveal.easing && !Lu.reduceMotion
        NumberAnimation {
            duration: 250
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
    }

    Item {
        id: holder
        y: reveal.sideways ? 0 : reveal.gap
        width: reveal.sideways ? reveal.bodyWidth : reveal.width
        height: reveal.bodyHeight
    }
}
