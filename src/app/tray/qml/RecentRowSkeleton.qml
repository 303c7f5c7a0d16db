import QtQuick
import Lurra.UI

// The placeholder of a recent row while the library has not arrived: a
// shimmering 32 square and two bars, the title's `titleWidth` wide. Hidden
// from accessibility (the list around it says what is loading).
Item {
    id: skeleton

    property real titleWidth: 160

    implicitHeight: 32
    Accessible.ignored: true

    Skeleton {
        id: square
        width: 32
        height: 32
        anchors.verticalCenter: parent.verticalCenter
        radius: 9
    }
    Column {
        anchors.left: square.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        SkeletonText {
            width: skeleton.titleWidth
            textStyle: "captionStrong"
            lineWidth: skeleton.titleWidth
        }
        SkeletonText {
            width: 64
            textStyle: "micro"
            lineWidth: 64
        }
    }
}
