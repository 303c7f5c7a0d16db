pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// A horizontally scrolling row of chips. An edge that has more chips beyond
// it fades out over 56 points; while the pointer is over the row, a chevron
// button at such an edge scrolls by 70 % of the visible width. The mouse
// wheel, vertical or sideways, scrolls it too.
//
//   ChipRow { width: parent.width; spacing: 8; Chip { … } Chip { … } }
Item {
    id: root

    property real spacing: 8
    // The colour under the row, which its edges fade into.
    property color fadeColor: Lu.colors.paper
    default property alias rowData: content.data
    // The scroll geometry (tests read it).
    readonly property ChipRowModel edges: edges

    implicitHeight: content.implicitHeight + 4
    implicitWidth: content.implicitWidth

    // Room beside the row, inside its clip, for a chip's focus ring.
    readonly property real ringRoom: 2

    ChipRowModel {
        id: edges
        offset: flick.contentX + root.ringRoom
        width: root.width
        content: flick.contentWidth
        hover: hover.hovered
    }
    HoverHandler {
        id: hover
    }

    // The widths of the edge fades, drawn only while an edge fades.
    property real leadingFadeWidth: edges.leadingFade ? edges.fade : 0
    property real trailingFadeWidth: edges.trailingFade ? edges.fade : 0
    Behavior on leadingFadeWidth {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Lu.motion.ease }
    }
    Behavior on trailingFadeWidth {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Lu.motion.ease }
    }

    // As wide as the row and the ring's room on either side, its content
    // where the row starts: the margins keep that room at both ends.
    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: -root.ringRoom
        anchors.rightMargin: -root.ringRoom
        leftMargin: root.ringRoom
        rightMargin: root.ringRoom
        contentX: -root.ringRoom
        contentWidth: content.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: contentWidth > root.width ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        interactive: contentWidth > root.width
        clip: true
        Row {
            id: content
            y: 2
            spacing: root.spacing
        }
    }
    // The wheel turns the row; a turn it has no room for goes on to the page
    // under it.
    MouseArea {
        anchors.fill: flick
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const target = edges.wheelTarget(wheel.angleDelta, wheel.pixelDelta)
            if (target === edges.offset) {
                wheel.accepted = false
                return
            }
            stepping.stop()
            flick.contentX = target - root.ringRoom
        }
    }
    // The edges fade into the colour under the row: a gradient over each
    // edge, as wide as its fade (none while that edge shows everything),
    // and the ring's room beyond the edge covered.
    Rectangle {
        anchors.left: flick.left
        height: flick.height
        width: root.leadingFadeWidth + root.ringRoom
        visible: root.leadingFadeWidth > 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.fadeColor }
            GradientStop { position: root.ringRoom / Math.max(1, root.leadingFadeWidth + root.ringRoom); color: root.fadeColor }
            GradientStop { position: 1; color: Qt.rgba(root.fadeColor.r, root.fadeColor.g, root.fadeColor.b, 0) }
        }
    }
    Rectangle {
        anchors.right: flick.right
        height: flick.height
        width: root.trailingFadeWidth + root.ringRoom
        visible: root.trailingFadeWidth > 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.fadeColor.r, root.fadeColor.g, root.fadeColor.b, 0) }
            GradientStop { position: 1 - root.ringRoom / Math.max(1, root.trailingFadeWidth + root.ringRoom); color: root.fadeColor }
            GradientStop { position: 1; color: root.fadeColor }
        }
    }

    // A chevron's step, with the design's spring (at once with reduce motion).
    function step(direction) {
        stepping.to = edges.stepTarget(direction) - root.ringRoom
        stepping.restart()
    }
    NumberAnimation {
        id: stepping
        target: flick
        property: "contentX"
        duration: Lu.reduceMotion ? 0 : Lu.motion.spring.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Lu.motion.spring.curve
    }

    Repeater {
        model: [-1, 1]
        CircleButton {
            required property int modelData
            readonly property bool shown: modelData < 0 ? edges.showsBack : edges.showsForward
            x: modelData < 0 ? 2 : root.width - width - 2
            anchors.verticalCenter: parent.verticalCenter
            size: 32
            dark: false
            accessibilityText: modelData < 0 ? "Scroll back" : "Scroll on"
            glyph: modelData < 0 ? "chevron.left" : "chevron.right"
            glyphSize: 11
            glyphWeight: 700
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Lu.motion.ease }
            }
            onClicked: root.step(modelData)
        }
    }
}
