pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The how step: Zib's line and the card of the four ways to save. Only
// informs: no row reacts to clicks.
ColumnLayout {
    id: root

    required property WelcomeModel model
    // The leading frames are 64 wide, or as wide as the key cap when the
    // hot key's words need more.
    readonly property real leadWidth: Math.max(64, keyText.advanceWidth + 22)

    spacing: 0

    TextMetrics {
        id: keyText
        font.family: Lu.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        text: root.model.ways.length > 0 ? root.model.ways[0].keycap : ""
    }

    ZibBubble {
        Layout.topMargin: 18
        Layout.fillWidth: true
        text: root.model.howBubble
        size: 52
    }

    Rectangle {
        id: card
        objectName: "waysCard"
        Layout.topMargin: 20
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: 20
        color: Lu.colors.card
        opacity: rise.shownProgress
        transform: Translate { y: rise.offset }

        Rise { id: rise; delay: 0.1 }
        LuShadow {
            anchors.fill: parent
            shadow: "card"
            radius: 20
            z: -1
        }

        // Positioned rather than laid out: each row is as tall as its texts
        // wrap at the card's width.
        Column {
            id: rows
            width: parent.width
            Repeater {
                model: root.model.ways
                delegate: Column {
                    id: way
                    required property var modelData
                    required property int index
                    width: rows.width
                    RowDivider {
                        width: parent.width
                        visible: way.index > 0
                    }
                    Item {
                        width: parent.width
                        height: Math.max(lead.height, texts.height) + 26
                        Accessible.role: Accessible.StaticText
                        Accessible.name: way.modelData.accessibleName

                        Item {
                            id: lead
                            x: 16
                            width: root.leadWidth
                            height: Math.max(keycap.implicitHeight, icon.implicitHeight)
                            anchors.verticalCenter: parent.verticalCenter
                            Keycap {
                                id: keycap
                                anchors.centerIn: parent
                                visible: way.modelData.keycap !== ""
                                text: way.modelData.keycap
                                off: way.modelData.keycapOff
                                Accessible.ignored: true
                            }
                            WayIcon {
                                id: icon
                                anchors.centerIn: parent
                                visible: way.modelData.keycap === ""
                                symbol: way.modelData.icon
                            }
                        }
                        Column {
                            id: texts
                            x: lead.x + lead.width + 14
                            width: parent.width - x - 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            LuText {
                                width: parent.width
                                style: Lu.text.subStrong
                                text: way.modelData.title
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            LuText {
                                width: parent.width
                                style: Lu.text.caption
                                color: Lu.colors.secondary
                                text: way.modelData.subtitle
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }

    Item { Layout.fillHeight: true }
}
