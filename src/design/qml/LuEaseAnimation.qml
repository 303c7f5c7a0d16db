import QtQuick
import Lurra.Design

// A number animation along the design's ease curve for `duration`
// milliseconds; instant with reduce motion.
NumberAnimation {
    property int length: 250

    duration: Lu.reduceMotion ? 0 : length
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Lu.motion.ease
}
