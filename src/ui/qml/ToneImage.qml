import QtQuick
import Lurra.Design
import Lurra.UI

// A save's picture over its tone stripes, clipped to a rounded rectangle of
// `radius`; while there is no picture, `label` (when not empty) over the
// stripes; any children on top (the overlay):
//
//   ToneImage { tone: save.tone; url: save.pictureURL; label: save.label
//               radius: 20; maxPixel: width * 2; PlayBadge { … } }
//
// The picture is decorative (hidden from accessibility).
Item {
    id: root

    property string tone
    property url url
    property string label
    property real radius
    property bool topAligned
    property bool blur
    property int maxPixel: 400
    readonly property bool loaded: picture.loaded
    default property alias overlay: overlayLayer.data

    TonePicture {
        id: picture
        anchors.fill: parent
        tone: root.tone
        url: root.url
        radius: root.radius
        topAligned: root.topAligned
        blur: root.blur
        maxPixel: root.maxPixel
        Accessible.ignored: true
    }
    Text {
        anchors.fill: parent
        anchors.margins: 8
        visible: !picture.loaded && root.label !== ""
        text: root.label
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 11
        color: Lu.colors.mute
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Item {
        id: overlayLayer
        anchors.fill: parent
        clip: true
    }
}
