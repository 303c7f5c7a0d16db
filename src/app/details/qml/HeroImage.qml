import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// The save's picture at the top of the details: `heroHeight` high over its
// tone stripes, corner radius 20; without any picture the save's label in
// Menlo 11 stands on the stripes; a video carries the play badge 12 from the
// bottom right corner.
Item {
    id: hero

    required property SaveDetailsModel model

    implicitWidth: 360
    implicitHeight: model.heroHeight

    TonePicture {
        id: picture
        objectName: "heroPicture"
        anchors.fill: parent
        tone: hero.model.tone
        url: hero.model.pictureUrl
        tall: hero.model.heroTall
        topAligned: hero.model.topAligned
        maxPixel: 1200
        radius: 20
        Accessible.ignored: true
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 24
        visible: hero.model.placeholderLabel !== ""
        text: hero.model.placeholderLabel
        textFormat: Text.PlainText
        font.family: "Menlo, monospace"
        font.pixelSize: 11
        color: Lu.colors.mute
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    PlayBadge {
        visible: hero.model.video
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        size: 34
    }
}
