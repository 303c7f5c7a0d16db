import QtQuick
import Lurra.Design
import Lurra.UI

// One template project of the empty state: a grey mosaic, the name and
// "Click to create" in a dashed outline, or, once a project of that name
// exists, its save count on a card with a check. Pressing it creates the
// project, or takes away the empty one this row made.
PressScale {
    id: row

    property string name
    property bool created
    property bool busy
    property string caption
    property string accessibleLabel

    pressedScale: 0.98
    enabled: !busy
    implicitHeight: 64 + 28
    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.selectable: true
    Accessible.selected: created

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: row.created ? Lu.colors.card : "transparent"
            border.width: row.created ? 1.5 : 0
            border.color: Lu.colors.edge
            Behavior on color {
                enabled: !Lu.reduceMotion
                ColorAnimation {
                    duration: Lu.motion.springBouncy.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Lu.motion.springBouncy.curve
                }
            }
        }
        LuDashed {
            anchors.fill: parent
            visible: !row.created
            radius: 20
            color: Lu.colors.dash
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 14

        Mosaic {
            id: mosaic
            anchors.verticalCenter: parent.verticalCenter
            size: 64
            tones: ["sage", "sage", "sage"]
            ghost: true
            opacity: row.created ? 1 : 0.5
        }
        Column {
            anchors.left: mosaic.right
            anchors.leftMargin: 14
            anchors.right: check.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            LuText {
                Accessible.ignored: true
                width: parent.width
                style: Lu.text.title
                text: row.name
                elide: Text.ElideRight
            }
            LuText {
                Accessible.ignored: true
                objectName: "templateCaption"
                width: parent.width
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: row.caption
                elide: Text.ElideRight
            }
        }
        CheckDisc {
            id: check
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            size: 28
            fill: Lu.colors.ember
            scale: row.created ? 1 : 0.01
            opacity: row.created ? 1 : 0
            visible: opacity > 0
            Behavior on scale { enabled: !Lu.reduceMotion; LuSpringAnimation { spring: "springBouncy" } }
            Behavior on opacity { enabled: !Lu.reduceMotion; LuSpringAnimation { spring: "springBouncy" } }
        }
    }
}
