import QtQuick
import Lurra.Design

// A number animation along one of the design's springs ("spring",
// "springSoft", "springBouncy"); instant with reduce motion.
NumberAnimation {
    property string spring: "spring"

    duration: Lu.reduceMotion ? 0 : Lu.motion[spring].duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Lu.motion[spring].curve
}
