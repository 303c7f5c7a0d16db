import QtQuick
import Lurra.Design
import Lurra.UI

// The glyphs at 3× and the tone images in their states. `pictureUrl` is a
// picture served by the test.
Item {
    id: page
    property url pictureUrl
    property url tallUrl
    width: 640
    height: 330

    Row {
        x: 20
        y: 20
        spacing: 28
        Item {
            width: 48; height: 48
            GridGlyph { objectName: "grid"; scale: 3; anchors.centerIn: parent }
        }
        Item {
            width: 48; height: 48
            RingGlyph { objectName: "ring"; scale: 3; anchors.centerIn: parent; color: Lu.colors.ember }
        }
        Item {
            width: 48; height: 48
            DiamondGlyph { objectName: "diamond"; scale: 3; anchors.centerIn: parent; color: Lu.colors.emberDark }
        }
        Rectangle {
            // SparkShape in a rectangle 24 wide and 10 high, at 2×: it overflows.
            width: 48; height: 20; color: "transparent"; border.color: Lu.colors.line
            anchors.verticalCenter: parent.verticalCenter
            SparkShape { objectName: "spark"; width: 24; height: 10; scale: 2; transformOrigin: Item.TopLeft; color: Lu.colors.ember }
        }
        CheckDisc { objectName: "check"; size: 44 }
        PlayBadge { objectName: "play"; size: 44 }
        Rectangle {
            width: 60; height: 48; radius: 8; color: Lu.colors.ink
            PlayBadge { size: 36; anchors.centerIn: parent }
        }
    }

    Row {
        x: 20
        y: 110
        spacing: 16
        ToneImage { objectName: "stripes"; width: 100; height: 140; tone: "clay"; radius: 20 }
        ToneImage { objectName: "label"; width: 100; height: 140; tone: "not-a-tone"; radius: 20; label: "notes.txt from the desk" }
        ToneImage { objectName: "picture"; width: 100; height: 140; tone: "sage"; radius: 20; url: page.pictureUrl; maxPixel: 280 }
        ToneImage { objectName: "blurred"; width: 100; height: 140; tone: "sage"; radius: 20; url: page.pictureUrl; blur: true; maxPixel: 280 }
        ToneImage { objectName: "top"; width: 100; height: 100; tone: "slate"; radius: 12; url: page.tallUrl; topAligned: true; maxPixel: 200 }
        ToneImage {
            objectName: "overlay"; width: 100; height: 140; tone: "blush"; radius: 20; url: page.pictureUrl
            PlayBadge { size: 28; x: 8; y: 8 }
        }
    }
}
