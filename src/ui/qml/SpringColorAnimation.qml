import QtQuick
import Lurra.Design

// A colour change along the design spring; instant with reduce motion.
ColorAnimation {
    duration: Lu.reduceMotion ? 0 : Lu.motion.spring.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Lu.motion.spring.curve
}
