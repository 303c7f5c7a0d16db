import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Digest

// A pick still to come: the tone's stripes shimmering under a badge
// placeholder, bars where the title and the reason will be, and the answer
// row's shapes. Nothing in it can be pressed.
Item {
    id: root

    property string tone: "sand"
    property real titleWidth: 190
    property string buttonText

    objectName: "digestCardSkeleton"
    implicitHeight: 150 + body.implicitHeight + 14 + 16
    enabled: false
    Accessible.ignored: true

    LuShadow {
        anchors.fill: parent
        shadow: "card"
        radius: 20
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Lu.colors.card
    }
    Item {
        width: root.width
        height: 150
        clip: true
        ToneImage {
            width: parent.width
            height: 150 + 20
            tone: root.tone
            radius: 20
        }
        Skeleton {
            filled: false
            width: parent.width
            height: 150 + 20
            radius: 20
        }
        BadgeSkeleton {
            x: 12
            y: 12
        }
    }
    Column {
        id: body
        x: 16
        y: 150 + 14
        width: root.width - 32
        spacing: 0

        Item {
            width: parent.width
            height: titleBar.height
            SkeletonText {
                id: titleBar
                width: parent.width - 54 - 12
                textStyle: "h2"
                lineWidth: root.titleWidth
            }
            SkeletonText {
                anchors.right: parent.right
                anchors.bottom: titleBar.bottom
                width: 54
                textStyle: "caption"
                lineWidth: 54
            }
        }
        Item { width: 1; height: 4 }
        SkeletonText {
            width: parent.width
            textStyle: "captionStrong"
            lineWidth: 210
        }
        Item { width: 1; height: 14 }
        Row {
            width: parent.width
            spacing: 8
            Skeleton {
                width: (parent.width - 8) / 2
                height: 44
                radius: 12
            }
            ActionButton {
                width: (parent.width - 8) / 2
                height: 44
                text: root.buttonText
            }
        }
    }
}
