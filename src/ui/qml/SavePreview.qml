import QtQuick
import Lurra.Design
import Lurra.UI

// The card that shows what is being saved: a 64-point square picture over
// its tone stripes, the title (pulsing while the service reads the save) and
// where it came from. `preview` says what to show (the capture sheet fills it):
//
//   SavePreview { preview: sheet.preview; reading: sheet.reading; width: 400 }
Item {
    id: root

    property SavePreviewModel preview: SavePreviewModel {}
    property bool reading

    implicitWidth: 360
    implicitHeight: Math.max(64, texts.implicitHeight) + 20

    // The pulse is the animation of a change of `reading`: shown with
    // `reading` already true, the title stays still at 0.55.
    property bool pulsing: false
    onReadingChanged: {
        pulsing = reading
        if (!reading)
            title.opacity = 1
    }
    Component.onCompleted: title.opacity = reading ? 0.55 : 1

    LuShadow {
        anchors.fill: card
        shadow: "card"
        radius: card.radius
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 20
        color: Lu.colors.card
    }
    TonePicture {
        id: picture
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 64
        height: 64
        radius: 14
        tone: root.preview.tone
        url: root.preview.picture
        maxPixel: 128
        fadeIn: false
        Accessible.ignored: true
    }
    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        LuText {
            id: title
            width: parent.width
            style: Lu.text.captionStrong
            text: root.preview.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Behavior on opacity {
                enabled: !root.pulsing && !Lu.reduceMotion
                NumberAnimation { duration: 350 }
            }
        }
        LuText {
            width: parent.width
            style: Lu.text.micro
            color: Lu.colors.secondary
            text: root.preview.source
            elide: Text.ElideRight
        }
    }
    SequentialAnimation {
        running: root.pulsing && root.visible && !Lu.reduceMotion
        loops: Animation.Infinite
        onRunningChanged: if (!running && root.pulsing) title.opacity = 0.55
        NumberAnimation { target: title; property: "opacity"; from: 1; to: 0.55; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { target: title; property: "opacity"; from: 0.55; to: 1; duration: 700; easing.type: Easing.InOutQuad }
    }
}
