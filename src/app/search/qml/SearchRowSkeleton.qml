import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Search

// A search row still to come: the picture, three text bars (the title's
// `titleWidth` wide) and the circle button's place, all placeholders.
Item {
    id: root

    property real titleWidth: 230

    implicitHeight: Math.max(56, bars.implicitHeight) + 24
    Accessible.ignored: true

    Skeleton {
        id: picture
        objectName: "skeletonPicture"
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        radius: 12
    }
    Column {
        id: bars
        anchors.verticalCenter: parent.verticalCenter
        x: picture.width + 12
        width: parent.width - x - 34 - 12
        spacing: 2
        SkeletonText {
            width: parent.width
            textStyle: "subStrong"
            lineWidth: root.titleWidth
        }
        SkeletonText {
            width: parent.width
            textStyle: "caption"
            lineWidth: 420
        }
        Item {
            width: parent.width
            height: micro.height + 3
            SkeletonText {
                id: micro
                y: 3
                width: parent.width
                textStyle: "micro"
                lineWidth: 110
            }
        }
    }
    // Where the row's circle button will be: a placeholder too, so that
    // nothing here looks as if it could be pressed.
    Skeleton {
        objectName: "skeletonButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 17
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Lu.colors.lineFaint
    }
}
