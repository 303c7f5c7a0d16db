import QtQuick
import Lurra.Design
import Lurra.Reel

// The looping film of the application at work, beside the sign-in form: the
// mock window on its stage, the chapter caption with a segment per chapter
// under it, on dotted paper. It fills the space its parent gives it.
// `reelTime` set to a number shows that one still frame.
Item {
    id: root

    property var reelTime: undefined
    readonly property alias clock: clock
    readonly property real stageScale: clock.stageScale(width, height)

    implicitWidth: 760
    implicitHeight: 640
    clip: true

    ReelBackdrop {
        anchors.fill: parent
        Accessible.ignored: true
    }

    ReelClock {
        id: clock
        reduceMotion: Lu.reduceMotion
        fixedTime: root.reelTime
    }

    Column {
        anchors.centerIn: parent
        width: root.width
        spacing: 34

        Item {
            id: slot
            anchors.horizontalCenter: parent.horizontalCenter
            width: 690 * root.stageScale
            height: 460 * root.stageScale
            Accessible.ignored: true

            // The frame being left while stepped frames cross-fade.
            ReelStage {
                x: -margin * stageScale
                y: -margin * stageScale
                width: implicitWidth
                height: implicitHeight
                stageScale: root.stageScale
                time: clock.previousTime
                opacity: 1 - clock.fade
                visible: clock.fade < 1
            }
            ReelStage {
                objectName: "reelStage"
                x: -margin * stageScale
                y: -margin * stageScale
                width: implicitWidth
                height: implicitHeight
                stageScale: root.stageScale
                time: clock.time
                opacity: clock.fade
            }
        }

        ReelCaption {
            width: parent.width
            clock: clock
        }
    }
}
