import QtQuick
import Lurra.Design
import Lurra.UI

// The placeholder of a badge over a picture still to come: a short shimmering bar on the badge's capsule.
Rectangle {
    implicitWidth: 26 + 18
    implicitHeight: 24
    radius: 12
    color: Lu.colors.badge
    Accessible.ignored: true

    SkeletonText {
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        textStyle: "micro"
        lineWidth: 26
    }
}
