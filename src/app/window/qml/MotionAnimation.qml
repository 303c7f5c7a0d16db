import QtQuick

// A number animation along a celebration's curve of the moment:
// { duration: ms, curve: [x1, y1, x2, y2, 1, 1] }.
NumberAnimation {
    property var motion: ({ duration: 0, curve: [0, 0, 1, 1, 1, 1] })

    duration: motion.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: motion.curve
}
